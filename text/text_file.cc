#include "text/text_file.h"

#include <cstring>

#include "text/byte_scan.h"
#include "text/failure.h"

TextFile consoleIn;
TextFile consoleOut;

namespace {

TextFile* openFiles = nullptr;

void Unregister(TextFile& file);

void Register(TextFile& file) {
  Unregister(file);  // binding a bound file again must not make a cycle
  file.nextOpen = openFiles;
  openFiles = &file;
}

void Unregister(TextFile& file) {
  for (TextFile** link = &openFiles; *link != nullptr;
       link = &(*link)->nextOpen) {
    if (*link == &file) {
      *link = file.nextOpen;
      break;
    }
  }
  file.nextOpen = nullptr;
}

void ResetBuffers(TextFile& file) {
  file.buffer = file.defaultBuffer;
  file.bufferSize = kDefaultBufferSize;
  file.used = 0;
  file.readPosition = 0;
  file.readEnd = 0;
  file.firstEndOfFile = 0;
  file.endOfData = false;
}

void Bind(TextFile& file, const TextLine& name, FileState state,
          const OpenedFile& os, bool standardStream) {
  file.name = name;
  file.state = state;
  file.os = os;
  file.standardStream = standardStream;
  // Standard output passes text on at every write whatever it is bound to,
  // so a prompt is seen before its answer is read.
  file.passesOn = os.passesOn || standardStream;
  ResetBuffers(file);
  Register(file);
}

void BindStandard(TextFile& file, StandardStream stream) {
  Bind(file, TextLine(), stream == StandardStream::kInput ? FileState::kReading
                                                          : FileState::kWriting,
       PlatformStandardStream(stream), true);
}

void Flush(TextFile& file) {
  if (file.used == 0) return;
  int count = file.used;
  file.used = 0;  // what failed to go out is lost, as the failure rule says
  if (int error = PlatformWrite(file.os.handle, file.buffer, count)) {
    FailRun(error, "Write", file.name);
  }
}

void Refill(TextFile& file) {
  file.readPosition = 0;
  file.readEnd = 0;
  file.firstEndOfFile = 0;
  if (file.endOfData) return;
  int count = 0;
  if (int error = PlatformRead(file.os.handle, file.readBuffer,
                               kReadBufferSize, &count)) {
    FailRun(error, "ReadLine", file.name);
  }
  if (count == 0) file.endOfData = true;
  file.readEnd = count;
  const void* sub = std::memchr(file.readBuffer, kEndOfFile,
                                static_cast<size_t>(count));
  file.firstEndOfFile =
      sub == nullptr ? count
                     : static_cast<int>(static_cast<const char*>(sub) -
                                        file.readBuffer);
}

// The next byte, or -1 at the end of the data; consumes nothing.
inline int Peek(TextFile& file) {
  if (file.readPosition == file.readEnd) Refill(file);
  if (file.readPosition == file.readEnd) return -1;
  return static_cast<unsigned char>(file.readBuffer[file.readPosition]);
}

// The number of bytes before the first LF or CR among the first limit bytes
// of run.
int LengthBeforeLineBreak(const char* run, int limit) {
  return FindFirstOfFive(run, limit, kLineFeed, kCarriageReturn, kLineFeed,
                         kLineFeed, kLineFeed);
}

void RequireReading(TextFile& file, const char* operation) {
  if (file.state != FileState::kReading) {
    FailRun(kErrorNotOpenForReading, operation, file.name);
  }
}

void RequireWriting(TextFile& file, const char* operation) {
  if (file.state != FileState::kWriting) {
    FailRun(kErrorNotOpenForWriting, operation, file.name);
  }
}

void CloseIfOpen(TextFile& file) {
  if (file.state != FileState::kClosed) Close(file);
}

// After a line reached its maximum: skips up to and including its end. Here
// a lone CR ends the line too; a SUB stays unconsumed.
void SkipRestOfLine(TextFile& file) {
  for (;;) {
    int c = Peek(file);
    if (c < 0 || c == kEndOfFile) return;
    ++file.readPosition;
    if (c == kLineFeed) return;
    if (c == kCarriageReturn) {
      if (Peek(file) == kLineFeed) ++file.readPosition;
      return;
    }
  }
}

}  // namespace

void PrepareConsole() {
  PlatformPrepareConsole();
  BindStandard(consoleIn, StandardStream::kInput);
  BindStandard(consoleOut, StandardStream::kOutput);
}

