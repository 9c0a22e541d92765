#include "app/conversion_run.h"

#include "app/messages.h"
#include "convert/first_pass.h"
#include "text/device_name.h"
#include "text/failure.h"

namespace {

// The reasons of the refusal of a console that is the help file.
constexpr const char* kOutputIsHelpFile = "standard output is the help file";
constexpr const char* kErrorIsHelpFile = "standard error is the help file";
// The reason of the end of a copy at its limit.
constexpr const char* kCopyTooLarge =
    "a help file read from a pipe may be at most 256 MiB";

}  // namespace

void FailTaking(int error, const char* what, const TextLine& name) {
  if (error == kErrorNoMemory) FailRunOwnCode(error, what, name);
  FailRun(error, what, name);
}

void RefuseConsolesOnHelpFile(Console& console, const FileIdentity& help,
                              const TextLine& name) {
  const bool output = SameFile(console.output.Identity(), help);
  const bool error = SameFile(console.error.Identity(), help);
  if (!output && !error) return;
  if (error) {
    console.failureLine =
        output ? FailureLineTo::kNowhere : FailureLineTo::kOutput;
  }
  FailRunBecause(kErrorBusy, "OpenRead", name,
                 output ? kOutputIsHelpFile : kErrorIsHelpFile);
}

PageBuffer::PageBuffer(Platform& os) : os_(os) {
  error_ = os_.Allocate(kOutputBufferSize, &memory_);
  if (error_ != 0) memory_ = nullptr;
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : os_(other.os_), memory_(other.memory_), error_(other.error_) {
  other.memory_ = nullptr;
}

PageBuffer::~PageBuffer() {
  if (memory_ != nullptr) os_.Release(memory_);
}

void SetPageBuffer(TextWriter& page, const PageBuffer& buffer,
                   const TextLine& name) {
  if (buffer.error_ != 0) {
    FailTaking(buffer.error_, "taking the page buffer for", name);
  }
  SetBuffer(page, buffer.memory_, kOutputBufferSize);
}

int HelpFileRun::Open(const TextLine& name) {
  name_ = name;
  // On Windows CON, NUL or COM1.hlf is a device in any folder, there or
  // not: opening it would wait on the console or fail for the device's
  // own reason, so the name alone refuses it.
  if (PlatformReservesDeviceNames() && PathNamesWindowsDevice(View(name))) {
    return kErrorDevice;
  }
  if (int error = stream_.Open(name, OpenMode::kRead)) return error;
  // /dev/zero or /dev/urandom would be read without end; no device holds
  // a help file.
  if (stream_.IsDevice()) {
    stream_.Close();
    return kErrorDevice;
  }
  return 0;
}

void HelpFileRun::SayWhyCopyEnded() {
  if (stream_.CopyLimitReached()) {
    FailRunBecause(kErrorCopyTooLarge, "ReadLine", name_, kCopyTooLarge);
  }
}

void HelpFileRun::KeepCopyForRewind() {
  if (int error = stream_.KeepCopyForRewind()) {
    FailTaking(error, "taking a temporary copy of", name_);
  }
}

void HelpFileRun::BindTo(ByteSource& source) {
  // Bound again without closing what it read: the file stays open.
  reader_.open = false;
  BindReading(reader_, source, name_);
}

HelpFacts HelpFileRun::FirstPass() {
  BindTo(stream_);
  read_ = true;
  try {
    return ScanHelp(reader_);
  } catch (const RunFailure&) {
    SayWhyCopyEnded();
    throw;
  }
}

void HelpFileRun::Rewind() {
  if (!read_) return;
  read_ = false;
  Reopen(reader_);
}

PageCounts HelpFileRun::SecondPass(TextWriter& page, const TextLine& title,
                                   const HelpFacts& facts, ByteSink* warnings,
                                   const ConvertOptions& options,
                                   PageRenderer* beside) {
  if (!reader_.open) BindTo(stream_);
  read_ = true;
  try {
    return WritePage(reader_, page, title, facts, warnings, options, beside);
  } catch (const RunFailure&) {
    SayWhyCopyEnded();
    throw;
  }
}

void HelpFileRun::Convert(TextWriter& page, const TextLine& title,
                          ByteSink* warnings, const ConvertOptions& options) {
  BindTo(stream_);
  read_ = true;
  try {
    ConvertHelpFile(reader_, page, title, warnings, options);
  } catch (const RunFailure&) {
    SayWhyCopyEnded();
    throw;
  }
}

void HelpFileRun::Close() {
  ::Close(reader_);
}

void HelpFileRun::CloseQuietly() {
  reader_.open = false;
  if (stream_.IsOpen()) stream_.Close();
}
