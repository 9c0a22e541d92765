// Line-oriented byte streams: the help file, the page and the console.
#ifndef VELLOMAR_TEXT_TEXT_FILE_H_
#define VELLOMAR_TEXT_TEXT_FILE_H_

#include <cstring>
#include <string_view>

#include "text/platform.h"
#include "text/text_line.h"

// The write buffer a file has until SetBuffer gives it another.
constexpr int kDefaultBufferSize = 128;
// Reading goes through a buffer of this size, so a help file costs one
// system call per 64 KiB rather than one per line or per byte.
constexpr int kReadBufferSize = 65536;

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr char kEndOfFile = 26;  // SUB: nothing after it is ever read

enum class FileState { kClosed, kReading, kWriting };

// Used through the procedures below; its fields are theirs alone.
struct TextFile {
  TextLine name;
  FileState state = FileState::kClosed;
  OpenedFile os;
  // Bound to standard input or output: Close leaves the stream itself open,
  // so the console stays usable to the end of the run.
  bool standardStream = false;
  bool passesOn = false;

  char* buffer = nullptr;  // the write buffer: defaultBuffer or the caller's
  int bufferSize = 0;
  int used = 0;
  char defaultBuffer[kDefaultBufferSize];

  char readBuffer[kReadBufferSize];
  int readPosition = 0;
  int readEnd = 0;
  // The first SUB in the buffer, or readEnd: searched once per refill, so
  // reading a line need not look for it.
  int firstEndOfFile = 0;
  bool endOfData = false;  // a read returned nothing; none is tried again

  TextFile* nextOpen = nullptr;  // the open files, for RemoveFile's check
};

// The console, bound to standard input and output from PrepareConsole on.
extern TextFile consoleIn;
extern TextFile consoleOut;
void PrepareConsole();

// Each of these either succeeds or ends the run by FailRun.
void OpenRead(TextFile& file, const TextLine& name);
void Reopen(TextFile& file);
void Create(TextFile& file, const TextLine& name);
void SetBuffer(TextFile& file, char* buffer, int size);
bool AtEnd(TextFile& file);
void ReadLine(TextFile& file, TextLine& line, int maxLength);
// A text that fits the buffer with room to spare, the common case, is
// copied inline; the rest (a full buffer, the console, a wrong state) goes
// the long way.
void WriteTextSlowly(TextFile& file, std::string_view text);
inline void Write(TextFile& file, std::string_view text) {
  if (file.state == FileState::kWriting && !file.passesOn &&
      text.size() < static_cast<size_t>(file.bufferSize - file.used)) {
    std::memcpy(file.buffer + file.used, text.data(), text.size());
    file.used += static_cast<int>(text.size());
    return;
  }
  WriteTextSlowly(file, text);
}
inline void Write(TextFile& file, const TextLine& text) {
  Write(file, View(text));
}
void Write(TextFile& file, const char* text);
// One character: the common case stays inline, with no call.
void WriteCharacterSlowly(TextFile& file, char c);
inline void Write(TextFile& file, char c) {
  if (file.state == FileState::kWriting && !file.passesOn &&
      file.used + 1 < file.bufferSize) {
    file.buffer[file.used++] = c;
    return;
  }
  WriteCharacterSlowly(file, c);
}
void WriteLineEnd(TextFile& file);
void Close(TextFile& file);
// Refuses, with kErrorBusy, to delete a file that is open in a TextFile
// under any of its names: on POSIX the kernel would unlink it without
// complaint and the page would take the help file's place.
void RemoveFile(const TextLine& name);

// OpenRead whose failure is an answer: returns 0, or the error number with
// the file left closed.
int TryOpenRead(TextFile& file, const TextLine& name);

#endif  // VELLOMAR_TEXT_TEXT_FILE_H_
