#include "text/line_reader.h"

#include <cstring>

#include "text/failure.h"

namespace {

void ResetReading(LineReader& reader) {
  reader.bufferStart = 0;
  reader.bytesRead = 0;
  reader.hash = ByteHash();
  reader.finalSub = -1;
  reader.position = 0;
  reader.end = 0;
  reader.firstEndOfFile = 0;
  reader.endOfData = false;
  reader.utf8Check = nullptr;
  reader.fedUpTo = 0;
  reader.lineNumber = 0;
}

void RequireOpen(LineReader& reader, const char* operation) {
  if (!reader.open) {
    FailRunOwnCode(kErrorNotOpenForReading, operation, reader.name);
  }
}

// Hands the bytes of the buffer not yet fed, up to the first SUB, to the
// UTF-8 check.
void Feed(LineReader& reader) {
  if (reader.utf8Check == nullptr || reader.fedUpTo >= reader.firstEndOfFile) {
    return;
  }
  FeedUtf8(*reader.utf8Check, reader.buffer + reader.fedUpTo,
           reader.firstEndOfFile - reader.fedUpTo);
  reader.fedUpTo = reader.firstEndOfFile;
}

void MarkLineBreaks(LineReader& reader) {
  static const ByteSet kBreaks = [] {
    ByteSet breaks;
    AddToSet(breaks, kLineFeed);
    AddToSet(breaks, kCarriageReturn);
    return breaks;
  }();
  MarkBytes(reader.buffer, reader.end, kBreaks, reader.breakMarks,
            reader.scanWidth);
}

bool EndsAText(char c) {
  return c == kEndOfFile || c == kCarriageReturn || c == kLineFeed;
}

// Follows the final SUB over bytes just read, which stand at offset in the
// file: from their end back to the last byte that could not end a text.
void FollowFinalSub(LineReader& reader, const char* bytes, int count,
                    std::int64_t offset) {
  int i = count - 1;
  std::int64_t sub = -1;
  for (; i >= 0 && EndsAText(bytes[i]); --i) {
    if (bytes[i] == kEndOfFile) sub = offset + i;
  }
  if (i >= 0) {
    reader.finalSub = sub;  // text stands before it: only a later SUB counts
  } else if (reader.finalSub < 0) {
    reader.finalSub = sub;
  }
}

// Reads more bytes behind those not yet consumed, which move to the front.
void Fill(LineReader& reader) {
  const int consumed = reader.position;
  const int kept = reader.end - consumed;
  if (consumed > 0 && kept > 0) {
    std::memmove(reader.buffer, reader.buffer + consumed,
                 static_cast<size_t>(kept));
  }
  const bool subKept = reader.firstEndOfFile < reader.end;
  reader.bufferStart += consumed;
  reader.position = 0;
  reader.end = kept;
  reader.firstEndOfFile = subKept ? reader.firstEndOfFile - consumed : kept;
  reader.fedUpTo = reader.fedUpTo > consumed ? reader.fedUpTo - consumed : 0;
  if (reader.endOfData || kept == kReadBufferSize) return;
  int count = 0;
  if (int error = reader.source->Read(reader.buffer + kept,
                                      kReadBufferSize - kept, &count)) {
    FailRun(error, "ReadLine", reader.name);
  }
  if (count == 0) reader.endOfData = true;
  reader.end = kept + count;
  reader.bytesRead += count;
  FeedHash(reader.hash, reader.buffer + kept, count);
  if (!reader.subEndsText) {
    FollowFinalSub(reader, reader.buffer + kept, count,
                   reader.bufferStart + kept);
    // Nothing past the text's end is ever seen.
    if (reader.textEnd >= 0 &&
        reader.bufferStart + reader.end >= reader.textEnd) {
      reader.end = static_cast<int>(reader.textEnd - reader.bufferStart);
      reader.endOfData = true;
    }
    reader.firstEndOfFile = reader.end;
  } else if (!subKept) {
    const void* sub = std::memchr(reader.buffer + kept, kEndOfFile,
                                  static_cast<size_t>(count));
    reader.firstEndOfFile =
        sub == nullptr
            ? reader.end
            : static_cast<int>(static_cast<const char*>(sub) - reader.buffer);
  }
  Feed(reader);
  MarkLineBreaks(reader);
}

// The next byte, or -1 at the end of the data; consumes nothing.
inline int Peek(LineReader& reader) {
  if (reader.position == reader.end) Fill(reader);
  if (reader.position == reader.end) return -1;
  return static_cast<unsigned char>(reader.buffer[reader.position]);
}

// The number of bytes before the first LF or CR among the limit bytes from
// the position.
int LengthBeforeLineBreak(const LineReader& reader, int limit) {
  const int from = reader.position;
  return NextMarked(reader.breakMarks, from, from + limit) - from;
}

// After a line reached its maximum: skips up to and including its end. Here
// a lone CR ends the line too; a SUB stays unconsumed. Returns whether a
// byte other than the line end was skipped.
bool SkipRestOfLine(LineReader& reader) {
  bool dropped = false;
  for (;;) {
    if (Peek(reader) < 0) return dropped;
    // The bytes up to the next line break, the SUB or the buffer's end go
    // in one step.
    int limit = reader.firstEndOfFile - reader.position;
    int length = LengthBeforeLineBreak(reader, limit);
    if (length > 0) dropped = true;
    reader.position += length;
    if (length == limit) {
      if (reader.position < reader.end) return dropped;  // at the SUB
      continue;
    }
    char c = reader.buffer[reader.position++];
    if (c == kCarriageReturn && Peek(reader) == kLineFeed) ++reader.position;
    return dropped;
  }
}

// One line by the reading rules, at most maxLength bytes of it, into cells,
// which hold at least maxLength bytes; returns its length. dropped tells
// whether the skipping of the line's rest dropped a byte other than its
// line end.
int ReadInto(LineReader& reader, char* cells, int maxLength, bool* dropped) {
  *dropped = false;
  int count = 0;
  int stored = 0;
  for (;;) {
    if (count >= maxLength) {
      *dropped = SkipRestOfLine(reader);
      break;
    }
    if (reader.position == reader.end) {
      Fill(reader);
      if (reader.position == reader.end) break;  // the end of the data
    }
    // Ordinary bytes are copied in one piece, up to the next LF, CR or SUB,
    // the end of the buffer or the line's maximum.
    const char* run = reader.buffer + reader.position;
    int limit = reader.firstEndOfFile - reader.position;
    if (limit > maxLength - count) limit = maxLength - count;
    int length = LengthBeforeLineBreak(reader, limit);
    std::memcpy(cells + stored, run, static_cast<size_t>(length));
    stored += length;
    count += length;
    reader.position += length;
    if (length == limit) {
      // A SUB ends the line and is not consumed: the file stays at its end.
      if (reader.position == reader.firstEndOfFile &&
          reader.position < reader.end) {
        break;
      }
      continue;
    }
    char c = run[length];
    ++reader.position;
    if (c == kLineFeed) break;
    ++count;  // a CR is dropped but still counts
    // CR LF, the common line end, ends the line here. Had the CR brought
    // the count to the maximum, skipping would have taken the LF alike.
    if (reader.position < reader.end &&
        reader.buffer[reader.position] == kLineFeed) {
      ++reader.position;
      break;
    }
  }
  return stored;
}

}  // namespace

