#include "convert/line_markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/shared.h"
#include "tests/test_support.h"

namespace {

// Converts one line with the given marker and returns the bytes written.
std::string Convert(char marker, const std::string& input) {
  colorMarker = marker;
  CapturedFile page(htmFile);
  TextLine line(input);
  ConvertLine(line);
  std::string written = page.Finish();
  colorMarker = '\0';
  return written;
}

std::string Link(const std::string& href, const std::string& text) {
  return "<a class=\"link1\" href=\"" + href + "\">" + text + "</a>";
}

const std::string kCenter = "<span class=\"center1\">";
const std::string kHigh = "<span class=\"high1\">";
const std::string kEnd = "</span>";

struct LineCase {
  char marker;
  std::string input;
  std::string expected;
};

void RunLineCases(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE("marker '" + std::string(1, c.marker) + "' line \"" +
                 c.input + "\"");
    EXPECT_EQ(Convert(c.marker, c.input), c.expected);
  }
}

TEST(ConvertLineTest, EscapingAndCentring) {
  RunLineCases({
      {'\\', "", ""},
      {'\\', "^", kCenter + kEnd},
      // Only the first character is the mark.
      {'\\', "^^x", kCenter + "^x" + kEnd},
      {'\\', " ^x", " ^x"},
      {'\\', "a < b & \"c\"", "a &lt; b & &quot;c&quot;"},
      {'\\', "<>\"&amp;", "&lt;&gt;&quot;&amp;"},
      {'\\', "Use ~~ and ## and @@ and \\\\ here",
       "Use ~ and # and @ and \\ here"},
      {'\\', "#bold# normal #open",
       kHigh + "bold" + kEnd + " normal " + kHigh + "open"},
      {'\\',
       "^#Note:# see ~Colours~@ColourTopic@, \\1Fwhite on blue\\- and a < b.",
       kCenter + kHigh + "Note:" + kEnd + " see " +
           Link("#ColourTopic", "Colours") +
           ", <span class=c1F>white on blue</span> and a &lt; b." + kEnd},
      // A centred line whose highlight stays open still closes its centring.
      {'\\', "^#x", kCenter + kHigh + "x" + kEnd},
  });
}

TEST(ConvertLineTest, Hyperlinks) {
  RunLineCases({
      {'\\', "~Read me~@file:readme.txt@ or ~Go~@Some Topic@",
       Link("file:readme.txt", "Read me") + " or " + Link("#Some Topic", "Go")},
      {'\\', "~a~@ftp:/x@", Link("ftp:/x", "a")},
      {'\\', "~a~@http://x.org/@", Link("http://x.org/", "a")},
      {'\\', "~a~@mailto:me@@x.org@", Link("mailto:me@x.org", "a")},
      {'\\', "~a~@news:comp@", Link("news:comp", "a")},
      {'\\', "~a~@telnet:host@", Link("telnet:host", "a")},
      // The prefixes compare exactly, on five characters.
      {'\\', "~a~@HTTP:x@", Link("#HTTP:x", "a")},
      {'\\', "~a~@ftp:x@", Link("#ftp:x", "a")},
      {'\\', "~a~@file@", Link("#file", "a")},
      {'\\', "~a~@file:@", Link("file:", "a")},
      {'\\', "~a##b~~c~@T@@x@ tail", Link("#T@x", "a#b~c") + " tail"},
      // The character after the closing tilde is passed over unlooked.
      {'\\', "~t~ x@y@", Link("#x", "t") + "y@"},
      {'\\', "~x~@@", Link("#", "x")},
      {'\\', "~\\1Fred~@t@", Link("#t", "\\1Fred")},
      {'\\', "~#a#~@t@", Link("#t", "#a#")},
      {'\\', "~a~@t<u@", Link("#t&lt;u", "a")},
      {'\\', "~a\"b~@t>u@", Link("#t&gt;u", "a&quot;b")},
  });
}

TEST(ConvertLineTest, IncompleteLinksKeepTheirText) {
  RunLineCases({
      {'\\', "~", "~"},
      {'\\', "~abc", "~abc"},
      // The closing tilde is the last character: no room for its "@".
      {'\\', "a~b~", "a~b~"},
      {'\\', "~a~@b", "~a~@b"},
      // The rest of the line is scanned as usual after the "~".
      {'\\', "~a #b# \\1Fc", "~a " + kHigh + "b" + kEnd +
                                  " <span class=c1F>c"},
      {'\\', "~a~@b@@", "~a~@b@"},
  });
}

