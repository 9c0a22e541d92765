#include "app/console.h"

#include <cstring>

#include "text/console_text.h"
#include "text/cp866.h"
#include "text/failure.h"

ConsoleKind PageKind(ConsoleKind kind) {
  // The page is no message: only a terminal shows it as characters, a pipe
  // or a file of a UTF-8 locale gets the page's own bytes.
  return kind == ConsoleKind::kUtf8Stream ? ConsoleKind::kBytes : kind;
}

ConsoleStream::ConsoleStream(Platform& os, StandardStream stream, bool passesOn)
    : ConsoleStream(os, stream, PlatformConsoleKind(stream), passesOn) {}

ConsoleStream::ConsoleStream(Platform& os, StandardStream stream,
                             ConsoleKind kind, bool passesOn)
    : os_(os),
      file_(PlatformStandardStream(stream)),
      kind_(kind),
      passesOn_(passesOn) {}

int ConsoleStream::Read(char* buffer, int size, int* count) {
  if (kind_ == ConsoleKind::kBytes) {
    return os_.Read(file_.handle, buffer, size, count);
  }
  if (typedAt_ == typedEnd_) {
    if (int error = ReadTyped()) return error;
  }
  int part = typedEnd_ - typedAt_;
  if (part > size) part = size;
  std::memcpy(buffer, typed_ + typedAt_, static_cast<size_t>(part));
  typedAt_ += part;
  *count = part;
  return 0;
}

int ConsoleStream::ReadTyped() {
  typedAt_ = 0;
  typedEnd_ = 0;
  // Each byte or unit read gives at most one code page 866 byte, and a
  // character cut by the previous read one more: typed_ has room for both.
  while (typedEnd_ == 0) {
    int got = 0;
    if (kind_ != ConsoleKind::kWideConsole) {
      char bytes[kConsolePiece];
      if (int error = os_.Read(file_.handle, bytes, kConsolePiece, &got)) {
        return error;
      }
      typedEnd_ = got == 0 ? FinishUtf8ToCp866(decoder_, typed_)
                           : Utf8ToCp866(decoder_, bytes, got, typed_);
    } else {
      char16_t units[kConsolePiece];
      if (int error = os_.ReadWide(file_.handle, units, kConsolePiece, &got)) {
        return error;
      }
      typedEnd_ = got == 0 ? FinishUtf16ToCp866(&high_, typed_)
                           : Utf16ToCp866(&high_, units, got, typed_);
    }
    if (got == 0) break;  // the end of the input
  }
  return 0;
}

int ConsoleStream::Rewind() {
  return kErrorNotOpenForReading;
}

int ConsoleStream::Write(const char* bytes, int size) {
  int error = 0;
  switch (kind_) {
    case ConsoleKind::kUtf8Stream:
    case ConsoleKind::kUtf8Terminal: error = WriteUtf8(bytes, size); break;
    case ConsoleKind::kWideConsole:
      error = WriteToWideConsole(bytes, size);
      break;
    case ConsoleKind::kBytes: error = os_.Write(file_.handle, bytes, size);
  }
  if (error != 0 && PlatformIsClosedPipe(error)) {
    if (!waitOnClosedPipe_) PlatformExit(kExitClosedPipe);
    pipeClosed_ = true;
  }
  return error;
}

void ConsoleStream::EndIfPipeClosed() {
  if (pipeClosed_) PlatformExit(kExitClosedPipe);
  waitOnClosedPipe_ = false;
}

int ConsoleStream::WriteUtf8(const char* bytes, int size) {
  // A UTF-8 page is what the terminal shows already.
  if (encoding_ == TextEncoding::kUtf8) {
    return os_.Write(file_.handle, bytes, size);
  }
  char utf8[3 * kConsolePiece + 1];
  for (int at = 0; at < size; at += kConsolePiece) {
    int part = size - at < kConsolePiece ? size - at : kConsolePiece;
    int length = Cp866ToUtf8(bytes + at, part, utf8);
    if (int error = os_.Write(file_.handle, utf8, length)) return error;
  }
  return 0;
}

int ConsoleStream::WriteToWideConsole(const char* bytes, int size) {
  char16_t units[2 * kConsolePiece + 2];
  for (int at = 0; at < size; at += kConsolePiece) {
    int part = size - at < kConsolePiece ? size - at : kConsolePiece;
    int count = encoding_ == TextEncoding::kUtf8
                    ? Utf8ToUtf16(decoder_, bytes + at, part, units)
                    : Cp866ToUtf16(bytes + at, part, units);
    // A piece may be nothing but the start of a character.
    if (count == 0) continue;
    if (int error = os_.WriteWide(file_.handle, units, count)) return error;
  }
  return 0;
}

int ConsoleStream::Close() {
  int error = 0;
  if (kind_ == ConsoleKind::kWideConsole) {
    char16_t rest[1];
    int count = FinishUtf8ToUtf16(decoder_, rest);
    if (count > 0) error = os_.WriteWide(file_.handle, rest, count);
  }
  decoder_ = Utf8Decoder();
  encoding_ = TextEncoding::kCp866;
  return error;
}

void ConsoleStream::SetTextEncoding(TextEncoding encoding) {
  encoding_ = encoding;
  decoder_ = Utf8Decoder();
}

Console::Console(Platform& os)
    : input(os, StandardStream::kInput),
      output(os, StandardStream::kOutput),
      error(os, StandardStream::kError),
      page(os, StandardStream::kOutput,
           PageKind(PlatformConsoleKind(StandardStream::kOutput)), false) {
  BindReading(in, input, TextLine());
  // The messages end their lines as the platform's consoles do.
  SetLineEnd(out, PlatformMessageLineEnd());
  SetLineEnd(err, PlatformMessageLineEnd());
  BindWriting(out, output, TextLine());
  BindWriting(err, error, TextLine());
}
