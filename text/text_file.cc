#include "text/text_file.h"

#include <cstring>

#include "text/byte_scan.h"
#include "text/failure.h"

namespace {

void ResetBuffers(TextFile& file) {
  file.buffer = file.defaultBuffer;
  file.bufferSize = kDefaultBufferSize;
  file.used = 0;
  file.readPosition = 0;
  file.readEnd = 0;
  file.firstEndOfFile = 0;
  file.endOfData = false;
  file.bytesRead = 0;
  file.utf8Check = nullptr;
  file.fedUpTo = 0;
  file.watching = false;
}

void CloseIfOpen(TextFile& file) {
  if (file.state != FileState::kClosed) Close(file);
}

void Flush(TextFile& file) {
  if (file.used == 0) return;
  int count = file.used;
  file.used = 0;  // what failed to go out is lost, as the failure rule says
  if (int error = file.sink->Write(file.buffer, count)) {
    FailRun(error, "Write", file.name);
  }
}

// Hands the bytes of the buffer not yet fed, up to the first SUB, to the
// UTF-8 check.
void Feed(TextFile& file) {
  if (file.utf8Check == nullptr || file.fedUpTo >= file.firstEndOfFile) return;
  FeedUtf8(*file.utf8Check, file.readBuffer + file.fedUpTo,
           file.firstEndOfFile - file.fedUpTo);
  file.fedUpTo = file.firstEndOfFile;
}

// Marks the line breaks and the watched bytes of the whole buffer.
void Mark(TextFile& file) {
  static const ByteSet kBreaks = [] {
    ByteSet breaks;
    AddToSet(breaks, kLineFeed);
    AddToSet(breaks, kCarriageReturn);
    return breaks;
  }();
  MarkBytes(file.readBuffer, file.readEnd, kBreaks, file.breakMarks,
            file.scanWidth);
  if (file.watching) {
    MarkBytes(file.readBuffer, file.readEnd, file.watched, file.watchMarks,
              file.scanWidth);
  }
}

// Reads more bytes behind those not yet consumed, which move to the front.
void Fill(TextFile& file) {
  const int consumed = file.readPosition;
  const int kept = file.readEnd - consumed;
  if (consumed > 0 && kept > 0) {
    std::memmove(file.readBuffer, file.readBuffer + consumed,
                 static_cast<size_t>(kept));
  }
  const bool subKept = file.firstEndOfFile < file.readEnd;
  file.readPosition = 0;
  file.readEnd = kept;
  file.firstEndOfFile = subKept ? file.firstEndOfFile - consumed : kept;
  file.fedUpTo = file.fedUpTo > consumed ? file.fedUpTo - consumed : 0;
  if (file.endOfData || kept == kReadBufferSize) return;
  int count = 0;
  if (int error = file.source->Read(file.readBuffer + kept,
                                    kReadBufferSize - kept, &count)) {
    FailRun(error, "ReadLine", file.name);
  }
  if (count == 0) file.endOfData = true;
  file.bytesRead += count;
  file.readEnd = kept + count;
  if (!subKept) {
    const void* sub = std::memchr(file.readBuffer + kept, kEndOfFile,
                                  static_cast<size_t>(count));
    file.firstEndOfFile =
        sub == nullptr ? file.readEnd
                       : static_cast<int>(static_cast<const char*>(sub) -
                                          file.readBuffer);
  }
  Feed(file);
  Mark(file);
}

// The next byte, or -1 at the end of the data; consumes nothing.
inline int Peek(TextFile& file) {
  if (file.readPosition == file.readEnd) Fill(file);
  if (file.readPosition == file.readEnd) return -1;
  return static_cast<unsigned char>(file.readBuffer[file.readPosition]);
}

// The number of bytes before the first LF or CR among the limit bytes from
// the read position.
int LengthBeforeLineBreak(const TextFile& file, int limit) {
  const int from = file.readPosition;
  return NextMarked(file.breakMarks, from, from + limit) - from;
}

void RequireReading(TextFile& file, const char* operation) {
  if (file.state != FileState::kReading) {
    FailRunOwnCode(kErrorNotOpenForReading, operation, file.name);
  }
}

void RequireWriting(TextFile& file, const char* operation) {
  if (file.state != FileState::kWriting) {
    FailRunOwnCode(kErrorNotOpenForWriting, operation, file.name);
  }
}

// After a line reached its maximum: skips up to and including its end. Here
// a lone CR ends the line too; a SUB stays unconsumed. Returns whether a
// byte other than the line end was skipped.
bool SkipRestOfLine(TextFile& file) {
  bool dropped = false;
  for (;;) {
    if (Peek(file) < 0) return dropped;
    // The bytes up to the next line break, the SUB or the buffer's end go
    // in one step.
    int limit = file.firstEndOfFile - file.readPosition;
    int length = LengthBeforeLineBreak(file, limit);
    if (length > 0) dropped = true;
    file.readPosition += length;
    if (length == limit) {
      if (file.readPosition < file.readEnd) return dropped;  // at the SUB
      continue;
    }
    char c = file.readBuffer[file.readPosition++];
    if (c == kCarriageReturn && Peek(file) == kLineFeed) ++file.readPosition;
    return dropped;
  }
}

}  // namespace

