// The console streams of a run: standard input for the answers, standard
// output for the usage screen and the messages, standard error for the
// failure line.
#ifndef VELLOMAR_APP_CONSOLE_H_
#define VELLOMAR_APP_CONSOLE_H_

#include "platform/platform.h"
#include "text/byte_stream.h"
#include "text/text_file.h"

// One standard stream through the platform. Closing it leaves the stream
// itself open, so the console stays usable to the end of the run.
class ConsoleStream final : public ByteSource, public ByteSink {
 public:
  ConsoleStream(Platform& os, StandardStream stream);
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  int Read(char* buffer, int size, int* count) override;
  // Standard input cannot be read again from its start.
  int Rewind() override;
  int Write(const char* bytes, int size) override;
  int Close() override { return 0; }
  // Text for the console is passed on at every write, whatever the stream
  // is bound to, so a prompt is seen before its answer is read.
  bool PassesOn() const override { return true; }

 private:
  Platform& os_;
  OpenedFile file_;
};

struct Console {
  explicit Console(Platform& os);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ConsoleStream input;
  ConsoleStream output;
  ConsoleStream error;  // warnings; the failure line goes out directly
  TextFile in;   // reading standard input, for the whole run
  TextFile out;  // writing standard output, for the whole run
};

#endif  // VELLOMAR_APP_CONSOLE_H_