TEST(ConvertLineTest, ColourCodes) {
  RunLineCases({
      {'\\', "\\1Fx\\2Ey\\-z",
       "<span class=c1F>x</span><span class=c2E>y</span>z"},
      // Digits keep their case; the open span stays open.
      {'\\', "\\a0low", "<span class=ca0>low"},
      {'\\', "\\1f", "<span class=c1f>"},
      {'\\', "\\1F2", "<span class=c1F>2"},
      {'\\', "x\\-y", "xy"},
      {'\\', "\\1Fa\\-\\-b", "<span class=c1F>a</span>b"},
      {'\\', "\\G1 \\1", "\\G1 \\1"},
      {'\\', "\\1G", "\\1G"},
      {'\\', "\\\\1F", "\\1F"},
      {'#', "#1F", kHigh + "1F"},
      {'~', "x~1F", "x~1F"},
      // The scan reads the escaped line: the ";" of "&lt;" meets "1F".
      {';', "<1F", "&lt<span class=c1F>"},
      {'\0', "\\1F", "\\1F"},
      {'\0', std::string("\0" "1F", 3), std::string("\0" "1F", 3)},
      {'\0', "\\1Fx\\-y", "\\1Fx\\-y"},
      {'@', "@@1F@1F", "@1F<span class=c1F>"},
  });
}

TEST(ConvertLineTest, LinesAtTheLengthLimit) {
  const std::string a249(249, 'a');
  std::string lt100(100, '<');
  std::string escaped;
  for (int i = 0; i < 63; ++i) escaped += "&lt;";
  escaped += "&lt";
  RunLineCases({
      {'\\', std::string(253, 'a') + "~~", std::string(253, 'a') + "~"},
      {'\\', std::string(254, 'a') + "#", std::string(254, 'a') + kHigh},
      {'\\', lt100, escaped},
      // Escaping cuts inside a reference and drops what followed.
      {'\\', std::string(253, 'a') + "<x", std::string(253, 'a') + "&l"},
      {'\\', std::string(252, 'a') + "\\1F",
       std::string(252, 'a') + "<span class=c1F>"},
      // The last digit would stand past the look-ahead space.
      {'\\', std::string(253, 'a') + "\\1", std::string(253, 'a') + "\\1"},
      {'\\', std::string(254, 'a') + "\\", std::string(254, 'a') + "\\"},
      {'\\', a249 + "~b~@c@", a249 + Link("#c", "b")},
      {'\\', std::string(250, 'a') + "~b~@c", std::string(250, 'a') + "~b~@c"},
      {'\\', std::string(251, 'a') + "~b~@", std::string(251, 'a') + "~b~@"},
  });
}

TEST(ConvertLineTest, CentredFlagFollowsEachNonEmptyLine) {
  lineCentered = true;
  EXPECT_EQ(Convert('\\', ""), "");
  EXPECT_TRUE(lineCentered);
  EXPECT_EQ(Convert('\\', "x"), "x");
  EXPECT_FALSE(lineCentered);
  EXPECT_EQ(Convert('\\', ""), "");
  EXPECT_FALSE(lineCentered);
  EXPECT_EQ(Convert('\\', "^"), kCenter + kEnd);
  EXPECT_TRUE(lineCentered);
}

TEST(ReplaceAllTest, Table) {
  struct Case {
    std::string line;
    std::string find;
    std::string replacement;
    std::string expected;
  };
  std::string escaped;
  for (int i = 0; i < 63; ++i) escaped += "&lt;";
  escaped += "&lt";
  const std::vector<Case> cases = {
      {"a#b##c", "#", "", "abc"},
      {"<<", "<", "&lt;", "&lt;&lt;"},
      {"abc", "", "x", "abc"},
      {"abc", "z", "y", "abc"},
      {"", "#", "", ""},
      {"abab", "ab", "c", "cc"},
      {std::string(100, '<'), "<", "&lt;", escaped},
      {std::string(254, 'a') + "<", "<", "&lt;", std::string(254, 'a') + "&"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.line + "\" / \"" + c.find + "\"");
    TextLine line(c.line);
    ReplaceAll(line, TextLine(c.find), TextLine(c.replacement));
    EXPECT_EQ(std::string(View(line)), c.expected);
  }
}

TEST(IsDoubledSpecialTest, Table) {
  struct Case {
    char c1;
    char c2;
    bool expected;
  };
  const std::vector<Case> cases = {
      {'~', '~', true},   {'#', '#', true},  {'@', '@', true},
      {'\\', '\\', true}, {'^', '^', false}, {'-', '-', false},
      {'a', 'a', false},  {'~', '#', false}, {'#', '~', false},
      {'\0', '\0', false}, {'~', '\0', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((std::string{c.c1, c.c2}));
    EXPECT_EQ(IsDoubledSpecial(c.c1, c.c2), c.expected);
  }
}

}  // namespace
