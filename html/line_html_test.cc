#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "convert/line_markup.h"
#include "html/html_page.h"
#include "tests/test_support.h"

namespace {

// Converts one line with the given marker and returns the bytes written.
std::string Convert(char marker, const std::string& input,
                    bool* centered = nullptr,
                    ScanWidth width = BestScanWidth()) {
  PageCapture page;
  LineRules rules = RulesWithMarker(marker);
  rules.scanWidth = width;
  LineState state;
  if (centered != nullptr) state.centered = *centered;
  auto parse = std::make_unique<LineParse>();
  WriteLineHtml(page.file(), ParseLine(rules, state, input, *parse),
                LineHtml());
  if (centered != nullptr) *centered = state.centered;
  return page.Finish();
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
    SCOPED_TRACE("marker '" + std::string(1, c.marker) + "' line \"" + c.input +
                 "\"");
    EXPECT_EQ(Convert(c.marker, c.input), c.expected);
  }
}

TEST(LineHtmlTest, EscapingAndCentring) {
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
       kHigh + "bold" + kEnd + " normal " + kHigh + "open" + kEnd},
      {'\\',
       "^#Note:# see ~Colours~@ColourTopic@, \\1Fwhite on blue\\- and a < b.",
       kCenter + kHigh + "Note:" + kEnd + " see " +
           Link("#ColourTopic", "Colours") +
           ", <span class=c1F>white on blue</span> and a &lt; b." + kEnd},
      // A highlight left open closes at the end of its line, before the
      // centring.
      {'\\', "^#x", kCenter + kHigh + "x" + kEnd + kEnd},
  });
}

