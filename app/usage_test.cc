#include "app/usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string HelpIn(Language language) {
  PageCapture capture;
  PrintHelp(capture.file(), language);
  return capture.Finish();
}

// Both languages give the same screen: as many lines, each non-empty one
// but the banner filled to the same width, the option names in the same
// column. Russian is one code page 866 byte a character, English ASCII.
TEST(UsageTest, BothLanguagesHaveTheSameLayout) {
  const std::vector<std::string> russian = LinesOf(HelpIn(Language::kRussian));
  const std::vector<std::string> english = LinesOf(HelpIn(Language::kEnglish));
  ASSERT_EQ(russian.size(), english.size());
  ASSERT_GT(russian.size(), 30u);
  for (size_t i = 2; i < russian.size(); ++i) {
    EXPECT_EQ(russian[i].size(), english[i].size()) << english[i];
    if (!english[i].empty()) {
      EXPECT_EQ(english[i].size(), 74u) << english[i];
    }
    const bool optionLine = russian[i].rfind("  -", 0) == 0;
    if (optionLine) {
      EXPECT_EQ(russian[i].substr(0, 22), english[i].substr(0, 22));
    }
  }
  EXPECT_NE(russian, english);
}

TEST(UsageTest, HelpNamesTheLanguageInForce) {
  EXPECT_NE(HelpIn(Language::kEnglish).find("  Messages: English"),
            std::string::npos);
  EXPECT_EQ(HelpIn(Language::kEnglish).find('\x80'), std::string::npos);
}

}  // namespace