void BindReading(TextFile& file, ByteSource& source, const TextLine& name) {
  CloseIfOpen(file);
  file.name = name;
  file.state = FileState::kReading;
  file.source = &source;
  file.sink = nullptr;
  file.passesOn = false;
  ResetBuffers(file);
}

void BindWriting(TextFile& file, ByteSink& sink, const TextLine& name) {
  CloseIfOpen(file);
  file.name = name;
  file.state = FileState::kWriting;
  file.source = nullptr;
  file.sink = &sink;
  file.passesOn = sink.PassesOn();
  ResetBuffers(file);
}

void SetTextEncoding(TextFile& file, TextEncoding encoding) {
  RequireWriting(file, "Write");
  file.sink->SetTextEncoding(encoding);
}

void Reopen(TextFile& file) {
  RequireReading(file, "Reopen");
  ResetBuffers(file);
  if (int error = file.source->Rewind()) {
    file.state = FileState::kClosed;
    FailRun(error, "Reopen", file.name);
  }
}

void SetBuffer(TextFile& file, char* buffer, int size) {
  RequireWriting(file, "SetBuffer");
  Flush(file);
  file.buffer = buffer;
  file.bufferSize = size;
  file.used = 0;
}

void WatchUtf8(TextFile& file, Utf8Check* check) {
  RequireReading(file, "ReadLine");
  file.utf8Check = check;
  file.fedUpTo = file.readPosition;
  Feed(file);
}

int SkipByteOrderMarks(TextFile& file) {
  RequireReading(file, "ReadLine");
  int skipped = 0;
  for (;;) {
    while (file.readEnd - file.readPosition < kByteOrderMarkLength &&
           !file.endOfData) {
      Fill(file);
    }
    // A mark ends where the bytes before a SUB end.
    if (file.firstEndOfFile - file.readPosition < kByteOrderMarkLength ||
        std::memcmp(file.readBuffer + file.readPosition, kByteOrderMark,
                    kByteOrderMarkLength) != 0) {
      return skipped;
    }
    file.readPosition += kByteOrderMarkLength;
    ++skipped;
  }
}

bool AtEnd(TextFile& file) {
  RequireReading(file, "AtEnd");
  int c = Peek(file);
  return c < 0 || c == kEndOfFile;
}

int ReadLine(TextFile& file, char* cells, int maxLength, bool* dropped) {
  RequireReading(file, "ReadLine");
  if (dropped != nullptr) *dropped = false;
  int count = 0;
  int stored = 0;
  for (;;) {
    if (count >= maxLength) {
      bool skipped = SkipRestOfLine(file);
      if (dropped != nullptr) *dropped = skipped;
      break;
    }
    if (file.readPosition == file.readEnd) {
      Fill(file);
      if (file.readPosition == file.readEnd) break;  // the end of the data
    }
    // Ordinary bytes are copied in one piece, up to the next LF, CR or SUB,
    // the end of the buffer or the line's maximum.
    const char* run = file.readBuffer + file.readPosition;
    int limit = file.firstEndOfFile - file.readPosition;
    if (limit > maxLength - count) limit = maxLength - count;
    int length = LengthBeforeLineBreak(file, limit);
    std::memcpy(cells + stored, run, static_cast<size_t>(length));
    stored += length;
    count += length;
    file.readPosition += length;
    if (length == limit) {
      // A SUB ends the line and is not consumed: the file stays at its end.
      if (file.readPosition == file.firstEndOfFile &&
          file.readPosition < file.readEnd) {
        break;
      }
      continue;
    }
    char c = run[length];
    ++file.readPosition;
    if (c == kLineFeed) break;
    ++count;  // a CR is dropped but still counts
    // CR LF, the common line end, ends the line here. Had the CR brought
    // the count to the maximum, skipping would have taken the LF alike.
    if (file.readPosition < file.readEnd &&
        file.readBuffer[file.readPosition] == kLineFeed) {
      ++file.readPosition;
      break;
    }
  }
  return stored;
}

