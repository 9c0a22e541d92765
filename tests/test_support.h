// Helpers for unit tests that write through a TextFile and read back the
// bytes it produced.
#ifndef VELLOMAR_TESTS_TEST_SUPPORT_H_
#define VELLOMAR_TESTS_TEST_SUPPORT_H_

#include <string>

#include "text/text_file.h"

// A fresh path in the test's temporary folder; the file does not exist.
std::string TempPath(const std::string& stem);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Creates file on a temporary path with a buffer of kPageBufferSize bytes;
// Finish closes it and returns everything written.
class CapturedFile {
 public:
  explicit CapturedFile(TextFile& file);
  ~CapturedFile();
  std::string Finish();

 private:
  TextFile& file_;
  std::string path_;
  char* buffer_;
};

#endif  // VELLOMAR_TESTS_TEST_SUPPORT_H_
