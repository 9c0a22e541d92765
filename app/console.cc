#include "app/console.h"

#include "text/failure.h"

ConsoleStream::ConsoleStream(Platform& os, StandardStream stream)
    : os_(os), file_(PlatformStandardStream(stream)) {}

int ConsoleStream::Read(char* buffer, int size, int* count) {
  return os_.Read(file_.handle, buffer, size, count);
}

int ConsoleStream::Rewind() { return kErrorNotOpenForReading; }

int ConsoleStream::Write(const char* bytes, int size) {
  return os_.Write(file_.handle, bytes, size);
}

Console::Console(Platform& os)
    : input(os, StandardStream::kInput),
      output(os, StandardStream::kOutput),
      error(os, StandardStream::kError) {
  BindReading(in, input, TextLine());
  BindWriting(out, output, TextLine());
}
