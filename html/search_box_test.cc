/*
 * Checks that the built-in script equals its source file and that the box's markup carries the
 * right addresses. The first test reads the source tree at run time, so it needs
 * VELLOMAR_SOURCE_DIR to point there.
 */
#include "html/search_box.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(SearchBoxTest, TheProgramHoldsSearchJsByteForByte) {
  std::ifstream file(VELLOMAR_SOURCE_DIR "/html/assets/search.js",
                     std::ios::binary);
  ASSERT_TRUE(file);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string source((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  // Guards against a match between two empty or cut-off scripts.
  EXPECT_GT(source.size(), 1000u);
  EXPECT_EQ(SearchScript(), source);
}

TEST(SearchBoxTest, TheBoxFindsTheScriptsFromThePage) {
  struct Case {
    std::string root;
    std::string dataRoot;
    std::string script;
  };
  const Case cases[] = {
      {"", "data-root=\"\"", "<script src=\"search.js\" defer></script>"},
      {"../../", "data-root=\"../../\"",
       "<script src=\"../../search.js\" defer></script>"},
      // An address is escaped already; an odd one stays inside its quotes.
      {"a\"b/", "data-root=\"a&quot;b/\"",
       "<script src=\"a&quot;b/search.js\" defer></script>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    std::string box;
    AppendSearchBox(box, c.root);
    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(box.rfind("<div class=\"vellomar-search\" " + c.dataRoot, 0), 0u)
        << box;
    EXPECT_NE(box.find("<input type=\"search\""), std::string::npos);
    EXPECT_NE(box.find("<ol class=\"vellomar-search-results\""),
              std::string::npos);
    // The script tag must come last, with only the two bytes of CR LF after it.
    EXPECT_EQ(box.find(c.script), box.size() - c.script.size() - 2) << box;
  }
}

}  // namespace
