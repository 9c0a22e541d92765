#include "app/conversion_run.h"

#include "convert/first_pass.h"
#include "text/failure.h"

namespace {

// The reasons of the refusal of a console that is the help file.
constexpr const char* kOutputIsHelpFile = "standard output is the help file";
constexpr const char* kErrorIsHelpFile = "standard error is the help file";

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
  return stream_.Open(name, OpenMode::kRead);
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
  return ScanHelp(reader_);
}

void HelpFileRun::Rewind() {
  if (!read_) return;
  read_ = false;
  Reopen(reader_);
}

PageCounts HelpFileRun::SecondPass(TextWriter& page, const TextLine& title,
                                   const HelpFacts& facts, ByteSink* warnings,
                                   const ConvertOptions& options) {
  if (!reader_.open) BindTo(stream_);
  read_ = true;
  return WritePage(reader_, page, title, facts, warnings, options);
}

void HelpFileRun::Convert(TextWriter& page, const TextLine& title,
                          ByteSink* warnings, const ConvertOptions& options) {
  BindTo(stream_);
  read_ = true;
  ConvertHelpFile(reader_, page, title, warnings, options);
}

void HelpFileRun::Close() {
  ::Close(reader_);
}

void HelpFileRun::CloseQuietly() {
  reader_.open = false;
  if (stream_.IsOpen()) stream_.Close();
}
