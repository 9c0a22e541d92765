// The console streams of a run: standard input for the answers, standard
// output for the usage screen, the messages and a page sent there, standard
// error for the warnings and the completion message of such a page.
#ifndef VELLOMAR_APP_CONSOLE_H_
#define VELLOMAR_APP_CONSOLE_H_

#include "platform/platform.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_writer.h"
#include "text/utf8.h"

// Bytes converted at a time for a stream that takes characters, so that the
// conversion's buffers stay small on the stack whatever a write's size.
constexpr int kConsolePiece = 1024;

// One standard stream through the platform. Closing it leaves the stream
// itself open, so the console stays usable to the end of the run.
//
// Bound to a stream of a UTF-8 locale or to the Windows console, it passes
// the code page 866 text written to it on as those characters (UTF-8, or
// UTF-16 on the Windows console), and a UTF-8 page as its own characters;
// what comes in there, typed or piped, comes out as code page 866. Bound to
// anything else (ConsoleKind::kBytes) it carries the bytes as they are,
// both ways.
class ConsoleStream final : public ByteSource, public ByteSink {
 public:
  // Asks the platform, once, what the stream is bound to. A stream that
  // passes text on at every write lets a prompt be seen before its answer
  // is read; a page's stream does not, so it goes out in whole buffers.
  ConsoleStream(Platform& os, StandardStream stream, bool passesOn = true);
  // Told what the stream is bound to.
  ConsoleStream(Platform& os, StandardStream stream, ConsoleKind kind,
                bool passesOn);
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  int Read(char* buffer, int size, int* count) override;
  // Standard input cannot be read again from its start.
  int Rewind() override;
  // A pipe without a reader ends the run at once, with no message and
  // kExitClosedPipe, as SIGPIPE ends a POSIX tool; but while the stream
  // waits (WaitOnClosedPipe) the write fails as any other does, and the
  // end comes at EndIfPipeClosed.
  int Write(const char* bytes, int size) override;
  // Shows what a UTF-8 page left incomplete, and the text written next is
  // code page 866 again.
  int Close() override;
  bool PassesOn() const override { return passesOn_; }
  void SetTextEncoding(TextEncoding encoding) override;

  // A page written in place must be whole: while it is written, a
  // warning that meets a closed pipe must not end the run half way.
  void WaitOnClosedPipe() { waitOnClosedPipe_ = true; }
  // Ends the run as Write would when a write met a closed pipe while the
  // stream waited; otherwise the stream stops waiting.
  void EndIfPipeClosed();

  ConsoleKind Kind() const { return kind_; }
  const FileIdentity& Identity() const { return file_.identity; }

 private:
  int WriteUtf8(const char* bytes, int size);
  int WriteToWideConsole(const char* bytes, int size);
  // Reads and converts typed text until some is ready or the input ends.
  int ReadTyped();

  Platform& os_;
  OpenedFile file_;
  ConsoleKind kind_;
  bool passesOn_;
  bool waitOnClosedPipe_ = false;
  bool pipeClosed_ = false;
  TextEncoding encoding_ = TextEncoding::kCp866;
  // A UTF-8 character cut between two reads, or between two writes of a
  // page for the Windows console.
  Utf8Decoder decoder_;
  // The first half of a surrogate pair cut between two reads.
  char16_t high_ = 0;
  // Typed text converted to code page 866 and not yet taken.
  char typed_[kConsolePiece + 1];
  int typedAt_ = 0;
  int typedEnd_ = 0;
};

// What the stream of a page sent to standard output is, when standard
// output is of the given kind.
ConsoleKind PageKind(ConsoleKind kind);

// Where the failure line goes: standard error, unless standard error is
// the help file (then standard output, unless that is the help file too).
enum class FailureLineTo { kError, kOutput, kNowhere };

struct Console {
  explicit Console(Platform& os);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ConsoleStream input;
  ConsoleStream output;
  ConsoleStream error;  // warnings; the failure line goes out directly
  // Standard output for a page, in whole buffers and, but at a terminal,
  // in the page's own bytes.
  ConsoleStream page;
  LineReader in;   // reading standard input, for the whole run
  TextWriter out;  // writing standard output, for the whole run
  TextWriter err;  // writing standard error, for the whole run
  FailureLineTo failureLine = FailureLineTo::kError;
};

#endif  // VELLOMAR_APP_CONSOLE_H_