int TryOpenRead(TextFile& file, const TextLine& name) {
  CloseIfOpen(file);
  if (Length(name) == 0) {
    BindStandard(file, StandardStream::kInput);
    return 0;
  }
  OpenedFile os;
  if (int error = PlatformOpen(name, OpenMode::kRead, &os)) {
    file.name = name;
    return error;
  }
  Bind(file, name, FileState::kReading, os, false);
  return 0;
}

void OpenRead(TextFile& file, const TextLine& name) {
  if (int error = TryOpenRead(file, name)) FailRun(error, "OpenRead", name);
}

void Reopen(TextFile& file) {
  TextLine name = file.name;
  OpenRead(file, name);
}

void Create(TextFile& file, const TextLine& name) {
  CloseIfOpen(file);
  if (Length(name) == 0) {
    BindStandard(file, StandardStream::kOutput);
    return;
  }
  OpenedFile os;
  if (int error = PlatformOpen(name, OpenMode::kCreate, &os)) {
    file.name = name;
    FailRun(error, "Create", name);
  }
  Bind(file, name, FileState::kWriting, os, false);
}

void SetBuffer(TextFile& file, char* buffer, int size) {
  RequireWriting(file, "SetBuffer");
  Flush(file);
  file.buffer = buffer;
  file.bufferSize = size;
  file.used = 0;
}

bool AtEnd(TextFile& file) {
  RequireReading(file, "AtEnd");
  int c = Peek(file);
  return c < 0 || c == kEndOfFile;
}

void ReadLine(TextFile& file, TextLine& line, int maxLength) {
  RequireReading(file, "ReadLine");
  if (maxLength > kTextLineCapacity) maxLength = kTextLineCapacity;
  int count = 0;
  int stored = 0;
  for (;;) {
    if (count >= maxLength) {
      SkipRestOfLine(file);
      break;
    }
    if (file.readPosition == file.readEnd) {
      Refill(file);
      if (file.readPosition == file.readEnd) break;  // the end of the data
    }
    // Ordinary bytes are copied in one piece, up to the next LF, CR or SUB,
    // the end of the buffer or the line's maximum.
    const char* run = file.readBuffer + file.readPosition;
    int limit = file.firstEndOfFile - file.readPosition;
    if (limit > maxLength - count) limit = maxLength - count;
    int length = LengthBeforeLineBreak(run, limit);
    std::memcpy(line.cells + stored, run, static_cast<size_t>(length));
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
  line.length = stored;
}

void WriteTextSlowly(TextFile& file, std::string_view text) {
  RequireWriting(file, "Write");
  const char* bytes = text.data();
  size_t left = text.size();
  while (left > 0) {
    if (file.used == file.bufferSize) Flush(file);
    size_t room = static_cast<size_t>(file.bufferSize - file.used);
    size_t part = left < room ? left : room;
    std::memcpy(file.buffer + file.used, bytes, part);
    file.used += static_cast<int>(part);
    bytes += part;
    left -= part;
  }
  // A full buffer goes out now, so a file grows in whole buffers.
  if (file.used == file.bufferSize || file.passesOn) Flush(file);
}

void Write(TextFile& file, const char* text) {
  Write(file, std::string_view(text));
}

void WriteCharacterSlowly(TextFile& file, char c) {
  RequireWriting(file, "Write");
  file.buffer[file.used++] = c;
  if (file.used == file.bufferSize || file.passesOn) Flush(file);
}

void WriteLineEnd(TextFile& file) { Write(file, std::string_view("\r\n", 2)); }

void Close(TextFile& file) {
  if (file.state == FileState::kClosed) {
    FailRun(kErrorNotOpen, "Close", file.name);
  }
  int error = 0;
  if (file.state == FileState::kWriting && file.used > 0) {
    error = PlatformWrite(file.os.handle, file.buffer, file.used);
  }
  file.used = 0;
  if (!file.standardStream) {
    int closeError = PlatformClose(file.os.handle);
    if (error == 0) error = closeError;
  }
  file.state = FileState::kClosed;
  Unregister(file);
  ResetBuffers(file);
  if (error != 0) FailRun(error, "Close", file.name);
}

void RemoveFile(const TextLine& name) {
  FileIdentity identities[2];
  int found = 0;
  if (int error = PlatformNameIdentities(name, identities, &found)) {
    FailRun(error, "RemoveFile", name);
  }
  for (TextFile* open = openFiles; open != nullptr; open = open->nextOpen) {
    for (int i = 0; i < found; ++i) {
      if (!open->standardStream && open->os.identity == identities[i]) {
        FailRun(kErrorBusy, "RemoveFile", name);
      }
    }
  }
  if (int error = PlatformRemove(name)) FailRun(error, "RemoveFile", name);
}