std::string_view ReadLineView(TextFile& file, char* storage, int maxLength,
                              bool* dropped) {
  RequireReading(file, "ReadLine");
  // The common line: its end, LF or CR LF, stands in the buffer before any
  // SUB, no other CR is in it, and it is no longer than the maximum (a CR
  // LF right after the maximum is skipped as the line's end all the same).
  // At least one byte must stay in the buffer behind it, so that AtEnd
  // need not refill the buffer under the view.
  const char* start = file.readBuffer + file.readPosition;
  const int available = file.firstEndOfFile - file.readPosition;
  const int end = LengthBeforeLineBreak(file, available);
  if (end < available && end <= maxLength) {
    int next = end + 1;
    bool whole = start[end] == kLineFeed;
    if (!whole && next < available && start[next] == kLineFeed) {
      whole = true;
      ++next;
    }
    if (whole && next < available) {
      file.readPosition += next;
      if (dropped != nullptr) *dropped = false;
      return std::string_view(start, static_cast<size_t>(end));
    }
  }
  int length = ReadLine(file, storage, maxLength, dropped);
  return std::string_view(storage, static_cast<size_t>(length));
}

std::string_view ReadWholeLines(TextFile& file, int maxLength) {
  RequireReading(file, "ReadLine");
  const int start = file.readPosition;
  // The stretch may not reach the last byte before a SUB or the buffer's
  // end: AtEnd would refill the buffer under it.
  const int limit = file.firstEndOfFile - 1;
  if (maxLength >= kReadBufferSize) {
    // No line in the buffer is longer than the maximum, so only a lone CR
    // can stop the stretch before the last line end: one search for it
    // instead of a step for each line.
    int last = limit - 1;
    while (last >= start && file.readBuffer[last] != kLineFeed) --last;
    if (last < start) return {};
    if (FindLoneCarriageReturn(file.readBuffer + start, last - start,
                               file.scanWidth) == last - start) {
      file.readPosition = last + 1;
      return std::string_view(file.readBuffer + start,
                              static_cast<size_t>(last + 1 - start));
    }
  }
  int lineStart = start;
  int end = start;
  for (int at = NextMarked(file.breakMarks, start, limit); at < limit;
       at = NextMarked(file.breakMarks, at + 1, limit)) {
    int lineEnd = at;
    if (file.readBuffer[at] == kCarriageReturn) {
      if (file.readBuffer[at + 1] != kLineFeed) break;  // a lone CR
      ++at;
    }
    if (lineEnd - lineStart > maxLength || at >= limit) break;
    lineStart = end = at + 1;
  }
  file.readPosition = end;
  return std::string_view(file.readBuffer + start,
                          static_cast<size_t>(end - start));
}

void WatchNewBytes(TextFile& file, const ByteSet& set) {
  RequireReading(file, "ReadLine");
  file.watching = true;
  file.watched = set;
  MarkBytes(file.readBuffer, file.readEnd, file.watched, file.watchMarks,
            file.scanWidth);
}

void ReadLine(TextFile& file, TextLine& line, int maxLength) {
  if (maxLength > kTextLineCapacity) maxLength = kTextLineCapacity;
  line.length = ReadLine(file, line.cells, maxLength);
}

void WriteTextSlowly(TextFile& file, std::string_view text) {
  RequireWriting(file, "Write");
  const char* bytes = text.data();
  size_t left = text.size();
  while (left > 0) {
    if (file.used == file.bufferSize) Flush(file);
    size_t room = static_cast<size_t>(file.bufferSize - file.used);
    size_t part = left < room ? left : room;
    std::memcpy(file.buffer + file.used, bytes, part);  // part > 0
    file.used += static_cast<int>(part);
    bytes += part;
    left -= part;
  }
  // A full buffer goes out now, so a file grows in whole buffers.
  if (file.used == file.bufferSize || file.passesOn) Flush(file);
}

void WriteCharacterSlowly(TextFile& file, char c) {
  RequireWriting(file, "Write");
  file.buffer[file.used++] = c;
  if (file.used == file.bufferSize || file.passesOn) Flush(file);
}

void WriteLineEnd(TextFile& file) { Write(file, std::string_view("\r\n", 2)); }

void Close(TextFile& file) {
  if (file.state == FileState::kClosed) {
    FailRunOwnCode(kErrorNotOpen, "Close", file.name);
  }
  int error = 0;
  if (file.state == FileState::kWriting) {
    if (file.used > 0) error = file.sink->Write(file.buffer, file.used);
    int closeError = file.sink->Close();
    if (error == 0) error = closeError;
  } else {
    error = file.source->Close();
  }
  file.state = FileState::kClosed;
  ResetBuffers(file);
  if (error != 0) FailRun(error, "Close", file.name);
}