void BindReading(LineReader& reader, ByteSource& source, const TextLine& name) {
  if (reader.open) Close(reader);
  reader.name = name;
  reader.open = true;
  reader.source = &source;
  reader.wholeCharacters = false;
  reader.subEndsText = true;
  reader.textEnd = -1;
  ResetReading(reader);
}

void Reopen(LineReader& reader) {
  RequireOpen(reader, "Reopen");
  ResetReading(reader);
  if (int error = reader.source->Rewind()) {
    reader.open = false;
    FailRun(error, "Reopen", reader.name);
  }
}

bool AtEnd(LineReader& reader) {
  RequireOpen(reader, "AtEnd");
  int c = Peek(reader);
  return c < 0 || (reader.subEndsText && c == kEndOfFile);
}

void ReadToEnd(LineReader& reader, std::int64_t limit) {
  RequireOpen(reader, "ReadLine");
  reader.position = reader.end = reader.firstEndOfFile = 0;
  reader.fedUpTo = 0;
  for (;;) {
    int count = 0;
    if (int error =
            reader.source->Read(reader.buffer, kReadBufferSize, &count)) {
      FailRun(error, "ReadLine", reader.name);
    }
    if (count == 0) break;
    reader.bytesRead += count;
    FeedHash(reader.hash, reader.buffer, count);
    if (reader.bytesRead > limit) break;
  }
  reader.endOfData = true;
}

