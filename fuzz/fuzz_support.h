// What the fuzz targets share: a scratch folder of their own, whole-file
// reads and writes, and the check that turns a broken property into a crash
// libFuzzer records.
#ifndef VELLOMAR_FUZZ_FUZZ_SUPPORT_H_
#define VELLOMAR_FUZZ_FUZZ_SUPPORT_H_

#include <string>
#include <string_view>

#include "text/text_line.h"

// A path in this process's scratch folder, which is made on first use and
// removed when the fuzzer exits normally. Two fuzzers never share one.
std::string ScratchPath(std::string_view name);
TextLine ScratchName(std::string_view name);

void WriteWholeFile(const std::string& path, std::string_view bytes);
std::string ReadWholeFile(const std::string& path);

// Prints what failed, with the bytes concerned made readable, and aborts,
// so that libFuzzer saves the input as a crash artifact.
[[noreturn]] void FuzzFailure(const char* file, int line, const char* what,
                              std::string_view detail);
// Prints where two texts first differ, then fails.
[[noreturn]] void FuzzMismatch(const char* file, int line, const char* what,
                               std::string_view input,
                               std::string_view expected,
                               std::string_view actual);

// A readable form of bytes: printable ASCII as it is, the rest as \xNN.
std::string Printable(std::string_view bytes, size_t limit = 400);

#define FUZZ_CHECK(condition, detail)                                      \
  do {                                                                     \
    if (!(condition)) FuzzFailure(__FILE__, __LINE__, #condition, detail); \
  } while (false)

#define FUZZ_EXPECT_EQUAL(expected, actual, input)                        \
  do {                                                                    \
    if ((expected) != (actual)) {                                         \
      FuzzMismatch(__FILE__, __LINE__, #actual, input, expected, actual); \
    }                                                                     \
  } while (false)

#endif  // VELLOMAR_FUZZ_FUZZ_SUPPORT_H_
