/*
 * Feeds short help texts through the topic pass and compares the HTML that comes out with the
 * exact text expected. Body makes each run: it fills the facts, writes the page's head, hands the
 * lines one at a time to the converter, finishes it and cuts the known head and foot off the
 * captured page. One worked example comes first, then two tables, of topics and titles and of the
 * colour marker, whose rows share nothing, since each call of Body builds its own page and
 * converter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "convert/first_pass.h"
#include "convert/topics.h"
#include "html/html_page.h"
#include "html/page_frame.h"
#include "tests/test_support.h"

namespace {

// What a topic without title text gives when more lines follow: the span all the same, its line
// end and one empty line. Rows that end on a topic line spell the span out instead, because the
// last line gets no line end.
const std::string kEmptyTitle = "<span class=\"top1\"></span>\r\n\r\n";

// Runs the topic pass over the help file bytes, starting from the marker the
// first pass would have left and the header's options as the first pass
// learns them (no names: links are resolved against none), and returns
// what stands between head and foot; the marker the pass uses goes to
// *marker.
std::string Body(const std::string& help, char scannedMarker = '\0',
                 char* marker = nullptr) {
  // The title "t" must be the one given to HtmlPage below, or the comparison of the head fails in
  // every row.
  const std::string head = GoldenHead("t");
  const std::string foot = GoldenFoot();
  HelpText text(help);
  PageCapture page;
  HelpFacts facts;
  facts.colorMarker = scannedMarker;
  {
    // The scan reads a HelpText of its own, so text is still at its start for the pass below. Only
    // the header is taken from the result: colorMarker stays the caller's, which lets a row start
    // from a marker its help text never names.
    HelpText scanned(help);
    facts.header = ScanHelp(scanned.file()).header;
  }
  HtmlPage html(page.file(), TextLine("t"), facts, ConvertOptions());
  html.Head();
  auto topics = std::make_unique<TopicConverter>(html, facts);
  LineReader& reader = text.file();
  ReadAsHelpFile(reader, -1);
  while (!AtEnd(reader)) {
    const HelpLine line = ReadHelpLine(reader);
    // AtEnd is asked after the line was read, so it is true together with the last line, not after
    // it. For "x\r\nEnd" the converter gets false with x and true with End, and End comes out
    // without a line end.
    TakeLine(*topics, line, AtEnd(reader));
  }
  FinishTopics(*topics);
  // Taken after the whole run, because option lines of the header can replace the marker on the
  // way.
  if (marker != nullptr) *marker = topics->rules.marker;
  std::string written = page.Finish();
  EXPECT_EQ(written.substr(0, head.size()), head);
  EXPECT_GE(written.size(), head.size() + foot.size());
  EXPECT_EQ(written.substr(written.size() - foot.size()), foot);
  // The sizes are unsigned, so for a page shorter than head and foot together the length below
  // would wrap round. Such a page is returned whole, and the caller's comparison then shows what
  // was written.
  if (written.size() < head.size() + foot.size()) return written;
  return written.substr(head.size(),
                        written.size() - head.size() - foot.size());
}

// One run through the main rules: the header line gives no output but sets the marker, the title
// loses its leading space and its # signs, the empty line after it isn't doubled, and "@-"
// vanishes while the empty line behind it stays.
TEST(ConvertTopicsTest, ElevenLineExample) {
  const std::string help =
      ".Options CtrlColorChar=\\\r\n"
      "\r\n"
      "@Contents\r\n"
      "$ #First topic#\r\n"
      "\r\n"
      "This is the text.\r\n"
      "@-\r\n"
      "\r\n"
      "@Next\r\n"
      "$Second topic\r\n"
      "End.\r\n";
  char marker = '\0';
  EXPECT_EQ(Body(help, '\0', &marker),
            "<a name=\"Contents\"><span class=\"top1\">First topic</span>\r\n"
            "\r\n"
            "This is the text.\r\n"
            "\r\n"
            "<a name=\"Next\"><span class=\"top1\">Second topic</span>\r\n"
            "\r\n"
            "End.");
  EXPECT_EQ(marker, '\\');
}

// Lines before the first topic are header and give nothing, but the last line of the file is
// converted even there: of "line one" and "line #two#" only the second comes out.
TEST(ConvertTopicsTest, Table) {
  struct Case {
    const char* name;
    std::string help;
    std::string body;
  };
  // 220 characters that grow to 280 in the anchor, as each of the 20 "<" becomes the four
  // characters of its reference. A limit applied to the escaped text would show here.
  const std::string longName = std::string(200, 'n') + std::string(20, '<');
  std::string longAnchor = std::string(200, 'n');
  for (int i = 0; i < 20; ++i) longAnchor += "&lt;";
  // Title rows hang on whether a title line was already taken, not on whether it had text: "$ #"
  // followed by "$B" gives a line end before B, though the first line left nothing. A "$" line
  // counts as a title only directly after the topic line or another title; one empty line ends the
  // titles, and the next "$" is plain text. A lone "@" is skipped in the header but starts a topic
  // with an empty name in a body.
  const std::vector<Case> cases = {
      {"empty file", "", ""},
      {"no topic: the last line only", "line one\r\nline #two#\r\n",
       "line <span class=\"high1\">two</span>"},
      {"no topic, empty last line", "a\r\n\r\n", ""},
      {"untitled topic", "@Name\r\nText\r\nEnd",
       "<a name=\"Name\">" + kEmptyTitle + "Text\r\nEnd"},
      {"two title lines", "@N\r\n$A\r\n$B\r\nx\r\nEnd",
       "<a name=\"N\"><span class=\"top1\">A\r\nB</span>\r\n\r\nx\r\nEnd"},
      {"centred title", "@N\r\n$ ^#Title#\r\nEnd",
       "<a name=\"N\"><span class=\"top1\"><span class=\"center1\">Title"
       "</span></span>\r\n\r\nEnd"},
      {"title of marks only, second", "@N\r\n$A\r\n$ # ## \r\nEnd",
       "<a name=\"N\"><span class=\"top1\">A\r\n</span>\r\n\r\nEnd"},
      {"title of marks only, first", "@N\r\n$ #\r\nEnd",
       "<a name=\"N\">" + kEmptyTitle + "End"},
      {"an empty first title still counts as written", "@N\r\n$ #\r\n$B\r\nEnd",
       "<a name=\"N\"><span class=\"top1\">\r\nB</span>\r\n\r\nEnd"},
      {"every # of a title goes, doubled ones too", "@N\r\n$a#b##c\r\nEnd",
       "<a name=\"N\"><span class=\"top1\">abc</span>\r\n\r\nEnd"},
      {"spaces behind a # at the start go too", "@N\r\n$# # x y\r\nEnd",
       "<a name=\"N\"><span class=\"top1\">x y</span>\r\n\r\nEnd"},
      // A tab is expanded first: its spaces lead the title and go.
      {"a leading tab goes with the spaces", "@N\r\n$ \tT\r\nEnd",
       "<a name=\"N\"><span class=\"top1\">T</span>\r\n\r\nEnd"},
      {"title markup other than # converted", "@N\r\n$~a~@b@ \"q\"\r\nEnd",
       "<a name=\"N\"><span class=\"top1\"><a class=\"link1\" href=\"#b\">a"
       "</a> &quot;q&quot;</span>\r\n\r\nEnd"},
      {"$ line after an empty line is body", "@N\r\n\r\n$#x#\r\nEnd",
       "<a name=\"N\">" + kEmptyTitle +
           "$<span class=\"high1\">x</span>\r\nEnd"},
      {"$ line after titles and an empty line", "@N\r\n$A\r\n\r\n$B\r\nEnd",
       "<a name=\"N\"><span class=\"top1\">A</span>\r\n\r\n$B\r\nEnd"},
      {"empty lines skipped once, kept in the body",
       "@N\r\n$T\r\n\r\n\r\n\r\nx\r\n\r\n\r\ny\r\nEnd",
       "<a name=\"N\"><span class=\"top1\">T</span>\r\n\r\nx\r\n\r\n\r\ny\r\n"
       "End"},
      {"spaces are not empty", "@N\r\n$T\r\n  \r\nEnd",
       "<a name=\"N\"><span class=\"top1\">T</span>\r\n\r\n  \r\nEnd"},
      {"@+ and @- dropped, also as the last line", "@N\r\nx\r\n@+\r\ny\r\n@-",
       "<a name=\"N\">" + kEmptyTitle + "x\r\ny\r\n"},
      {"@ alone starts a topic", "@N\r\n\r\n@\r\nx\r\nEnd",
       "<a name=\"N\">" + kEmptyTitle + "<a name=\"\">" + kEmptyTitle +
           "x\r\nEnd"},
      {"header lines of one character and @+ / @-",
       "@\r\n@+\r\n@-\r\n-+\r\n@N\r\nEnd",
       "<a name=\"N\">" + kEmptyTitle + "End"},
      {"topic right after topic", "@A\r\n@B\r\nx\r\nEnd",
       "<a name=\"A\">" + kEmptyTitle + "<a name=\"B\">" + kEmptyTitle +
           "x\r\nEnd"},
      // The last line is what it would be anywhere else, with no line end.
      {"last line a topic line", "@A\r\nx\r\n@B",
       "<a name=\"A\">" + kEmptyTitle +
           "x\r\n<a name=\"B\">"
           "<span class=\"top1\"></span>"},
      {"only line a topic line", "@T\r\n",
       "<a name=\"T\"><span class=\"top1\"></span>"},
      {"last line a title line", "@A\r\n$T\r\n$#U#",
       "<a name=\"A\"><span class=\"top1\">T\r\nU</span>"},
      {"last line right after the topic line", "@A\r\nEnd.\r\n",
       "<a name=\"A\">" + kEmptyTitle + "End."},
      {"name kept raw but for < > and the double quote", "@A&B <\"x\"> \r\nEnd",
       "<a name=\"A&B &lt;&quot;x&quot;&gt;\">" + kEmptyTitle + "End"},
      {"long name is not cut by its references", "@" + longName + "\r\nEnd",
       "<a name=\"" + longAnchor + "\">" + kEmptyTitle + "End"},
      // A SUB is a character, but for the final one: the rest is nothing
      // but SUB, CR and LF.
      {"LF line ends and a SUB in the middle", "@N\n$T\nx\n\x1Ashown\n",
       "<a name=\"N\"><span class=\"top1\">T</span>\r\n\r\nx\r\n"
       "&#8594;shown"},

  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Body(c.help), c.body);
  }
}

// A marker turns itself and the two digits behind it into a colour span, so with "%" the text
// "%1Fb" opens class c1F before b. With another marker, or none, the same characters stay as text,
// which is how the bodies show which marker was in force.
TEST(ConvertTopicsTest, OptionLinesOfTheHeaderSetTheMarker) {
  struct Case {
    const char* name;
    std::string help;
    // The marker the run starts with; it holds until a header line with the option name replaces
    // it.
    char scanned;
    // The marker after the run, '\0' for none.
    char marker;
    std::string body;
  };
  const std::string untitled = "<a name=\"N\">" + kEmptyTitle;
  // A colour's span closes with its line and opens the next one again.
  const std::string kCarried = "</span>\r\n<span class=c1F>";
  // The marker is the character behind the first "=" of the line, wherever the option name stands:
  // "a=b CtrlColorChar=%" gives b. With no "=", or nothing behind it, the marker is cleared and
  // the earlier one isn't kept. The line that ends the header is still searched, and it also does
  // its usual work as topic name or last line.
  const std::vector<Case> cases = {
      {"the last option line of the header wins",
       ".Options CtrlColorChar=\\\r\n.Options CtrlColorChar=%\r\n@N\r\n"
       "\\1Fa%1Fb\r\nEnd",
       '\\', '%',
       untitled + "\\1Fa<span class=c1F>b" + kCarried + "End</span>"},
      {"an option line in a body changes nothing",
       "@N\r\n.Options CtrlColorChar=%\r\n\\1Fx\r\nEnd", '\\', '\\',
       untitled + ".Options CtrlColorChar=%\r\n<span class=c1F>x" + kCarried +
           "End</span>"},
      {"the topic line that ends the header counts",
       "@N CtrlColorChar=%\r\n%1Fx\r\nEnd", '\\', '%',
       "<a name=\"N CtrlColorChar=%\">" + kEmptyTitle + "<span class=c1F>x" +
           kCarried + "End</span>"},
      {"no \"=\": no marker", "CtrlColorChar\r\n@N\r\n\\1Fx\r\nEnd", '\\', '\0',
       untitled + "\\1Fx\r\nEnd"},
      {"\"=\" last: no marker", "CtrlColorChar=\r\n@N\r\n\\1Fx\r\nEnd", '\\',
       '\0', untitled + "\\1Fx\r\nEnd"},
      {"a later line naming no marker still replaces it",
       "CtrlColorChar=%\r\nCtrlColorChar\r\n@N\r\n%1Fx\r\nEnd", '\\', '\0',
       untitled + "%1Fx\r\nEnd"},
      {"the option name is case-sensitive",
       "ctrlcolorchar=%\r\n@N\r\n\\1Fx\r\nEnd", '\\', '\\',
       untitled + "<span class=c1F>x" + kCarried + "End</span>"},
      {"the first \"=\" anywhere", "a=b CtrlColorChar=%\r\n@N\r\nEnd", '\0',
       'b', untitled + "End"},
      {"option line as the last line", ".Options CtrlColorChar=%", '\0', '%',
       ".Options CtrlColorChar=%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char marker = '\0';
    EXPECT_EQ(Body(c.help, c.scanned, &marker), c.body);
    // Checked apart from the body, since rows without a colour in their text would pass with a
    // wrong marker.
    EXPECT_EQ(marker, c.marker);
  }
}

}  // namespace
