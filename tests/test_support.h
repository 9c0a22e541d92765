// Helpers for the unit tests: scratch files, a page written to memory, the
// failure a call ends with, and the fixed parts of a page as the golden
// files hold them.
#ifndef VELLOMAR_TESTS_TEST_SUPPORT_H_
#define VELLOMAR_TESTS_TEST_SUPPORT_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_writer.h"

// A fresh path in the test binary's temporary folder; the file does not
// exist.
std::string TempPath(const std::string& stem);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// A folder of its own for a test, removed with everything in it at the end.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string operator/(const std::string& name) const {
    return path + "/" + name;
  }
  std::string path;
};

// A line of bytes, whatever they are.
inline TextLine Line(const std::string& bytes) {
  return TextLine(std::string_view(bytes));
}

// A file of the source tree, by its path from the root.
std::string SourceFile(const std::string& path);

// A TextWriter writing into memory through a page buffer of kOutputBufferSize;
// Finish closes it and returns everything written.
class PageCapture {
 public:
  PageCapture();
  PageCapture(const PageCapture&) = delete;
  PageCapture& operator=(const PageCapture&) = delete;
  TextWriter& file() { return file_; }
  std::string Finish();

 private:
  std::string bytes_;
  StringSink sink_;
  std::vector<char> buffer_;
  TextWriter file_;
};

// A LineReader reading bytes from memory.
class HelpText {
 public:
  explicit HelpText(std::string bytes);
  HelpText(const HelpText&) = delete;
  HelpText& operator=(const HelpText&) = delete;
  LineReader& file() { return file_; }

 private:
  std::string bytes_;
  MemorySource source_;
  LineReader file_;
};

// Binds file to the named file for reading, where a failure ends the run.
void OpenRead(LineReader& file, FileStream& stream, const TextLine& name);

// The error code with which action ends the run, or 0 when it returns.
int FailureCode(const std::function<void()>& action);

// The head of a page, up to and including its "<PRE>" line, for a title and
// the generated colour rules, as the golden page of an empty help file
// shows it; and the foot.
std::string GoldenHead(const std::string& title, const std::string& rules = "");
std::string GoldenFoot();

#endif  // VELLOMAR_TESTS_TEST_SUPPORT_H_
