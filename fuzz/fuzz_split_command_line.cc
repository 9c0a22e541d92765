// SplitCommandLine over arbitrary text: the command line as Windows hands
// it over.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/model.h"
#include "text/text_line.h"

namespace {

// NUL is left out, so a NUL byte inside a value passes the check below; the cast keeps bytes from
// 128 up from comparing as negative where char is signed.
bool IsSeparator(char c) {
  unsigned char code = static_cast<unsigned char>(c);
  return code >= 1 && code <= 32;
}

// The brackets keep the bounds between values: "a" and "b" give "[a][b]", which differs from
// "[ab]" for the single value "ab".
std::string Joined(const std::vector<std::string>& values) {
  std::string joined;
  for (const std::string& value : values) joined += "[" + value + "]";
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const Arguments arguments = SplitCommandLine(text);

  const bool quoted = text.find('"') != std::string_view::npos;
  std::vector<std::string> values;
  for (const TextLine& line : arguments.values) {
    std::string_view value = View(line);
    FUZZ_CHECK(!value.empty(), text);
    FUZZ_CHECK(value.size() <= static_cast<size_t>(kTextLineCapacity), text);
    // Quotes are always dropped, and only a quoted part keeps separators.
    FUZZ_CHECK(value.find('"') == std::string_view::npos, value);
    // One quote anywhere in the text switches this check off for all its values; the comparison
    // with the model still covers them.
    if (!quoted) {
      for (char c : value) FUZZ_CHECK(!IsSeparator(c), value);
    }
    values.emplace_back(value);
  }
  // The option's value, whole, joined at the end.
  if (!arguments.mainHelp.empty()) values.push_back("=" + arguments.mainHelp);
  // Options follow the values as entries that begin with "=", in a fixed order: main help, missing
  // value, UTF-8, layout, width. The order matters because both sides are compared as one string.
  if (arguments.valueMissing) values.push_back("=?");
  if (arguments.utf8Page) values.push_back("=utf-8");
  if (arguments.layout.layoutGiven) {
    values.push_back(arguments.layout.layout == PageLayout::kFar
                         ? "=layout:far"
                         : "=layout:lines");
  }
  if (arguments.layout.width > 0) {
    values.push_back("=width:" + std::to_string(arguments.layout.width));
  }
  FUZZ_EXPECT_EQUAL(Joined(model::SplitCommandLine(text)), Joined(values),
                    text);
  return 0;
}
