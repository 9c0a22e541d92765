// One help file through the two passes, as the one-file command, the check
// and the site each run it: the one handle, the temporary copy of a pipe,
// the first pass, the second pass from the same handle, and the failures
// and refusals on the way.
#ifndef VELLOMAR_APP_CONVERSION_RUN_H_
#define VELLOMAR_APP_CONVERSION_RUN_H_

#include "app/console.h"
#include "convert/convert_options.h"
#include "convert/help_facts.h"
#include "html/html_page.h"
#include "platform/file_stream.h"
#include "platform/platform.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/text_writer.h"

// Ends the run when something the run needs could not be had (a buffer,
// the temporary copy): "taking <what> <name>", out of memory as the
// program's own code.
[[noreturn]] void FailTaking(int error, const char* what, const TextLine& name);

// Nothing the run writes to a console may reach a help file it reads: with
// "vellomar h.hlf out.htm >> h.hlf" the question and the completion message
// would be appended to it, and a page sent there would be read again
// without end. Called before anything is written; ends the run with
// kErrorBusy when a console is the help file, the failure line then going
// where it cannot reach the help file either.
void RefuseConsolesOnHelpFile(Console& console, const FileIdentity& help,
                              const TextLine& name);

// The page of a check goes nowhere: the passes run as in a conversion, so
// that the findings are those of the page that would be written.
class DiscardSink final : public ByteSink {
 public:
  int Write(const char*, int) override { return 0; }
  int Close() override { return 0; }
  bool PassesOn() const override { return false; }
};

// A page's buffer, kOutputBufferSize bytes; when it cannot be had, the
// error waits for SetPageBuffer.
class PageBuffer {
 public:
  explicit PageBuffer(Platform& os);
  PageBuffer(PageBuffer&& other) noexcept;
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  ~PageBuffer();

 private:
  friend void SetPageBuffer(TextWriter& page, const PageBuffer& buffer,
                            const TextLine& name);
  Platform& os_;
  char* memory_ = nullptr;
  int error_ = 0;
};

// Gives the page the buffer, or ends the run with the error of its
// allocation, the failure line naming name.
void SetPageBuffer(TextWriter& page, const PageBuffer& buffer,
                   const TextLine& name);

// The help file of one conversion. Large (it holds the reader's buffer):
// kept on the heap, where a failure to get it is the failure rule's 203.
class HelpFileRun {
 public:
  explicit HelpFileRun(Platform& os) : stream_(os) {}
  HelpFileRun(const HelpFileRun&) = delete;
  HelpFileRun& operator=(const HelpFileRun&) = delete;

  // Opens the help file once: only this handle counts from then on, so
  // the second pass reads what the first read, whatever happens to the
  // name meanwhile. 0 or the error number, an answer; a device that is no
  // terminal is closed again and refused with kErrorDevice, and so is,
  // before any open, a name Windows keeps for a device (CON.hlf).
  int Open(const TextLine& name);
  bool IsOpen() const { return stream_.IsOpen(); }
  const FileIdentity& Identity() const { return stream_.Identity(); }
  // A pipe, a FIFO or a terminal cannot be read twice: what the first pass
  // reads is kept in a temporary file for the second, up to kCopyLimit
  // bytes: a pass that reads more ends the run with kErrorCopyTooLarge. A
  // failure ends the run.
  void KeepCopyForRewind();

  // The first pass, to the help file's end.
  HelpFacts FirstPass();
  // Back to the first byte for the second pass, the same handle (or the
  // copy) read again; nothing to do when no pass has read the file yet.
  void Rewind();
  // The second pass: the page as ConvertHelpFile writes it; beside, when
  // given, is handed the page's parts too (WritePage).
  PageCounts SecondPass(TextWriter& page, const TextLine& title,
                        const HelpFacts& facts, ByteSink* warnings,
                        const ConvertOptions& options,
                        PageRenderer* beside = nullptr);
  // Both passes, as ConvertHelpFile.
  void Convert(TextWriter& page, const TextLine& title, ByteSink* warnings,
               const ConvertOptions& options);
  // Closes the file after a pass; a failure ends the run.
  void Close();
  // Closes whatever is still open, failures ignored: after a failure.
  void CloseQuietly();

 private:
  // Binds the reader to source, which the reader never closes on the way.
  void BindTo(ByteSource& source);
  // A pass's failure that came of the copy's limit ends the run with its
  // own reason; any other goes on as it is.
  void SayWhyCopyEnded();

  FileStream stream_;
  LineReader reader_;
  TextLine name_;
  bool read_ = false;  // a pass has read since the last rewind
};

#endif  // VELLOMAR_APP_CONVERSION_RUN_H_
