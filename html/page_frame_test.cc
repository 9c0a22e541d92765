/*
 * Checks the page's head and foot byte for byte against the golden texts. The tests of colour
 * rules build a head from pairs with Head and pass it to Rules, which cuts out the generated lines
 * and compares what remains with the golden head, so a change to the fixed text fails them too.
 * The title tests call WriteHtmlHeader themselves, since they vary the title and the encoding. The
 * palette lookup and the foot are tested on their own.
 */
#include "html/page_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/test_support.h"

namespace {

const std::string kTitle = "old.dir/A&B \"x\"";
const std::string kTitleOnPage = "old.dir/A&amp;B &quot;x&quot;";
// These two bracket the generated rules and must stay the last fixed rule and the first line after
// the rules; a fixed rule added between them would be taken for a generated one.
const std::string kRulesAfter = "body { background-color: #FFFFFF}\r\n";
const std::string kRulesBefore = "-->\r\n";

// Pairs as (background value, foreground value).
std::string Head(const std::vector<std::pair<int, int>>& pairs) {
  ColorPairTable table = {};
  for (auto [background, foreground] : pairs) {
    // The table is indexed foreground first, the reverse of the pair: {7, 0} sets flags[0][7] and
    // comes out as class ".c70".
    table.flags[foreground][background] = true;
  }
  PageCapture page;
  WriteHtmlHeader(page.file(), TextLine(kTitle), table, TextEncoding::kCp866);
  return page.Finish();
}

// The generated rules; the rest of the head must be the golden head.
std::string Rules(const std::string& head) {
  size_t start = head.find(kRulesAfter);
  EXPECT_NE(start, std::string::npos);
  start += kRulesAfter.size();
  size_t end = head.find(kRulesBefore, start);
  EXPECT_NE(end, std::string::npos);
  // With no pairs flagged, start equals end: the rest is then the whole head and the returned
  // rules are empty.
  std::string rest = head.substr(0, start) + head.substr(end);
  EXPECT_EQ(rest, GoldenHead(kTitleOnPage));
  return head.substr(start, end - start);
}

TEST(WriteHtmlHeaderTest, ClearTableGivesTheFixedHead) {
  EXPECT_EQ(Head({}), GoldenHead(kTitleOnPage));
}

// The title is the command line's, outside input: a file name can hold
// markup, which must stay text, in either encoding of the page.
TEST(WriteHtmlHeaderTest, TheTitleIsEscaped) {
  struct Case {
    const char* what;
    std::string title;
    TextEncoding encoding;
    std::string onPage;
  };
  // A title holds no references, so "&" is escaped here although the help text keeps it. In the
  // UTF-8 case the bytes 91 and AF become two bytes each, while "<" and ">" still become
  // references.
  const Case cases[] = {
      {"a script", "x</TITLE><script>alert(1)</script>.hlf",
       TextEncoding::kCp866,
       "x&lt;/TITLE&gt;&lt;script&gt;alert(1)&lt;/script&gt;.hlf"},
      {"an ampersand and quotes", "a&b\"c\".hlf", TextEncoding::kCp866,
       "a&amp;b&quot;c&quot;.hlf"},
      {"a reference stays text", "&lt;.hlf", TextEncoding::kCp866,
       "&amp;lt;.hlf"},
      {"apostrophe and path unchanged", "dir/it's.hlf", TextEncoding::kCp866,
       "dir/it's.hlf"},
      {"UTF-8 beside markup", "\x91<\xAF>.hlf", TextEncoding::kUtf8,
       "\xD0\xA1&lt;\xD0\xBF&gt;.hlf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageCapture page;
    WriteHtmlHeader(page.file(), Line(c.title), ColorPairTable{}, c.encoding);
    const std::string head = page.Finish();
    const std::string line = "<TITLE>" + c.onPage + "</TITLE>\r\n";
    EXPECT_NE(head.find(line), std::string::npos) << head.substr(0, 300);
    // The fixed head has no script element, so a match could only come from the title.
    EXPECT_EQ(head.find("<script"), std::string::npos);
  }
}

// A UTF-8 page differs from a code page 866 one in its character set and in
// its title, which is written in UTF-8.
TEST(WriteHtmlHeaderTest, AUtf8PageNamesItsCharsetAndConvertsItsTitle) {
  const std::string cp866Title = "\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf";
  std::string heads[2];
  for (TextEncoding encoding : {TextEncoding::kCp866, TextEncoding::kUtf8}) {
    PageCapture page;
    WriteHtmlHeader(page.file(), Line(cp866Title), ColorPairTable{}, encoding);
    // The comparison serves as the index: 0 for code page 866, 1 for UTF-8.
    heads[encoding == TextEncoding::kUtf8] = page.Finish();
  }
  EXPECT_EQ(heads[0], GoldenHead(cp866Title));
  std::string expected = GoldenHead("Справка.hlf");
  const std::string charset = "charset=cp866>";
  expected.replace(expected.find(charset), charset.size(), "charset=utf-8>");
  EXPECT_EQ(heads[1], expected);
}

TEST(WriteHtmlHeaderTest, ColourRules) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pairs;
    std::string rules;
  };
  // The order of the pairs does not matter: backgrounds come first, then foregrounds, each by
  // rising digit, so {1, 15} before {1, 14} still gives ".c1E, .c1F".
  const std::vector<Case> cases = {
      {"three pairs",
       {{7, 0}, {1, 15}, {1, 14}},
       ".c1E, .c1F { background-color: #000099}\r\n"
       ".c70 { background-color: #CCCCCC}\r\n"
       ".c70 { color: #000000}\r\n"
       ".c1E { color: #FFFF00}\r\n"
       ".c1F { color: #FFFFFF}\r\n"},
      {"one pair",
       {{10, 3}},
       ".cA3 { background-color: #00FF00}\r\n"
       ".cA3 { color: #009999}\r\n"},
      {"equal digits",
       {{7, 7}},
       ".c77 { background-color: #CCCCCC}\r\n"
       ".c77 { color: #CCCCCC}\r\n"},
      {"one foreground on two backgrounds",
       {{15, 2}, {0, 2}},
       ".c02 { background-color: #000000}\r\n"
       ".cF2 { background-color: #FFFFFF}\r\n"
       ".c02, .cF2 { color: #009900}\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Rules(Head(c.pairs)), c.rules);
  }
}

TEST(WriteHtmlHeaderTest, AllPairsGiveSixteenLinesEach) {
  std::vector<std::pair<int, int>> all;
  for (int b = 0; b < 16; ++b) {
    for (int f = 0; f < 16; ++f) all.push_back({b, f});
  }
  std::string rules = Rules(Head(all));
  std::vector<std::string> lines;
  for (size_t at = 0; at < rules.size();) {
    size_t end = rules.find("\r\n", at);
    // Stopping here matters: npos + 2 wraps round to 1, and the loop would never end.
    ASSERT_NE(end, std::string::npos);
    lines.push_back(rules.substr(at, end - at));
    at = end + 2;
  }
  // Sixteen backgrounds, then sixteen foregrounds; the indexing below relies on this count.
  ASSERT_EQ(lines.size(), 32u);
  const std::string digits = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    std::string background;
    std::string foreground;
    for (int j = 0; j < 16; ++j) {
      if (j > 0) {
        background += ", ";
        foreground += ", ";
      }
      background += std::string(".c") + digits[i] + digits[j];
      foreground += std::string(".c") + digits[j] + digits[i];
    }
    background += std::string(" { background-color: ") + kColorPalette[i] + "}";
    foreground += std::string(" { color: ") + kColorPalette[i] + "}";
    EXPECT_EQ(lines[i], background);
    EXPECT_EQ(lines[16 + i], foreground);
    // Sixteen selectors of 4 characters and fifteen separators of 2 make 94; the property text
    // adds 21 or 10, the colour 7 and the brace 1, giving 123 or 112.
    EXPECT_EQ(lines[i].size(), 123u);
    EXPECT_EQ(lines[16 + i].size(), 112u);
  }
  // One line spelled out in full, because the expected lines above take their colours from the
  // same palette as the code under test.
  EXPECT_EQ(lines[1],
            ".c10, .c11, .c12, .c13, .c14, .c15, .c16, .c17, .c18, .c19, "
            ".c1A, .c1B, .c1C, .c1D, .c1E, .c1F { background-color: #000099}");
}

