/*
 * Checks the whole conversion from help text to page through ConvertHelpText, comparing the page's
 * bytes with expected ones. Body cuts away the head and the foot so that tables can state just the
 * text between, and Hrefs pulls out where links lead. The tables cover SUBs, markup and links;
 * other tests look at aliases and long names, or hand in options for the link check, UTF-8 pages
 * and a site, which FakeSite plays. In a table each row converts its own help text, so rows share
 * no state, and the row's name is in the trace of a failure.
 */
#include "html/html_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// What both passes make of a help file between the page's head, which ends
// with the line that opens the text, and its foot.
std::string Body(const std::string& help) {
  const std::string page = ConvertHelpText(help, TextLine("t"));
  const std::string open = "<PRE>\r\n";
  const std::string foot = GoldenFoot();
  const size_t start = page.find(open);
  EXPECT_NE(start, std::string::npos);
  // EXPECT lets the test go on, so a page without the opening line is returned whole and shows up
  // in the caller's comparison.
  if (start == std::string::npos) return page;
  const size_t from = start + open.size();
  // The lengths are unsigned: for a page too short to hold the foot, the subtractions below would
  // wrap round to huge values.
  if (page.size() < from + foot.size()) return page;
  // Checked before the foot is cut off, because the cut goes by length alone and would hide a
  // wrong one.
  EXPECT_EQ(page.substr(page.size() - foot.size()), foot);
  return page.substr(from, page.size() - from - foot.size());
}

// A help file's text ends at its final SUB, the first that nothing but SUB,
// CR and LF follow; every other SUB is a character, the arrow.
TEST(ConvertHelpTextTest, OnlyTheFinalSubEndsTheText) {
  struct Case {
    const char* what;
    std::string help;
    std::string body;
  };
  // The topic N with no title: its span closes at once, then come the title's line end and the
  // empty line where language links would stand.
  const std::string title =
      "<a name=\"N\"><span class=\"top1\"></span>\r\n\r\n";
  // The line end before a final SUB goes with it, so x is the last byte of the first body. The
  // last two rows end in a topic or alias line that the first pass must cut as well: with the SUB
  // kept, the topic t would carry it in its name, and the link to t would turn to T, its match in
  // the other letter case.
  const std::vector<Case> cases = {
      {"a SUB at the end", "@N\r\nx\r\n\x1A", title + "x"},
      {"SUB, CR LF, SUB at the end", "@N\r\nx\x1A\r\n\x1A\n\x1A\x1A",
       title + "x"},
      {"a SUB in the middle", "@N\r\n\x1B\x18\x19\x1A keys\r\nEnd",
       title + "&#8592;&#8593;&#8595;&#8594; keys\r\nEnd"},
      {"a SUB before the last text", "@N\r\nx\r\n\x1A\r\ny",
       title + "x\r\n&#8594;\r\ny"},
      {"nothing but SUBs", "\x1A\x1A", ""},
      // A header line, then the last line, written as it stands.
      {"a SUB first, then text", "\x1A\r\nx\x1Ay", "x&#8594;y"},
      // The first pass learns the last line as the text ends it too.
      {"a last topic line cut by the final SUB", "@T\n~x~@t@\n@t\x1A",
       "<a name=\"T\"><span class=\"top1\"></span>\r\n\r\n"
       "<a class=\"link1\" href=\"#t\">x</a>\r\n"
       "<a name=\"t\"><span class=\"top1\"></span>"},
      {"a last alias line cut by the final SUB", "@A\n~x~@Y@\n@Y=A\x1A\x1A\r\n",
       "<a name=\"Y\"></a><a name=\"A\"><span class=\"top1\"></span>\r\n\r\n"
       "<a class=\"link1\" href=\"#A\">x</a>\r\n"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure, since one expectation serves them all.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Body(c.help), c.body);
  }
}

