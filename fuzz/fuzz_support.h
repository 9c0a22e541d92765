// What the fuzz targets share: the fixed parts of a page as the golden files
// hold them, and the checks that turn a broken property into a crash
// libFuzzer records.
#ifndef VELLOMAR_FUZZ_FUZZ_SUPPORT_H_
#define VELLOMAR_FUZZ_FUZZ_SUPPORT_H_

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/help_facts.h"
#include "text/failure.h"

// A file of the source tree, whole.
std::string ReadSourceFile(const std::string& path);

// The inputs' fields: the bytes between NUL bytes, in order.
std::vector<std::string_view> SplitAtNul(std::string_view bytes);

// The values of every attribute `attribute="..."` of html's tags.
std::set<std::string> AttributeValues(std::string_view html,
                                      std::string_view attribute);

// The first pass over a help file held in memory.
HelpFacts ScanHelpText(std::string_view help);
// The second pass alone over a help file held in memory, with the facts
// given, whatever help file they were learnt from: the page. With changed,
// the run's end for bytes other than the facts' is taken as an answer
// there (the page is whole by then); without, as any failure.
std::string WritePageText(std::string_view help, const HelpFacts& facts,
                          std::string_view title, const ConvertOptions& options,
                          bool* changed = nullptr);

// No input may end a run by the failure rule: runs action and makes such an
// end a crash, with the failure's line.
[[noreturn]] void FuzzRunFailure(const RunFailure& failure);
template <typename Action>
void WithoutFailure(Action action) {
  try {
    action();
  } catch (const RunFailure& failure) {
    FuzzRunFailure(failure);
  }
}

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