TEST(LineHtmlTest, Hyperlinks) {
  RunLineCases({
      {'\\', "~Read me~@file:readme.txt@ or ~Go~@Some Topic@",
       Link("file:readme.txt", "Read me") + " or " + Link("#Some Topic", "Go")},
      {'\\', "~a~@ftp:/x@", Link("ftp:/x", "a")},
      {'\\', "~a~@http://x.org/@", Link("http://x.org/", "a")},
      {'\\', "~a~@mailto:me@@x.org@", Link("mailto:me@x.org", "a")},
      {'\\', "~a~@news:comp@", Link("news:comp", "a")},
      {'\\', "~a~@telnet:host@", Link("telnet:host", "a")},
      {'\\', "~a~@https://example.org@", Link("https://example.org", "a")},
      // The five-character rule: "httpsx" is an outside address too.
      {'\\', "~a~@httpsx@", Link("httpsx", "a")},
      {'\\', "~a~@HTTPS://x@", Link("#HTTPS://x", "a")},
      {'\\', "~a~@http@", Link("#http", "a")},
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

TEST(LineHtmlTest, IncompleteLinksKeepTheirText) {
  RunLineCases({
      {'\\', "~", "~"},
      {'\\', "~abc", "~abc"},
      // The closing tilde is the last character: no room for its "@".
      {'\\', "a~b~", "a~b~"},
      {'\\', "~a~@b", "~a~@b"},
      // The rest of the line is scanned as usual after the "~".
      {'\\', "~a #b# \\1Fc",
       "~a " + kHigh + "b" + kEnd + " <span class=c1F>c" + kEnd},
      {'\\', "~a~@b@@", "~a~@b@"},
  });
}

TEST(LineHtmlTest, ColourCodes) {
  RunLineCases({
      {'\\', "\\1Fx\\2Ey\\-z",
       "<span class=c1F>x</span><span class=c2E>y</span>z"},
      // Digits keep their case; a span left open closes at the line's end.
      {'\\', "\\a0low", "<span class=ca0>low</span>"},
      {'\\', "\\1f", "<span class=c1f></span>"},
      {'\\', "\\1F2", "<span class=c1F>2</span>"},
      {'\\', "x\\-y", "xy"},
      {'\\', "\\1Fa\\-\\-b", "<span class=c1F>a</span>b"},
      {'\\', "\\G1 \\1", "\\G1 \\1"},
      {'\\', "\\1G", "\\1G"},
      {'\\', "\\\\1F", "\\1F"},
      {'#', "#1F", kHigh + "1F" + kEnd},
      {'~', "x~1F", "x~1F"},
      // The scan reads the escaped line: the ";" of "&lt;" meets "1F".
      {';', "<1F", "&lt<span class=c1F></span>"},
      {'\0', "\\1F", "\\1F"},
      // NUL has no glyph: it is dropped.
      {'\0',
       std::string("\0"
                   "1F",
                   3),
       "1F"},
      {'\0', "\\1Fx\\-y", "\\1Fx\\-y"},
      {'@', "@@1F@1F", "@1F<span class=c1F></span>"},
  });
}

std::string Style(const std::string& properties) {
  return "<span style=\"" + properties + "\">";
}

// True colours as FAR 3 reads them: a console colour index is one of the
// page's sixteen colours or of xterm's cube and greys; the console's
// default colour is no property, and with both parts the default, no
// colour at all.
TEST(LineHtmlTest, TrueColours) {
  RunLineCases({
      {'\\', "\\(T0:TFFFF00)a",
       Style("color:#000000;background-color:#FFFF00") + "a" + kEnd},
      {'\\', "\\(TFF00FF00)a", Style("color:#00FF00") + "a" + kEnd},
      {'\\', "\\(C:1)a",
       Style("color:#FF0000;background-color:#000099") + "a" + kEnd},
      {'\\', "\\(10:E7)a",
       Style("color:#000000;background-color:#FFFFFF") + "a" + kEnd},
      {'\\', "\\(11:D6)a",
       Style("color:#00005F;background-color:#FFAF00") + "a" + kEnd},
      {'\\', "\\(E8:FF)a",
       Style("color:#080808;background-color:#EEEEEE") + "a" + kEnd},
      {'\\', "\\(F3:1AC)a",
       Style("color:#767676;background-color:#D78700") + "a" + kEnd},
      {'\\', "\\(800000:9)a", Style("background-color:#0000FF") + "a" + kEnd},
      {'\\', "\\(TABCDEF:FF800000)a", Style("color:#ABCDEF") + "a" + kEnd},
      // FAR 3's own help: the default text on the default background ends
      // the colour, as the colour end does.
      {'\\', "\\(T0:T808080)Enter\\(800000:800000) C:\\> \\1Fx",
       Style("color:#000000;background-color:#808080") + "Enter" + kEnd +
           " C:\\&gt; <span class=c1F>x" + kEnd},
      {'\\', "\\(800000:800000)a\\(800000)b", "ab"},
  });
}

// Lines are written whole, however long, and escaping never cuts them.
TEST(LineHtmlTest, LongLinesAreWhole) {
  const std::string a249(249, 'a');
  const std::string a300(300, 'a');
  std::string lt100;
  for (int i = 0; i < 100; ++i) lt100 += "&lt;";
  std::string tenLess = std::string(240, 'x');
  std::string tenLessEscaped = tenLess;
  for (int i = 0; i < 10; ++i) {
    tenLess += "<";
    tenLessEscaped += "&lt;";
  }
  const std::string name(300, 'n');
  RunLineCases({
      {'\\', std::string(253, 'a') + "~~", std::string(253, 'a') + "~"},
      {'\\', std::string(254, 'a') + "#", std::string(254, 'a') + kHigh + kEnd},
      {'\\', std::string(100, '<'), lt100},
      {'\\', tenLess, tenLessEscaped},
      {'\\', std::string(253, 'a') + "<x", std::string(253, 'a') + "&lt;x"},
      {'\\', std::string(252, 'a') + "\\1F",
       std::string(252, 'a') + "<span class=c1F></span>"},
      // The last digit would stand past the look-ahead space.
      {'\\', std::string(253, 'a') + "\\1", std::string(253, 'a') + "\\1"},
      {'\\', a249 + "~b~@c@", a249 + Link("#c", "b")},
      {'\\', a300 + "~b~@c@", a300 + Link("#c", "b")},
      {'\\', "~" + name + "~@" + name + "@", Link("#" + name, name)},
      {'\\', std::string(250, 'a') + "~b~@c", std::string(250, 'a') + "~b~@c"},
  });
}

// However the line is made, its conversion takes time in proportion to its
// length; these lines would cost a search to the line's end from every "~"
// otherwise. Their bytes show that nothing is lost on the way.
TEST(LineHtmlTest, LinesOfManyTildesAndNoClosing) {
  std::string tildes;
  std::string tildesWritten;
  for (int i = 0; i < 30000; ++i) {
    tildes += "~a";
    tildesWritten += "~a";
  }
  std::string unclosedTarget = "~a~@";
  for (int i = 0; i < 16000; ++i) unclosedTarget += "x~y~";
  RunLineCases({
      {'\\', tildes, tildesWritten},
      {'\\', unclosedTarget, unclosedTarget},
      {'\\', std::string(65536, '~'), std::string(32768, '~')},
      // A run of "@" entered in its middle after the passed-over character.
      {'\\', "~a~@@@b@ ~c~@@@@", Link("#@b", "a") + " " + Link("#@", "c")},
      {'\\', "~a~@@@@ ~c~@@@x@", Link("#@", "a") + " " + Link("#@x", "c")},
      {'\\', "~a~@@@@@ x", "~a~@@@ x"},
      // A search that failed from outside a run does not fail one that
      // starts inside a run later.
      {'\\', "~a~xz ~b~@@@@ tail", "~a~xz " + Link("#@", "b") + " tail"},
  });
}

TEST(LineHtmlTest, CentredFlagFollowsEachNonEmptyLine) {
  bool centered = true;
  EXPECT_EQ(Convert('\\', "", &centered), "");
  EXPECT_TRUE(centered);
  EXPECT_EQ(Convert('\\', "x", &centered), "x");
  EXPECT_FALSE(centered);
  EXPECT_EQ(Convert('\\', "", &centered), "");
  EXPECT_FALSE(centered);
  EXPECT_EQ(Convert('\\', "^", &centered), kCenter + kEnd);
  EXPECT_TRUE(centered);
}

// The rules read the line as escaping leaves it, and escaping is done
// while writing: where a rule meets a reference's own characters, the page
// must be what the escaped line gives.
TEST(LineHtmlTest, RulesSeeTheEscapedLine) {
  RunLineCases({
      // After the closing tilde only the "&" of a reference is passed over.
      {'\\', "~a~<b@", Link("#lt;b", "a")},
      {'\\', "~a~\"x@", Link("#quot;x", "a")},
      {'\\', "~a~>@", Link("#gt;", "a")},
      {'\\', "~a~<", "~a~&lt;"},
      // The prefix test reads the escaped target.
      {'\\', "~a~\"http:x@", Link("#quot;http:x", "a")},
      {'\\', "~a~@<x@", Link("#&lt;x", "a")},
      // With the marker ";", the ";" that ends a reference is a marker.
      {';', ">-x", "&gtx"},
      {';', "\"1F", "&quot<span class=c1F></span>"},
      {';', "<1F>-", "&lt<span class=c1F>&gt</span>"},
      {';', "<<1F", "&lt;&lt<span class=c1F></span>"},
      {';', "<1<", "&lt;1&lt;"},
      {';', "a;1F;-", "a<span class=c1F></span>"},
      {';', "~a~@<1F@", Link("#&lt;1F", "a")},
      // A marker that escaping replaces is never met.
      {'<', "<1F", "&lt;1F"},
      {'"', "\"-", "&quot;-"},
      // Other markers never meet a reference's characters.
      {'&', "&1F<1F", "<span class=c1F>&lt;1F</span>"},
      {'t', "<-t-", "&lt;-"},
      // Doubled "#" of the help text as text.
      {'\\', "a#b##c", "a" + kHigh + "b#c" + kEnd},
      {'\\', "<<", "&lt;&lt;"},
  });
}

// The line is searched for where rules begin sixteen or thirty-two bytes at
// a time where the processor can; each width, and the whole conversion of
// the line as a help file's body line, give the same page as the plain
// search, on many random lines.
TEST(LineHtmlTest, EveryScanWidthGivesTheSameBytes) {
  std::mt19937 random(20261223);
  const std::string alphabet = "~~##@@\\\\<>\"^;-1Fe0 abc";
  const char markers[] = {'\\', ';', '#', '\0', '<', 'a'};
  for (int round = 0; round < 1500; ++round) {
    std::string line(static_cast<size_t>(random() % 180), 'x');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    // A body line: one that begins with "@" would start a topic.
    if (!line.empty() && line[0] == '@') line[0] = 'x';
    const char marker = markers[random() % sizeof markers];
    SCOPED_TRACE(::testing::Message()
                 << "marker " << marker << " line " << line);
    const std::string plain = Convert(marker, line, nullptr, ScanWidth::kPlain);
    for (ScanWidth width : {ScanWidth::kSse2, ScanWidth::kAvx2}) {
      if (!CanScan(width)) continue;
      EXPECT_EQ(Convert(marker, line, nullptr, width), plain);
    }
    // The same line as the body of a help file, read through its buffer,
    // where its links would be resolved against the file's topics and a
    // colour left in force would open the next line.
    const std::string help = std::string(".Options CtrlColorChar=") + marker +
                             "\r\n@T\r\n" + line + "\r\nEnd\r\n";
    if (marker != '\0' && line.find('~') == std::string::npos) {
      const std::string page = ConvertHelpText(help, TextLine("t"));
      const std::string body = "<span class=\"top1\"></span>\r\n\r\n";
      size_t start = page.find(body);
      ASSERT_NE(start, std::string::npos);
      start += body.size();
      if (!line.empty()) {
        EXPECT_EQ(page.substr(start, plain.size() + 2), plain + "\r\n")
            << "the whole conversion";
      }
    }
  }
}

TEST(IsDoubledSpecialTest, Table) {
  struct Case {
    char c1;
    char c2;
    bool expected;
  };
  const std::vector<Case> cases = {
      {'~', '~', true},    {'#', '#', true},   {'@', '@', true},
      {'\\', '\\', true},  {'^', '^', false},  {'-', '-', false},
      {'a', 'a', false},   {'~', '#', false},  {'#', '~', false},
      {'\0', '\0', false}, {'~', '\0', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((std::string{c.c1, c.c2}));
    EXPECT_EQ(IsDoubledSpecial(c.c1, c.c2), c.expected);
  }
}

}  // namespace
