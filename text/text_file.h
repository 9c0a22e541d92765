// Line-oriented byte streams over a ByteSource or a ByteSink: the help file,
// the page and the console streams.
#ifndef VELLOMAR_TEXT_TEXT_FILE_H_
#define VELLOMAR_TEXT_TEXT_FILE_H_

#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/byte_scan.h"
#include "text/byte_stream.h"
#include "text/text_line.h"
#include "text/utf8.h"

// The write buffer a file has until SetBuffer gives it another.
constexpr int kDefaultBufferSize = 128;
// The page's write buffer, 65528 bytes rather than 65536: a page shorter
// than this reaches the disk in one write at Close, a longer one grows in
// whole buffers of this size.
constexpr int kOutputBufferSize = 65528;
// Reading goes through a buffer of this size, so a help file costs one
// read per 64 KiB rather than one per line or per byte.
constexpr int kReadBufferSize = 65536;

constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr char kEndOfFile = 26;  // SUB: nothing after it is ever read

enum class FileState { kClosed, kReading, kWriting };

// Used through the procedures below; its fields are theirs alone.
struct TextFile {
  TextLine name;  // for the failure line; empty for a console stream
  FileState state = FileState::kClosed;
  ByteSource* source = nullptr;
  ByteSink* sink = nullptr;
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
  // Every byte read since the file was opened or reopened.
  std::int64_t bytesRead = 0;
  // When set, every byte read before the file's first SUB is fed to it
  // (fedUpTo: the bytes of the buffer fed so far).
  Utf8Check* utf8Check = nullptr;
  int fedUpTo = 0;
  // Found once for each buffer read, so that a line costs no search of its
  // own: the line breaks (LF and CR) and, when a reader asks for them, the
  // bytes it watches (bit i of each stands for readBuffer[i]).
  ScanWidth scanWidth = BestScanWidth();
  std::uint64_t breakMarks[MarkWords(kReadBufferSize)];
  bool watching = false;
  ByteSet watched;
  std::uint64_t watchMarks[MarkWords(kReadBufferSize)];
};

// Binds the file to its bytes, for reading or for writing; a file that is
// open is closed first. The source or sink must outlive the binding.
void BindReading(TextFile& file, ByteSource& source, const TextLine& name);
void BindWriting(TextFile& file, ByteSink& sink, const TextLine& name);

// Tells a file being written the encoding of the text that follows.
void SetTextEncoding(TextFile& file, TextEncoding encoding);

// Each of these either succeeds or ends the run by FailRun.
// Reading starts again at the file's first byte.
void Reopen(TextFile& file);
void SetBuffer(TextFile& file, char* buffer, int size);
bool AtEnd(TextFile& file);
// From now on every byte of the file up to its first SUB, those already in
// the buffer included, goes through check, the skipped rests of long lines
// too. A null check ends the watching.
void WatchUtf8(TextFile& file, Utf8Check* check);
// Consumes the byte order marks at the file's current position, one after
// another; returns how many there were.
int SkipByteOrderMarks(TextFile& file);
// Marks the bytes of set in what is read, from the bytes already in the
// buffer on; a line that ReadLineView leaves in the buffer then comes with
// its marks (MarksOf). Costs nothing when the set is the one watched.
void WatchNewBytes(TextFile& file, const ByteSet& set);  // the set changes
inline void WatchBytes(TextFile& file, const ByteSet& set) {
  if (!file.watching || !(file.watched == set)) WatchNewBytes(file, set);
}
// The marks of a line that ReadLineView returned: bit offset + i of marks
// stands for the line's byte i. False for a line that is not in the read
// buffer, or when nothing is watched.
inline bool MarksOf(const TextFile& file, std::string_view line,
                    const std::uint64_t** marks, int* offset) {
  const auto at = reinterpret_cast<std::uintptr_t>(line.data());
  const auto buffer = reinterpret_cast<std::uintptr_t>(file.readBuffer);
  if (!file.watching || line.empty() || at < buffer ||
      at + line.size() > buffer + static_cast<std::uintptr_t>(file.readEnd)) {
    return false;
  }
  *marks = file.watchMarks;
  *offset = static_cast<int>(at - buffer);
  return true;
}
// Reads one line by the reading rules, at most maxLength bytes of it, into
// cells, which hold at least maxLength bytes; returns its length. When
// dropped is given, it tells whether the skipping of the line's rest
// dropped a byte other than its line end.
int ReadLine(TextFile& file, char* cells, int maxLength,
             bool* dropped = nullptr);
// The same, without a copy where the line lies whole in the read buffer:
// the view then points into it and is good until the next ReadLine (AtEnd
// leaves it as it is). Any other line is read into storage as above.
std::string_view ReadLineView(TextFile& file, char* storage, int maxLength,
                              bool* dropped = nullptr);
// Every whole line that stands in the read buffer from the read position
// on, as one stretch, consumed: each ended by LF or CR LF, with no other CR,
// none longer than maxLength; at least one byte stays in the buffer behind
// them. A reader to whom only the bytes of lines matter (not where each
// line begins) takes a buffer in one step this way. Empty when the next
// line is not such a line: it is then to be read with ReadLine. The view is
// good until the next read, and has its marks (MarksOf).
std::string_view ReadWholeLines(TextFile& file, int maxLength);
// The same into a TextLine; a maximum above 255 counts as 255.
void ReadLine(TextFile& file, TextLine& line, int maxLength);

// Copies n bytes: a short text, the most common one on a page (a word, a
// tag, a link's target), in a few moves of fixed size rather than a call.
// Reads and writes nothing outside the n bytes.
inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n >= 16) {
    std::memcpy(to, from, n);
  } else if (n >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + n - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + n - 8, &tail, 8);
  } else if (n >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    to[0] = from[0];
    to[n / 2] = from[n / 2];
    to[n - 1] = from[n - 1];
  }
}

// A text that fits the buffer with room to spare, the common case, is
// copied inline; the rest (a full buffer, the console, a wrong state) goes
// the long way.
void WriteTextSlowly(TextFile& file, std::string_view text);
inline void Write(TextFile& file, std::string_view text) {
  if (file.state == FileState::kWriting && !file.passesOn &&
      text.size() < static_cast<size_t>(file.bufferSize - file.used)) {
    CopyBytes(file.buffer + file.used, text.data(), text.size());
    file.used += static_cast<int>(text.size());
    return;
  }
  WriteTextSlowly(file, text);
}
inline void Write(TextFile& file, const TextLine& text) {
  Write(file, View(text));
}
inline void Write(TextFile& file, const char* text) {
  Write(file, std::string_view(text));
}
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
// Room for size bytes in the write buffer, for a writer that fills it
// itself and then calls Commit with where it ended; null when the text must
// go the long way (a console, a buffer nearly full, a wrong state), since
// only Write fills a buffer to its end and writes it out whole.
inline char* RoomFor(TextFile& file, int size) {
  if (file.state == FileState::kWriting && !file.passesOn &&
      size < file.bufferSize - file.used) {
    return file.buffer + file.used;
  }
  return nullptr;
}
inline void Commit(TextFile& file, const char* end) {
  file.used = static_cast<int>(end - file.buffer);
}
// A file being written gets the rest of its buffer first. The file is
// closed also when that fails; the failure is reported afterwards.
void Close(TextFile& file);

#endif  // VELLOMAR_TEXT_TEXT_FILE_H_