void ReadAsHelpFile(LineReader& reader, std::int64_t textEnd) {
  RequireOpen(reader, "ReadLine");
  reader.subEndsText = false;
  reader.textEnd = textEnd;
}

void WatchUtf8(LineReader& reader, Utf8Check* check) {
  RequireOpen(reader, "ReadLine");
  reader.utf8Check = check;
  reader.fedUpTo = reader.position;
  Feed(reader);
}

int SkipByteOrderMarks(LineReader& reader) {
  RequireOpen(reader, "ReadLine");
  int skipped = 0;
  for (;;) {
    while (reader.end - reader.position < kByteOrderMarkLength &&
           !reader.endOfData) {
      Fill(reader);
    }
    // A mark ends where the bytes before a SUB end.
    if (reader.firstEndOfFile - reader.position < kByteOrderMarkLength ||
        std::memcmp(reader.buffer + reader.position, kByteOrderMark,
                    kByteOrderMarkLength) != 0) {
      return skipped;
    }
    reader.position += kByteOrderMarkLength;
    ++skipped;
  }
}

HelpLine ReadHelpLine(LineReader& reader) {
  RequireOpen(reader, "ReadLine");
  HelpLine line;
  line.number = ++reader.lineNumber;
  // The common line: its end, LF or CR LF, stands in the buffer before any
  // SUB, no other CR is in it, and it is no longer than the maximum (a CR
  // LF right after the maximum is skipped as the line's end all the same).
  // At least one byte must stay in the buffer behind it, so that AtEnd
  // need not refill the buffer under the view.
  const char* start = reader.buffer + reader.position;
  const int available = reader.firstEndOfFile - reader.position;
  const int end = LengthBeforeLineBreak(reader, available);
  if (end < available && end <= kHelpLineCapacity) {
    int next = end + 1;
    bool whole = start[end] == kLineFeed;
    if (!whole && next < available && start[next] == kLineFeed) {
      whole = true;
      ++next;
    }
    if (whole && next < available) {
      reader.position += next;
      line.text = std::string_view(start, static_cast<size_t>(end));
      return line;
    }
  }
  int length = ReadInto(reader, reader.line, kHelpLineCapacity, &line.overlong);
  if (line.overlong && reader.wholeCharacters) {
    length = LengthOfWholeCharacters(reader.line, length);
  }
  line.text = std::string_view(reader.line, static_cast<size_t>(length));
  return line;
}

std::string_view ReadWholeLines(LineReader& reader) {
  RequireOpen(reader, "ReadLine");
  const int start = reader.position;
  // The stretch may not reach the last byte before a SUB or the buffer's
  // end: AtEnd would refill the buffer under it.
  const int limit = reader.firstEndOfFile - 1;
  // No line in the buffer is longer than the maximum, so only a lone CR
  // can stop the stretch before the last line end: one search for it
  // instead of a step for each line.
  static_assert(kHelpLineCapacity >= kReadBufferSize);
  int last = limit - 1;
  while (last >= start && reader.buffer[last] != kLineFeed) --last;
  if (last < start) return {};
  const char* from = reader.buffer + start;
  // A line that holds a lone CR is no such line: the stretch ends with the
  // line before it.
  const int loneCr =
      FindLoneCarriageReturn(from, last - start, reader.scanWidth);
  if (loneCr < last - start) {
    last = start + loneCr - 1;
    while (last >= start && reader.buffer[last] != kLineFeed) --last;
    if (last < start) return {};
  }
  const int length = last + 1 - start;
  reader.position += length;
  return std::string_view(from, static_cast<size_t>(length));
}

int ReadLine(LineReader& reader, char* cells, int maxLength, bool* dropped) {
  RequireOpen(reader, "ReadLine");
  bool skipped = false;
  const int length = ReadInto(reader, cells, maxLength, &skipped);
  if (dropped != nullptr) *dropped = skipped;
  return length;
}

void ReadLine(LineReader& reader, TextLine& line, int maxLength) {
  if (maxLength > kTextLineCapacity) maxLength = kTextLineCapacity;
  line.length = ReadLine(reader, line.cells, maxLength);
}

void Close(LineReader& reader) {
  if (!reader.open) FailRunOwnCode(kErrorNotOpen, "Close", reader.name);
  int error = reader.source->Close();
  reader.open = false;
  ResetReading(reader);
  if (error != 0) FailRun(error, "Close", reader.name);
}
