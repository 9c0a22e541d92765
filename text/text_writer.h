// Text going out through a ByteSink in buffers: the page, and the console
// streams' messages.
#ifndef VELLOMAR_TEXT_TEXT_WRITER_H_
#define VELLOMAR_TEXT_TEXT_WRITER_H_

#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/byte_stream.h"
#include "text/text_line.h"

// The write buffer a writer has until SetBuffer gives it another.
constexpr int kDefaultBufferSize = 128;
// The page's write buffer, 65528 bytes rather than 65536: a page shorter
// than this reaches the disk in one write at Close, a longer one grows in
// whole buffers of this size.
constexpr int kOutputBufferSize = 65528;

// Used through the procedures below; its fields are theirs alone.
struct TextWriter {
  TextLine name;  // for the failure line; empty for a console stream
  bool open = false;
  ByteSink* sink = nullptr;
  // A console, pipe or device: each write goes out at once.
  bool passesOn = false;
  // What WriteLineEnd writes: CR LF, a page's, unless SetLineEnd says
  // otherwise (a console's messages take the platform's).
  std::string_view lineEnd = "\r\n";

  char* buffer = nullptr;  // defaultBuffer or the caller's
  int bufferSize = 0;
  int used = 0;
  char defaultBuffer[kDefaultBufferSize];
};

// Binds the writer to its sink; a writer that is open is closed first. The
// sink must outlive the binding.
void BindWriting(TextWriter& writer, ByteSink& sink, const TextLine& name);

// Each of these either succeeds or ends the run by FailRun. A failed write
// loses what was in the buffer: a file grows only in whole buffers.
// Tells the sink the encoding of the text that follows.
void SetTextEncoding(TextWriter& writer, TextEncoding encoding);
// Writes out what is buffered, then uses buffer, of size bytes, the caller's
// until the writer is closed.
void SetBuffer(TextWriter& writer, char* buffer, int size);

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
// copied inline; the rest (a full buffer, the console, a closed writer)
// goes the long way.
void WriteTextSlowly(TextWriter& writer, std::string_view text);
inline void Write(TextWriter& writer, std::string_view text) {
  if (!writer.passesOn &&
      text.size() < static_cast<size_t>(writer.bufferSize - writer.used)) {
    CopyBytes(writer.buffer + writer.used, text.data(), text.size());
    writer.used += static_cast<int>(text.size());
    return;
  }
  WriteTextSlowly(writer, text);
}
inline void Write(TextWriter& writer, const TextLine& text) {
  Write(writer, View(text));
}
inline void Write(TextWriter& writer, const char* text) {
  Write(writer, std::string_view(text));
}
// One character: the common case stays inline, with no call.
void WriteCharacterSlowly(TextWriter& writer, char c);
inline void Write(TextWriter& writer, char c) {
  if (!writer.passesOn && writer.used + 1 < writer.bufferSize) {
    writer.buffer[writer.used++] = c;
    return;
  }
  WriteCharacterSlowly(writer, c);
}
void WriteLineEnd(TextWriter& writer);
// The line end of the writer's lines from now on, kept when it is bound
// again; the text must outlive the writer.
void SetLineEnd(TextWriter& writer, std::string_view lineEnd);
inline std::string_view LineEnd(const TextWriter& writer) {
  return writer.lineEnd;
}
// Room for size bytes in the buffer, for a writer of text that fills it
// itself and then calls Commit with where it ended; null when the text must
// go the long way (a console, a buffer nearly full, a closed writer), since
// only Write fills a buffer to its end and writes it out whole.
inline char* RoomFor(TextWriter& writer, int size) {
  if (!writer.passesOn && size < writer.bufferSize - writer.used) {
    return writer.buffer + writer.used;
  }
  return nullptr;
}
inline void Commit(TextWriter& writer, const char* end) {
  writer.used = static_cast<int>(end - writer.buffer);
}
// Writes out the rest of the buffer and closes the sink. The writer is
// closed also when that fails; the failure is reported afterwards.
void Close(TextWriter& writer);

#endif  // VELLOMAR_TEXT_TEXT_WRITER_H_
