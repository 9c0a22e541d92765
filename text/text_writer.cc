/*
 * Collects text in a buffer and hands it to a sink, either in whole buffers or, for a sink that
 * passes on, after each write. BindWriting opens the writer, the slow writes fill and flush, and
 * Close sends the rest and leaves the writer without room. The inline writes in the header rely on
 * that: a closed writer fails their room test and lands here, where RequireOpen ends the run.
 */
#include "text/text_writer.h"

#include <cstring>

#include "text/failure.h"

namespace {

// A closed writer has no room at all, so every write comes here first.
void Unbuffer(TextWriter& writer) {
  writer.buffer = writer.defaultBuffer;
  writer.bufferSize = 0;
  writer.used = 0;
}

void RequireOpen(TextWriter& writer, const char* operation) {
  if (!writer.open) {
    FailRunOwnCode(kErrorNotOpenForWriting, operation, writer.name);
  }
}

void Flush(TextWriter& writer) {
  if (writer.used == 0) return;
  int count = writer.used;
  writer.used = 0;  // what failed to go out is lost, as the failure rule says
  if (int error = writer.sink->Write(writer.buffer, count)) {
    FailRun(error, "Write", writer.name);
  }
}

}  // namespace

void BindWriting(TextWriter& writer, ByteSink& sink, const TextLine& name) {
  if (writer.open) Close(writer);
  writer.name = name;
  writer.open = true;
  writer.sink = &sink;
  writer.passesOn = sink.PassesOn();
  writer.buffer = writer.defaultBuffer;
  writer.bufferSize = kDefaultBufferSize;
  writer.used = 0;
}

void SetTextEncoding(TextWriter& writer, TextEncoding encoding) {
  RequireOpen(writer, "Write");
  writer.sink->SetTextEncoding(encoding);
}

void SetBuffer(TextWriter& writer, char* buffer, int size) {
  RequireOpen(writer, "SetBuffer");
  // Bytes still in the old buffer must go out before the pointer changes, or they would be lost.
  Flush(writer);
  writer.buffer = buffer;
  writer.bufferSize = size;
  writer.used = 0;
}

void WriteTextSlowly(TextWriter& writer, std::string_view text) {
  RequireOpen(writer, "Write");
  const char* bytes = text.data();
  size_t left = text.size();
  while (left > 0) {
    // With 3 of 10 bytes used, a text of 10 puts in 7, flushes here, then leaves 3 in the buffer.
    if (writer.used == writer.bufferSize) Flush(writer);
    size_t room = static_cast<size_t>(writer.bufferSize - writer.used);
    size_t part = left < room ? left : room;
    std::memcpy(writer.buffer + writer.used, bytes, part);  // part > 0
    writer.used += static_cast<int>(part);
    bytes += part;
    left -= part;
  }
  // A full buffer goes out now, so a file grows in whole buffers.
  if (writer.used == writer.bufferSize || writer.passesOn) Flush(writer);
}

void WriteCharacterSlowly(TextWriter& writer, char c) {
  RequireOpen(writer, "Write");
  // There is room for this byte because each write sends a full buffer out before it returns.
  writer.buffer[writer.used++] = c;
  if (writer.used == writer.bufferSize || writer.passesOn) Flush(writer);
}

void WriteLineEnd(TextWriter& writer) {
  Write(writer, writer.lineEnd);
}

void SetLineEnd(TextWriter& writer, std::string_view lineEnd) {
  writer.lineEnd = lineEnd;
}

void Close(TextWriter& writer) {
  if (!writer.open) FailRunOwnCode(kErrorNotOpen, "Close", writer.name);
  int error = 0;
  if (writer.used > 0) error = writer.sink->Write(writer.buffer, writer.used);
  int closeError = writer.sink->Close();
  // The first failure is the one reported; the sink is closed either way.
  if (error == 0) error = closeError;
  writer.open = false;
  Unbuffer(writer);
  if (error != 0) FailRun(error, "Close", writer.name);
}
