/*
 * Runs AppendLowerCase over a table of texts in both encodings, with letters that must change
 * beside bytes that must stay.
 */
#include "text/letter_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The "=" stands for text already in out: a call that replaced it instead of appending would lose
// its first byte to substr and fail the comparison.
std::string Small(std::string_view text, TextEncoding encoding) {
  std::string out = "=";
  AppendLowerCase(text, encoding, &out);
  return out.substr(1);
}

TEST(AppendLowerCaseTest, CapitalsOfBothEncodings) {
  struct Case {
    const char* what;
    std::string text;
    TextEncoding encoding;
    std::string small;
  };
  // In the last case D0 has no second byte to choose a letter by, so it stays.
  const std::vector<Case> cases = {
      {"Latin", "CodePages Index_1", TextEncoding::kCp866, "codepages index_1"},
      // А П Р Я а п р я Ё ё Є Ў
      {"code page 866 Cyrillic",
       "\x80\x8F\x90\x9F\xA0\xAF\xE0\xEF\xF0\xF1\xF2\xF6", TextEncoding::kCp866,
       "\xA0\xAF\xE0\xEF\xA0\xAF\xE0\xEF\xF1\xF1\xF3\xF7"},
      {"code page 866 pseudo-graphics stay", "\xB0\xC4\xDB\xF8",
       TextEncoding::kCp866, "\xB0\xC4\xDB\xF8"},
      {"UTF-8 Cyrillic", "Ёжик В Тумане Ѐ Џ", TextEncoding::kUtf8,
       "ёжик в тумане ѐ џ"},
      {"UTF-8 lower case and others stay", "ёя ÄÖ € ΑΩ", TextEncoding::kUtf8,
       "ёя ÄÖ € ΑΩ"},
      {"a lead byte at the end", "A\xD0", TextEncoding::kUtf8, "a\xD0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Small(c.text, c.encoding), c.small);
  }
}

}  // namespace