// How FAR reads the markup of today's help files, rule by rule: the page
// lines between the head and the foot.
TEST(ConvertHelpTextTest, TodaysMarkupAsFarShowsIt) {
  struct Case {
    const char* what;
    std::string help;
    std::string body;
  };
  // Makes the backslash start a colour code. It is a header line, so a row that uses it puts it
  // before the first topic.
  const std::string marker = ".Options CtrlColorChar=\\\r\n";
  const std::string n = "<a name=\"N\"><span class=\"top1\"></span>\r\n\r\n";
  const std::string c1F = "<span class=c1F>";
  const std::string c2E = "<span class=c2E>";
  const std::string end = "</span>";
  const std::string high = "<span class=\"high1\">";
  const std::string center = "<span class=\"center1\">";
  // In code page 866 the box character is one byte, so this rule is 79 bytes with its blank.
  const std::string rule = " " + std::string(78, '\xC4');
  // The same rule in UTF-8 takes three bytes a character: 1 and 78 times 3 make 235. A rule's
  // length counts characters, not bytes.
  std::string rule8 = " ";
  for (int i = 0; i < 78; ++i) rule8 += "\xE2\x94\x80";
  // A colour in force is repeated on each later line with text: 1F over a, b and c gives three
  // spans, while an empty line gets none. The row of control bytes gives its length, 35, because a
  // plain C string would end at the zero byte. Tabs count columns of the source: with stops at 4,
  // two number signs and one letter of two bytes make three columns, so the tab gives one blank. A
  // size that cannot be read leaves the stop at 8, and a size of 0 gives one blank a tab.
  const std::vector<Case> cases = {
      // A colour lasts until its end or a topic line; each line closes its
      // spans and opens the colour in force again.
      {"a colour over three lines, ended by its end",
       marker + "@N\r\n\\1Fa\r\nb\r\nc\\-d\r\ne",
       n + c1F + "a" + end + "\r\n" + c1F + "b" + end + "\r\n" + c1F + "c" +
           end + "d\r\ne"},
      {"a colour carried into a centred line", marker + "@N\r\n\\1Fa\r\n^b",
       n + c1F + "a" + end + "\r\n" + center + c1F + "b" + end + end},
      {"two codes, then an end on the next line",
       marker + "@N\r\n\\1Fa\\2Eb\r\nc\\-d",
       n + c1F + "a" + end + c2E + "b" + end + "\r\n" + c2E + "c" + end + "d"},
      {"an unclosed highlight ends with its line", marker + "@N\r\n#a\r\nb",
       n + high + "a" + end + "\r\nb"},
      {"a topic line ends the colour", marker + "@N\r\n\\1Fa\r\n@M\r\nb",
       n + c1F + "a" + end + "\r\n<a name=\"M\"><span class=\"top1\"></span>" +
           "\r\n\r\nb"},
      {"an empty line keeps it", marker + "@N\r\n\\1Fa\r\n\r\nb",
       n + c1F + "a" + end + "\r\n\r\n" + c1F + "b" + end},
      {"a title's colour goes on in the body", marker + "@N\r\n$\\1FT\r\nb",
       "<a name=\"N\"><span class=\"top1\">" + c1F + "T" + end + end +
           "\r\n\r\n" + c1F + "b" + end},
      {"an end with no colour writes nothing", marker + "@N\r\nx\\-y",
       n + "xy"},
      // Control bytes as their code page 866 glyphs, NUL dropped.
      {"each control byte",
       std::string("@N\r\n\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F"
                   "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D"
                   "\x1E\x1F\x7F\x00.",
                   35),
       n + "&#9786;&#9787;&#9829;&#9830;&#9827;&#9824;&#8226;&#9688;&#9794;"
           "&#9792;&#9835;&#9788;&#9658;&#9668;&#8597;&#8252;&#182;&#167;"
           "&#9644;&#8616;&#8593;&#8595;&#8594;&#8592;&#8735;&#8596;&#9650;"
           "&#9660;&#8962;."},
      {"in UTF-8 too, and in names, link texts and targets",
       "\xEF\xBB\xBF@N\x01\r\n~a\x02~@N\x01@ \xD0\x96\x07",
       "<a name=\"N&#9786;\"><span class=\"top1\"></span>\r\n\r\n"
       "<a class=\"link1\" href=\"#N&#9786;\">a&#9787;</a> \xD0\x96&#8226;"},
      // Aliases are no topics, wherever they stand.
      {"aliases before the first topic and between two",
       "@A=B\r\n@B\r\n$T\r\nx\r\n@C=B\r\ny\r\n@D\r\nz",
       "<a name=\"A\"></a><a name=\"C\"></a>"
       "<a name=\"B\"><span class=\"top1\">T</span>\r\n\r\nx\r\ny\r\n"
       "<a name=\"D\"><span class=\"top1\"></span>\r\n\r\nz"},
      {"an alias between a topic line and its title",
       "@B\r\n@X=B\r\n$T\r\n@Y=B\r\n$U\r\nx",
       "<a name=\"X\"></a><a name=\"Y\"></a>"
       "<a name=\"B\"><span class=\"top1\">T\r\nU</span>\r\n\r\nx"},
      {"a space before the \"=\": a topic", "@A b=c\r\nx",
       "<a name=\"A b=c\"><span class=\"top1\"></span>\r\n\r\nx"},
      {"an alias line with the option counts for the marker",
       "@CtrlColorChar=%\r\n@B\r\n%1Fx",
       "<a name=\"B\"><span class=\"top1\"></span>\r\n\r\n" + c1F + "x" + end},
      // Rules across the window.
      {"a rule of the box character", "@N\r\nx\r\n@=\r\ny",
       n + "x\r\n" + rule + "\r\ny"},
      {"a rule of a character of its own, escaped", "@N\r\n@=<\r\n@=*x",
       n + " " +
           [] {
             // The rule's character is escaped each time it is written, so the row expects 78
             // references of four bytes.
             std::string lt;
             for (int i = 0; i < 78; ++i) lt += "&lt;";
             return lt;
           }() +
           "\r\n " + std::string(78, '*')},
      {"a rule in a UTF-8 file", "\xEF\xBB\xBF@N\r\n@=\r\n@=\xD0\x96\r\nx",
       n + rule8 + "\r\n " +
           [] {
             // A rule's own character may have several bytes and is repeated whole, here two bytes
             // 78 times.
             std::string zhe;
             for (int i = 0; i < 78; ++i) zhe += "\xD0\x96";
             return zhe;
           }() +
           "\r\nx"},
      {"a colour carries past a rule", marker + "@N\r\n\\1Fa\r\n@=\r\nb",
       n + c1F + "a" + end + "\r\n" + rule + "\r\n" + c1F + "b" + end},
      {"a rule in the header is a header line", "@=\r\n@N\r\nx", n + "x"},
      // far2l's anchors inside a topic, and FAR's macro lists.
      {"an anchor inside a topic", "@N\r\nx\r\n@??here \r\ny",
       n + "x\r\n<a name=\"N??here\"></a>y"},
      {"a macro list is dropped", "@N\r\nx\r\n<!Macro:Shell!>\r\ny",
       n + "x\r\ny"},
      // Block alignment, as the header declares it.
      {"CtrlStartPosChar of several characters",
       ".Options CtrlStartPosChar=^<wrap>  \r\n@N\r\na^<wrap>b ^<wrap>c",
       n + "ab ^&lt;wrap&gt;c"},
      {"CtrlStartPosChar of one character",
       ".Options CtrlStartPosChar=|\r\n@N\r\n$|T|\r\n  |x|y",
       "<a name=\"N\"><span class=\"top1\">T|</span>\r\n\r\n  x|y"},
      {"a later line without one ends it",
       ".Options CtrlStartPosChar=|\r\nCtrlStartPosChar\r\n@N\r\n|x", n + "|x"},
      // True colours, foreground first.
      {"a true colour with both parts", marker + "@N\r\n\\(T0:TFFFFFF)a\\-b",
       n + "<span style=\"color:#000000;background-color:#FFFFFF\">a" + end +
           "b"},
      {"a true colour with one part, and an index",
       marker + "@N\r\n\\(Tff8000)x\\(:9)y",
       n + "<span style=\"color:#FF8000\">x" + end +
           "<span style=\"background-color:#0000FF\">y" + end},
      {"style parts are ignored", marker + "@N\r\n\\(1:2:3:4)x",
       n + "<span style=\"color:#000099;background-color:#009900\">x" + end},
      {"malformed codes are text",
       marker + "@N\r\n\\(T0x)y \\(1:2:3:4:5)z \\(1",
       n + "\\(T0x)y \\(1:2:3:4:5)z \\(1"},
      {"both parts empty: the code goes, the colour stays",
       marker + "@N\r\n\\1Fa\\()b\\(:)c", n + c1F + "abc" + end},
      {"a true colour carries like a code", marker + "@N\r\n\\(TFF0000)a\r\nb",
       n + "<span style=\"color:#FF0000\">a" + end + "\r\n" +
           "<span style=\"color:#FF0000\">b" + end},
      // Names lose their trailing blanks.
      {"a topic name's trailing blanks", "@Tables \t\r\nx",
       "<a name=\"Tables\"><span class=\"top1\"></span>\r\n\r\nx"},
      // Tabs to the stops the header names.
      {"TabSize=4", ".Options TabSize=4\r\n@N\r\na\tb\r\n\tc",
       n + "a   b\r\n    c"},
      {"TabSize=0", ".Options TabSize=0\r\n@N\r\na\t\tb", n + "a  b"},
      {"TabSize= 4 is no size", ".Options TabSize= 4\r\n@N\r\na\tb",
       n + "a       b"},
      {"markup counts, a UTF-8 character is one column",
       "\xEF\xBB\xBF.Options TabSize=4\r\n@N\r\n#\xD0\x96#\tb",
       n + high + "\xD0\x96" + end + " b"},
      // The last line is what it is anywhere else.
      {"a rule as the last line", "@N\r\nx\r\n@=", n + "x\r\n" + rule},
      {"an anchor as the last line", "@N\r\nx\r\n@??a",
       n + "x\r\n<a name=\"N??a\"></a>"},
      {"an alias as the last line", "@N\r\nx\r\n@A=N",
       "<a name=\"A\"></a>" + n + "x\r\n"},
      {"a macro list as the last line", "@N\r\nx\r\n<!Macro:A!>", n + "x\r\n"},
      {"an alias as the last line after a title", "@N\r\n$T\r\n@A=N",
       "<a name=\"A\"></a><a name=\"N\"><span class=\"top1\">T</span>"
       "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Body(c.help), c.body);
  }
}

// The href of every link in the page's body, in order.
std::vector<std::string> Hrefs(const std::string& page) {
  // Returns what follows the class in each link's tag, attribute name included, so that a link
  // with an address and one with a title can be told apart: a link to Keys gives href="#Keys".
  std::vector<std::string> hrefs;
  const std::string start = "<a class=\"link1\" ";
  // One past the last hit is enough to go on, as the searched text cannot overlap itself.
  for (size_t at = page.find(start); at != std::string::npos;
       at = page.find(start, at + 1)) {
    // The first closing bracket is the tag's own, because one inside a target is written as a
    // reference.
    const size_t end = page.find('>', at);
    hrefs.push_back(page.substr(at + start.size(), end - at - start.size()));
  }
  return hrefs;
}

// Every internal link reaches an anchor of the page, as FAR would follow it.
TEST(ConvertHelpTextTest, LinksGoWhereFarGoes) {
  // mainHelp comes last and has a default, so rows that need no main help address leave it out.
  struct Case {
    const char* what;
    std::string help;
    std::vector<std::string> hrefs;
    std::string mainHelp = "";
  };
  const std::vector<Case> cases = {
      {"a topic's exact name",
       "@Contents\r\n~a~@Keys@\r\n@Keys\r\nx",
       {"href=\"#Keys\""}},
      {"another letter case: the topic as it is spelled",
       "@Contents\r\n~a~@codepagesmenu@ ~b~@INDEX@\r\n@CodePagesMenu\r\n"
       "@Index\r\nx",
       {"href=\"#CodePagesMenu\"", "href=\"#Index\""}},
      {"the first of several in another case",
       "@Contents\r\n~a~@KEYS@\r\n@Keys\r\n@keys\r\nx",
       {"href=\"#Keys\""}},
      {"code page 866 Cyrillic in another case",
       "@\x91\xAF\xA8\xE1\xAE\xAA\r\n~a~@\xE1\xAF\xA8\xE1\xAE\xAA@\r\nx",
       {"href=\"#\x91\xAF\xA8\xE1\xAE\xAA\""}},
      {"UTF-8 Cyrillic in another case",
       "@Ёлка Список\r\n~a~@ёлка сПИСОК@\r\nx",
       {"href=\"#Ёлка Список\""}},
      {"an alias, exactly and in another case",
       "@Contents\r\n@Editor.WordDiv=System.WordDiv\r\n"
       "~a~@Editor.WordDiv@ ~b~@editor.worddiv@\r\n@System.WordDiv\r\nx",
       {"href=\"#System.WordDiv\"", "href=\"#System.WordDiv\""}},
      {"an alias of an alias is not followed",
       "@Contents\r\n@A=B\r\n@B=C\r\n~a~@A@\r\n@C\r\nx",
       {"href=\"#Contents\""}},
      {"a missing topic goes to Contents",
       "@First\r\n~a~@Nowhere@\r\n@Contents\r\nx",
       {"href=\"#Contents\""}},
      {"Contents in another case",
       "@First\r\n~a~@Nowhere@\r\n@CONTENTS\r\nx",
       {"href=\"#CONTENTS\""}},
      {"no Contents: the first topic",
       "@First\r\n~a~@Nowhere@\r\n@Second\r\nx",
       {"href=\"#First\""}},
      {"an empty target goes to Contents",
       "@Contents\r\n~a~@@\r\nx",
       {"href=\"#Contents\""}},
      {"far2l anchors, in another topic and in this one",
       "@Contents\r\n~a~@Other??place@ ~b~@??here@ ~c~@Other??none@\r\n"
       "@??here\r\n@Other\r\n@??place\r\nx",
       {"href=\"#Other??place\"", "href=\"#Contents??here\"",
        "href=\"#Other\""}},
      {"a far2l anchor without a name",
       "@Contents\r\n~a~@??@ ~b~@Other??@\r\n@??\r\n@Other\r\nx",
       {"href=\"#Contents??\"", "href=\"#Other\""}},
      {"FAR's main help without an address",
       "@Contents\r\n~Masks~@:FileMasks@\r\nx",
       {"title=\"FileMasks\""}},
      {"FAR's main help at a relative address",
       "@Contents\r\n~Masks~@:FileMasks@\r\nx",
       {"href=\"FarEng.htm#FileMasks\""},
       "FarEng.htm"},
      {"FAR's main help at an absolute address, escaped",
       "@Contents\r\n~Masks~@:FileMasks@\r\nx",
       {"href=\"https://example.org/far?a=1&amp;b=2#FileMasks\""},
       "https://example.org/far?a=1&b=2"},
      {"another help file",
       "@Contents\r\n~x~@<FMP\\AddressBook\\>Topic@\r\nx",
       {"title=\"&lt;FMP\\AddressBook\\&gt;Topic\""}},
      {"outside addresses stay",
       "@Contents\r\n~x~@https://far.example/@\r\nx",
       {"href=\"https://far.example/\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, since a main help address left from the row before would turn a
    // titled link into one with an href.
    ConvertOptions options;
    options.mainHelp = c.mainHelp;
    EXPECT_EQ(Hrefs(ConvertHelpText(c.help, TextLine("t"), nullptr, options)),
              c.hrefs);
  }
}

// An alias's anchor stands right before its topic's, so a link from
// outside arrives too; none for an alias that is a topic's name, for one
// whose topic is missing, or for a second alias of the same name.
TEST(ConvertHelpTextTest, AliasesHaveAnchors) {
  // Old and old both get an anchor, so aliases are the same only when their letters match in case
  // too, while the target new still finds New. The alias Contents goes because a topic has that
  // name, Lost for want of its topic, and the second Old because the first one counts.
  const std::string page = ConvertHelpText(
      "@Contents\r\n@Old=New\r\n@Contents=New\r\n@Lost=Nothing\r\n"
      "@old=new\r\n@Old=Contents\r\n@New\r\nx",
      TextLine("t"));
  // Starts at the text, so that a letter x in the head cannot end the comparison early.
  const std::string body = page.substr(page.find("<PRE>"));
  // No name or tag before the body text holds an x, so the cut takes in everything up to it, and
  // an anchor too many or out of place would show.
  EXPECT_EQ(body.substr(0, body.find("x")),
            "<PRE>\r\n<a name=\"Contents\"><span class=\"top1\"></span>\r\n"
            "\r\n<a name=\"Old\"></a><a name=\"old\"></a><a name=\"New\">"
            "<span class=\"top1\"></span>\r\n\r\n");
}

// A name over 255 bytes is too long for an anchor: the topic, an alias, a
// far2l anchor and every link to them go by a short name of their own; one
// of 255 bytes keeps its own.
TEST(ConvertHelpTextTest, NamesTooLongForAnAnchorGoByShortOnes) {
  // Together with the next name this stands on both sides of the limit: 255 letters are kept, 256
  // are replaced.
  const std::string longest(255, 'L');
  const std::string over(256, 'O');
  const std::string inner(300, 'i');
  const std::string alias(256, 'A');
  // Topics count from 1: Contents, the longest name kept, then the overlong one, which makes
  // topic-3. The last topic repeats that name and goes by topic-3 too, though it is the fourth.
  // Link d names an overlong topic and an overlong inner anchor, so both halves of its target are
  // shortened.
  const std::string page = ConvertHelpText(
      "@Contents\r\n~a~@" + longest + "@ ~b~@" + over + "@ ~c~@missing@ ~d~@" +
          over + "??" + inner + "@\r\n@" + longest + "\r\nx\r\n@" + alias +
          "=" + over + "\r\n@" + over + "\r\n@??" + inner + "\r\ny\r\n@" +
          over + "\r\nz",
      TextLine("t"));
  // Pieces are searched for, not the whole page, but each carries its link text or its neighbour
  // where that matters: alias-1 must stand right before topic-3.
  for (const std::string& piece : {
           "<a class=\"link1\" href=\"#" + longest + "\">a</a>",
           std::string("<a class=\"link1\" href=\"#topic-3\">b</a>"),
           std::string("<a class=\"link1\" href=\"#Contents\">c</a>"),
           std::string("<a name=\"Contents\">"),
           "<a name=\"" + longest + "\">",
           std::string("<a name=\"alias-1\"></a><a name=\"topic-3\">"),
           // The later topic of the same name: the same anchor.
           std::string("\r\n<a name=\"topic-3\"><span class=\"top1\"></span>"
                       "\r\n\r\nz"),
       }) {
    EXPECT_NE(page.find(piece), std::string::npos) << piece;
  }
  // The link to the far2l anchor and the anchor meet.
  const size_t link = page.find("href=\"#topic-3??anchor-");
  // ASSERT stops here, since the cutting below would otherwise count from a position that does not
  // exist.
  ASSERT_NE(link, std::string::npos);
  // The seven characters of href="# come before the name. The search for the closing quote starts
  // at the number sign, which is past the opening quote.
  const std::string target =
      page.substr(link + 7, page.find('"', link + 6) - link - 7);
  // The inner anchor's short name is a fixed start and 16 more characters; the test measures them
  // without spelling them out.
  EXPECT_EQ(target.size(), std::string("topic-3??anchor-").size() + 16);
  EXPECT_NE(page.find("<a name=\"" + target + "\"></a>"), std::string::npos);
  // The three overlong names must be gone from the page altogether, from links as well as anchors.
  EXPECT_EQ(page.find(over), std::string::npos);
  EXPECT_EQ(page.find(inner), std::string::npos);
  EXPECT_EQ(page.find(alias), std::string::npos);
}

// What the link check finds, line by line.
TEST(ConvertHelpTextTest, TheCheckFindsWhatGoesWrong) {
  CheckLog check;
  ConvertOptions options;
  options.check = &check;
  ConvertHelpText(
      "@Contents\r\n"                         // 1
      "~a~@Missing@ ~b~@keys@ ~c~@:Far@\r\n"  // 2
      "~d~@<Other\\>T@ ~e~@Keys@\r\n"         // 3
      "~broken~@x\r\n"                        // 4
      "@Keys\r\n"                             // 5
      "@KEYS\r\n"                             // 6
      "@Alone\r\n"                            // 7
      "@HelpOnHelp\r\n"                       // 8
          + std::string(301, 'a') + "\r\n",   // 9
      TextLine("t"), nullptr, options);
  // Flattened to strings, so that a mismatch prints readably. Views held by the findings still
  // work after the conversion, because the log has taken over the facts that they point into.
  std::vector<std::string> found;
  for (const Finding& f : check.findings) {
    found.push_back(std::to_string(f.line) + " " +
                    std::to_string(static_cast<int>(f.kind)) + " " + f.first +
                    "|" + std::string(f.second) + "|" +
                    std::to_string(f.number));
  }
  // Takes the number from the enumeration, so that a kind added in the middle does not upset the
  // expected list.
  const auto kind = [](FindingKind k) {
    return " " + std::to_string(static_cast<int>(k)) + " ";
  };
  EXPECT_EQ(found,
            (std::vector<std::string>{
                "2" + kind(FindingKind::kMissingTarget) + "Missing|Contents|0",
                "2" + kind(FindingKind::kCaseOnlyTarget) + "keys|Keys|0",
                "2" + kind(FindingKind::kMainHelpLink) + "Far||0",
                "3" + kind(FindingKind::kOtherFileLink) + "<Other\\>T||0",
                "4" + kind(FindingKind::kIncompleteLink) + "||0",
                "6" + kind(FindingKind::kCaseTwins) + "KEYS|Keys|5",
                "6" + kind(FindingKind::kUnreachedTopic) + "KEYS||0",
                "7" + kind(FindingKind::kUnreachedTopic) + "Alone||0",
                "9" + kind(FindingKind::kLongLine) + "||301",
            }));
}

// A page made UTF-8 for the web: code page 866 text converted, control
// bytes as the characters of their glyphs, the head's character set.
TEST(ConvertHelpTextTest, AUtf8PageFromEitherEncoding) {
  // With utf8Page set, a control byte becomes the character itself, such as the arrow for a SUB,
  // where pages without it get a numeric reference. Angle brackets are still escaped.
  ConvertOptions options;
  options.utf8Page = true;
  struct Case {
    const char* what;
    std::string help;
    std::string body;
  };
  // Both rows spell the same topic, once in each encoding, and its name must come out as the same
  // UTF-8 bytes.
  const std::vector<Case> cases = {
      {"code page 866",
       "@\x91\xAF\xA8\xE1\xAE\xAA\r\n\x1A \x82\xEB\xA2\xAE\xA4 <\x01>",
       "<a name=\"Список\"><span class=\"top1\"></span>\r\n\r\n→ Вывод "
       "&lt;☺&gt;"},
      {"UTF-8", "\xEF\xBB\xBF@Список\r\n\x1A Вывод\x7F",
       "<a name=\"Список\"><span class=\"top1\"></span>\r\n\r\n→ Вывод⌂"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string page =
        ConvertHelpText(c.help, TextLine("t"), nullptr, options);
    // The browser has to be told the encoding as well, and the head that says it is cut off before
    // the comparison below.
    EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
    // 7 is the length of the opening line: five characters of the tag, then CR and LF.
    const size_t start = page.find("<PRE>\r\n") + 7;
    EXPECT_EQ(page.substr(start, page.size() - start - GoldenFoot().size()),
              c.body);
  }
}

// A site answers for the links out of the file and for the other
// languages: they come to the page as the site gives them.
class FakeSite final : public OtherFiles, public Translations {
 public:
  // Answers for two targets. For any other it returns false and leaves the address as it was, and
  // the page then shows the target as a title.
  bool Address(std::string_view target, std::string* address) override {
    // Noted before the answer is chosen, so that refused targets are on the list as well.
    asked.emplace_back(target);
    if (target == "<Plugin\\>Keys") {
      *address = "../Plugin/PluginRus.htm#Keys";
      return true;
    }
    // The colon that marks FAR's main help is still part of the target when the site is asked.
    if (target == ":FileMasks") {
      *address = "../Far/Far\xD0\xA0us.htm#FileMasks";
      return true;
    }
    return false;
  }
  void LinksFor(std::string_view topic,
                std::vector<LanguageLink>* links) override {
    // Other topics get nothing added, so the test sees one title with language links and one
    // without.
    if (topic == "Contents") {
      // The empty last part leaves the anchor to the page, which takes the topic's own name and
      // links to HelpEng.htm#Contents.
      links->push_back({"English", "HelpEng.htm", ""});
      links->push_back({"\xD0\xA0\xD1\x83\xD1\x81", "HelpR<us.htm", ""});
    }
  }
  std::vector<std::string> asked;
};

TEST(ConvertHelpTextTest, ASiteGivesOtherFilesAndLanguages) {
  // One object plays both parts, so the options point to it twice. It has to live until the
  // conversion is done and its list has been read.
  FakeSite site;
  ConvertOptions options;
  options.utf8Page = true;
  options.otherFiles = &site;
  options.translations = &site;
  const std::string page = ConvertHelpText(
      "@Contents\r\n$Title\r\n~a~@<Plugin\\>Keys@ ~b~@:FileMasks@ "
      "~c~@<Gone\\>X@\r\n@Other\r\n$Other\r\nx",
      TextLine("t"), nullptr, options);
  // The targets arrive as written, in the order of the links and once each, the refused one
  // included.
  EXPECT_EQ(site.asked, (std::vector<std::string>{"<Plugin\\>Keys",
                                                  ":FileMasks", "<Gone\\>X"}));
  const size_t start = page.find("<PRE>\r\n") + 7;
  // Contents has its language links on the line that stays empty under Other. The Cyrillic letter
  // in the address leaves as its percent-encoded bytes, D0 and A0, and the label as three numeric
  // references: both are plain ASCII, so the sink's conversion from code page 866 does not change
  // them.
  EXPECT_EQ(
      page.substr(start, page.size() - start - GoldenFoot().size()),
      "<a name=\"Contents\"><span class=\"top1\">Title</span>\r\n"
      "<a class=\"link1\" href=\"HelpEng.htm#Contents\">English</a> "
      "<a class=\"link1\" "
      "href=\"HelpR<us.htm#Contents\">&#1056;&#1091;&#1089;</a>\r\n"
      "<a class=\"link1\" href=\"../Plugin/PluginRus.htm#Keys\">a</a> "
      "<a class=\"link1\" href=\"../Far/Far%D0%A0us.htm#FileMasks\">b</a> "
      "<a class=\"link1\" title=\"&lt;Gone\\&gt;X\">c</a>\r\n"
      "<a name=\"Other\"><span class=\"top1\">Other</span>\r\n\r\nx");
}

// A link over a line end that FAR joins is one link to the check, which
// changes no byte of the page in either layout; one that FAR does not join
// stays incomplete.
TEST(ConvertHelpTextTest, TheCheckReadsALinkOverALineEndAsFarJoinsIt) {
  const std::string help =
      "@Contents\r\n"                       // 1
      "see ~a~@Gone@ and the ~host\r\n"     // 2
      "dialog~@Dialog@ then ~b~@Lost@\r\n"  // 3
      "a ~split\r\n"                        // 4
      " not joined~@Dialog@\r\n"            // 5
      "@Dialog\r\n"                         // 6
      "@Alias=Nowhere\r\n";                 // 7
  // The log is made anew inside the loop, or the second layout would find the first one's entries
  // before its own.
  for (PageLayout layout : {PageLayout::kLines, PageLayout::kFar}) {
    ConvertOptions plain;
    plain.layout = layout;
    // A copy with nothing but the log added, so a difference between the two pages can come from
    // the check alone.
    ConvertOptions checked = plain;
    CheckLog check;
    checked.check = &check;
    // The checked conversion also fills the log, so the findings read below are those of this
    // call.
    EXPECT_EQ(ConvertHelpText(help, TextLine("t"), nullptr, checked),
              ConvertHelpText(help, TextLine("t"), nullptr, plain));
    std::vector<std::string> found;
    for (const Finding& f : check.findings) {
      found.push_back(std::to_string(f.line) + " " +
                      std::to_string(static_cast<int>(f.kind)) + " " + f.first +
                      "|" + std::string(f.second));
    }
    const auto kind = [](FindingKind k) {
      return " " + std::to_string(static_cast<int>(k)) + " ";
    };
    // Dialog is reached by the joined link, so it is no unreached topic.
    EXPECT_EQ(found,
              (std::vector<std::string>{
                  "2" + kind(FindingKind::kMissingTarget) + "Gone|Contents",
                  "2" + kind(FindingKind::kSplitLink) + "|",
                  "3" + kind(FindingKind::kMissingTarget) + "Lost|Contents",
                  "4" + kind(FindingKind::kIncompleteLink) + "|",
                  "5" + kind(FindingKind::kIncompleteLink) + "|",
                  "7" + kind(FindingKind::kAliasWithoutTopic) + "Nowhere|Alias",
              }));
  }
}

// A topic that repeats a name: links and aliases go to the first, and the
// check tells of the second.
TEST(ConvertHelpTextTest, ARepeatedTopicNameIsTheFirstOne) {
  CheckLog check;
  ConvertOptions options;
  options.check = &check;
  // Counted from 1, the two T lines are 4 and 6, the numbers expected at the end. The alias stands
  // before both, so its own place does not tell which of them it means.
  const std::string page = ConvertHelpText(
      "@Contents\r\n~a~@T@\r\n@Alias=T\r\n@T\r\nfirst\r\n@T\r\nsecond",
      TextLine("t"), nullptr, options);
  // Equal positions mean that the alias's first anchor stands directly before T. They would be
  // equal too if neither text were found, which the next line rules out.
  EXPECT_EQ(page.find("<a name=\"Alias\"></a><a name=\"T\">"),
            page.find("<a name=\"Alias\">"));
  EXPECT_NE(page.find("<a name=\"Alias\">"), std::string::npos);
  // From the first topic's text on there must be no further anchor for the alias, as there would
  // be if the second T got one too.
  EXPECT_EQ(page.find("<a name=\"Alias\">", page.find("first")),
            std::string::npos);
  // One finding and no more: the second T is told as a twin and not also as a topic without links.
  // ASSERT guards the indexing below.
  ASSERT_EQ(check.findings.size(), 1u);
  // The same kind serves for an exact repeat and for names that differ in letter case.
  EXPECT_EQ(check.findings[0].kind, FindingKind::kCaseTwins);
  EXPECT_EQ(check.findings[0].line, 6);
  EXPECT_EQ(check.findings[0].number, 4);
  EXPECT_EQ(check.findings[0].first, "T");
}

}  // namespace