TEST(ColorValueTest, Table) {
  struct Case {
    char digit;
    const char* value;
  };
  const std::vector<Case> cases = {
      {'0', "#000000"},
      {'1', "#000099"},
      {'2', "#009900"},
      {'3', "#009999"},
      {'4', "#990000"},
      {'5', "#990099"},
      {'6', "#666600"},
      {'7', "#CCCCCC"},
      {'8', "#999999"},
      {'9', "#0000FF"},
      {'A', "#00FF00"},
      {'B', "#00FFFF"},
      {'C', "#FF0000"},
      {'D', "#FF00FF"},
      {'E', "#FFFF00"},
      {'F', "#FFFFFF"},
      // Only upper-case letters are palette digits.
      {'a', "#000000"},
      {'f', "#000000"},
      {'G', "#000000"},
      {'\0', "#000000"},
      {'\xFF', "#000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.digit));
    EXPECT_EQ(std::string(View(ColorValue(c.digit))), c.value);
  }
}

TEST(WriteHtmlFooterTest, ContinuesTheOpenLine) {
  PageCapture page;
  // The text is left without a line end, so a foot that began with one would fail the comparison.
  Write(page.file(), "End.");
  WriteHtmlFooter(page.file());
  EXPECT_EQ(page.Finish(), "End." + GoldenFoot());
}

}  // namespace
