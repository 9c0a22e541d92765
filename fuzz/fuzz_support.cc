#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

std::string ReadSourceFile(const std::string& path) {
  const std::string full = std::string(VELLOMAR_SOURCE_DIR) + "/" + path;
  std::ifstream in(full, std::ios::binary);
  if (!in) FuzzFailure(__FILE__, __LINE__, "source file read", full);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

void FuzzRunFailure(const RunFailure& failure) {
  char line[kFailureLineCapacity];
  int n = FormatFailureLine(failure, "", line);
  FuzzFailure(__FILE__, __LINE__, "no run ends by the failure rule",
              std::string_view(line, static_cast<size_t>(n)));
}

std::string Printable(std::string_view bytes, size_t limit) {
  std::string text;
  size_t shown = bytes.size() < limit ? bytes.size() : limit;
  for (size_t i = 0; i < shown; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  if (shown < bytes.size()) {
    text += "... (" + std::to_string(bytes.size()) + " bytes)";
  }
  return text;
}

void FuzzFailure(const char* file, int line, const char* what,
                 std::string_view detail) {
  std::fprintf(stderr, "\n%s:%d: property broken: %s\n  %s\n", file, line, what,
               Printable(detail).c_str());
  std::fflush(stderr);
  std::abort();
}

void FuzzMismatch(const char* file, int line, const char* what,
                  std::string_view input, std::string_view expected,
                  std::string_view actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() &&
         expected[at] == actual[at]) {
    ++at;
  }
  size_t from = at < 80 ? 0 : at - 80;
  std::fprintf(stderr,
               "\n%s:%d: %s differs from the model at byte %zu\n"
               "  input:    %s\n"
               "  expected: ...%s\n"
               "  actual:   ...%s\n"
               "  (expected %zu bytes, got %zu)\n",
               file, line, what, at, Printable(input).c_str(),
               Printable(expected.substr(from), 240).c_str(),
               Printable(actual.substr(from), 240).c_str(), expected.size(),
               actual.size());
  std::fflush(stderr);
  std::abort();
}
