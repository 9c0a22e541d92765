/*
 * Drives the FAR-layout renderer by hand and compares the exact bytes it writes, CRLF line ends
 * included. TextRow and the RowShape helpers stand in for the parser and the layout pass. Render
 * wraps a case's calls between Head and Foot, and Body cuts that frame away, so a case states only
 * the markup its own calls make. Rows are captured by reference in the cases, so they must outlive
 * them. The last test goes through the whole conversion instead, to check that the layout option
 * reaches this renderer.
 */
#include "html/far_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// A row of plain text runs, held for the renderer's call.
struct TextRow {
  explicit TextRow(std::vector<std::string> texts, bool centered = false)
      : texts_(std::move(texts)) {
    for (const std::string& text : texts_) {
      Run run;
      run.kind = RunKind::kPlain;
      run.text = text;
      runs_.push_back(run);
    }
    // Set after the loop, because push_back may move the runs and a pointer taken earlier would
    // dangle.
    line.centered = centered;
    line.runs = runs_.data();
    line.count = static_cast<int>(runs_.size());
  }
  // A copy's line would still point into the first object's runs, so copying is ruled out.
  TextRow(const TextRow&) = delete;
  TextRow& operator=(const TextRow&) = delete;

  // Borrows runs_, so it is good only while this TextRow lives.
  ParsedLine line;

 private:
  std::vector<std::string> texts_;
  std::vector<Run> runs_;
};

// Leaves shape.first at its default, which starts a new paragraph even when one is open.
RowShape First(int hanging = 1) {
  RowShape shape;
  shape.hanging = hanging;
  return shape;
}
// Continues the open paragraph; when none is open, the page starts a new one with this hanging
// indent. The column counts only with a canvas width, where it becomes leading spaces.
RowShape Next(int hanging = 1, int column = 0) {
  RowShape shape;
  shape.first = false;
  shape.hanging = hanging;
  shape.column = column;
  return shape;
}
RowShape Preformatted() {
  RowShape shape;
  shape.preformatted = true;
  return shape;
}
// Without a canvas width the column is ignored and the browser does the centring.
RowShape Centered(int column = 0) {
  RowShape shape;
  shape.centered = true;
  shape.column = column;
  return shape;
}

struct Written {
  std::string page;
  PageCounts counts;
};

// The whole page the calls make, from the head to the foot.
Written Render(const std::function<void(FarPage&)>& calls,
               const ConvertOptions& options = {}) {
  PageCapture capture;
  // The page keeps a reference to the colour pairs in here, so the facts are declared before it
  // and outlive it.
  HelpFacts facts;
  FarPage page(capture.file(), TextLine("t"), facts, options);
  page.Head();
  calls(page);
  page.Foot();
  // The page must finish its text before the capture is finished and read.
  page.Finish();
  const PageCounts counts = page.counts();
  return {capture.Finish(), counts};
}

// What the calls make of the body: between the canvas's opening line and
// its closing one.
std::string Body(const std::function<void(FarPage&)>& calls,
                 const ConvertOptions& options = {}) {
  const std::string page = Render(calls, options).page;
  // Without a site this is the last line Head writes, so the body starts right after it.
  const std::string open = "<div class=\"far\">\r\n";
  const std::string foot = "</div>\r\n</body>\r\n</html>\r\n";
  const size_t start = page.find(open);
  EXPECT_NE(start, std::string::npos) << page;
  EXPECT_GE(page.size(), foot.size());
  // EXPECT does not stop the test, and the subtraction below would wrap round on a short page. The
  // whole page is returned instead, which makes the caller's comparison fail and show it.
  if (start == std::string::npos || page.size() < foot.size()) return page;
  EXPECT_EQ(page.substr(page.size() - foot.size()), foot);
  const size_t from = start + open.size();
  return page.substr(from, page.size() - foot.size() - from);
}

// No topic is started here, so no topic box surrounds the blocks. A block still open at the end of
// a case is closed by Foot, which is where the last "</p>" or "</pre>" comes from.
TEST(FarPageTest, BodyBlocks) {
  struct Case {
    const char* what;
    std::function<void(FarPage&)> calls;
    std::string body;
  };
  TextRow hello({"  Hello"}), world({"wide ", "world"}), more({"more"});
  TextRow boxTop({"\xC9\xCD\xBB"}), boxBottom({"\xC8\xCD\xBC"});
  // The title's line is marked centred as well as its shape; the expected text has the centring
  // once, on the paragraph, because WriteRow clears the mark in its copy.
  TextRow title({"Title"}, true), amp({"a &nbsp; b & c"});
  const std::vector<Case> cases = {
      {"a paragraph and its continuation rows, a space between each",
       [&](FarPage& p) {
         p.Row(hello.line, First());
         p.Row(world.line, Next());
         p.Row(more.line, Next());
       },
       "<p>  Hello wide world more</p>\r\n"},
      {"a hanging indent other than one column",
       [&](FarPage& p) {
         p.Row(hello.line, First(7));
         p.Row(world.line, Next(7));
       },
       "<p style=\"--k:7\">  Hello wide world</p>\r\n"},
      {"a first row ends the paragraph before it",
       [&](FarPage& p) {
         p.Row(hello.line, First());
         p.Row(world.line, First());
       },
       "<p>  Hello</p>\r\n<p>wide world</p>\r\n"},
      {"preformatted rows, an empty row among them, in one block",
       [&](FarPage& p) {
         p.Row(boxTop.line, Preformatted());
         // Held back until the next row shows where it belongs. Here another preformatted row
         // follows, so it becomes one line end inside the block, and the row's own line end makes
         // the second.
         p.EmptyRow();
         p.Row(boxBottom.line, Preformatted());
         p.Row(more.line, First());
       },
       "<pre>\r\n\xC9\xCD\xBB\r\n\r\n\xC8\xCD\xBC</pre>\r\n<p>more</p>\r\n"},
      {"empty rows after a picture stand after it",
       [&](FarPage& p) {
         p.Row(boxTop.line, Preformatted());
         p.EmptyRow();
         p.EmptyRow();
         // A paragraph closes the picture, so the two rows held back come out as two "<br>" after
         // "</pre>".
         p.Row(more.line, First());
       },
       "<pre>\r\n\xC9\xCD\xBB</pre>\r\n<br>\r\n<br>\r\n<p>more</p>\r\n"},
      {"a centred row, its own paragraph",
       [&](FarPage& p) {
         p.Row(hello.line, First());
         p.Row(title.line, Centered(30));
         // A centred row leaves no block open, so even a continuation row starts a new paragraph
         // here.
         p.Row(more.line, Next());
       },
       "<p>  Hello</p>\r\n<p class=\"center\">Title</p>\r\n<p>more</p>\r\n"},
      {"an empty row between paragraphs",
       [&](FarPage& p) {
         p.Row(hello.line, First());
         p.EmptyRow();
         p.Row(more.line, First());
       },
       "<p>  Hello</p>\r\n<br>\r\n<p>more</p>\r\n"},
      {"a rule: a blank, 76 of the character, a blank; merged with a picture",
       [&](FarPage& p) {
         p.Row(boxTop.line, Preformatted());
         // The default canvas of 78 columns less a blank at each side gives 76. The count is of
         // characters, not of bytes written, since each "&" takes five.
         p.Rule("&");
       },
       "<pre>\r\n\xC9\xCD\xBB\r\n " +
           [] {
             std::string r;
             for (int i = 0; i < 76; ++i) r += "&amp;";
             return r;
           }() +
           " </pre>\r\n"},
      {"every \"&\" as written", [&](FarPage& p) { p.Row(amp.line, First()); },
       "<p>a &amp;nbsp; b &amp; c</p>\r\n"},
      {"an anchor inside a topic ends the paragraph",
       [&](FarPage& p) {
         p.Row(hello.line, First());
         p.InnerAnchor("T", 0, "x");
         p.Row(more.line, Next());
       },
       "<p>  Hello</p>\r\n<a name=\"T??x\"></a>\r\n<p>more</p>\r\n"},
      {"text before any topic, rows never reflowed",
       [&](FarPage& p) {
         p.BodyLine(hello.line);
         // Writes nothing: each row begins with its own line end, so the two rows are already
         // apart.
         p.LineEnd();
         p.BodyLine(more.line);
       },
       "<pre>\r\n  Hello\r\nmore</pre>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Body(c.calls), c.body);
  }
}

TEST(FarPageTest, TopicsAndHeaders) {
  struct Case {
    const char* what;
    std::function<void(FarPage&)> calls;
    std::string body;
  };
  TextRow title({"Title ", "& more"}), second({"second"}), text({"text"});
  TextRow centred({"Centred"}, true);
  // No runs, so the count is 0 and the header row gets a "<br>"; an empty div would have no
  // height.
  TextRow empty({});
  std::vector<LanguageLink> languages = {{"Deutsch", "De.htm", ""}};
  const std::vector<Case> cases = {
      {"a header of two rows, then the body",
       [&](FarPage& p) {
         p.TopicStart("T", 0);
         p.TitleLine(title.line, true);
         p.TitleLine(second.line, false);
         // The last argument makes no difference here, as FarPage ignores it.
         p.TitleEnd("T", {}, false);
         p.Row(text.line, First());
       },
       "<div class=\"topic\">\r\n<a name=\"T\"></a>\r\n"
       "<div class=\"top1\"><div>Title &amp; more</div>\r\n"
       "<div>second</div>\r\n</div>\r\n<p>text</p>\r\n</div>\r\n"},
      {"a centred header row, an empty one",
       [&](FarPage& p) {
         p.TopicStart("T", 0);
         p.TitleLine(centred.line, true);
         p.TitleLine(empty.line, false);
         p.TitleEnd("T", {}, true);
       },
       "<div class=\"topic\">\r\n<a name=\"T\"></a>\r\n"
       "<div class=\"top1\"><div class=\"center\">Centred</div>\r\n"
       "<div><br></div>\r\n</div>\r\n</div>\r\n"},
      {"no header: no header block; the languages stand first",
       [&](FarPage& p) {
         p.TopicStart("T", 0);
         // No title line has opened a header, so the links' block goes straight into the topic's
         // box.
         p.TitleEnd("T", languages, false);
         p.Row(text.line, First());
       },
       "<div class=\"topic\">\r\n<a name=\"T\"></a>\r\n"
       "<div class=\"lang\"><a class=\"link1\" href=\"De.htm#T\">Deutsch</a>"
       "</div>\r\n<p>text</p>\r\n</div>\r\n"},
      {"the languages inside the header",
       [&](FarPage& p) {
         p.TopicStart("T", 0);
         p.TitleLine(second.line, true);
         p.TitleEnd("T", languages, false);
       },
       "<div class=\"topic\">\r\n<a name=\"T\"></a>\r\n"
       "<div class=\"top1\"><div>second</div>\r\n"
       "<div class=\"lang\"><a class=\"link1\" href=\"De.htm#T\">Deutsch</a>"
       "</div>\r\n</div>\r\n</div>\r\n"},
      {"an alias's anchor opens its topic's box; the next topic closes it",
       [&](FarPage& p) {
         p.TopicStart("A", 0);
         p.TitleEnd("A", {}, false);
         p.Row(text.line, First());
         // Closes A's paragraph and box and opens the next one; TopicStart then sees that the box
         // is open and only adds its anchor beside this one.
         p.AliasAnchor("Y", 0);
         p.TopicStart("B&C", 1);
         p.TitleEnd("B&C", {}, true);
       },
       "<div class=\"topic\">\r\n<a name=\"A\"></a>\r\n<p>text</p>\r\n"
       "</div>\r\n<div class=\"topic\">\r\n<a name=\"Y\"></a>"
       "<a name=\"B&amp;C\"></a>\r\n</div>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Body(c.calls), c.body);
  }
}

TEST(FarPageTest, FixedRowsStandAtTheirColumns) {
  ConvertOptions options;
  options.width = 10;
  TextRow title({"Title"}), first({" one two"}), next({"three"});
  TextRow centred({"mid"}, true);
  const std::string body = Body(
      [&](FarPage& p) {
        p.TopicStart("T", 0);
        p.TitleLine(title.line, true);
        p.TitleEnd("T", {}, false);
        p.Row(first.line, First(4));
        // The four spaces before "three" come from the column, 4; the hanging indent is not read
        // with fixed rows.
        p.Row(next.line, Next(4, 4));
        p.EmptyRow();
        // Starts the next row itself, so the centred row follows on the same line after its 3
        // spaces.
        p.InnerAnchor("T", 0, "a");
        p.Row(centred.line, Centered(3));
        // On 10 columns: a blank, 8 dashes, a blank.
        p.Rule("-");
      },
      options);
  EXPECT_EQ(body,
            "<div class=\"topic\">\r\n<a name=\"T\"></a>\r\n"
            "<div class=\"top1\"><pre>\r\nTitle</pre>\r\n</div>\r\n"
            "<pre class=\"rows\">\r\n one two\r\n    three\r\n\r\n"
            "<a name=\"T??a\"></a>   mid\r\n -------- </pre>\r\n</div>\r\n");
}

TEST(FarPageTest, HeadAndCanvas) {
  const std::string cp866 = Render([](FarPage&) {}).page;
  // rfind from position 0 can match only at the start, so this checks how the page begins.
  EXPECT_EQ(cp866.rfind("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
                        "<meta charset=\"cp866\">\r\n"
                        "<meta name=\"viewport\" content=\"width=device-width, "
                        "initial-scale=1\">\r\n",
                        0),
            0u)
      << cp866;
  EXPECT_NE(cp866.find(".far { max-width: 78ch}"), std::string::npos);
  EXPECT_NE(cp866.find(".far p { max-width: 77ch}"), std::string::npos);
  EXPECT_NE(cp866.find("@media print {"), std::string::npos);
  ConvertOptions options;
  options.utf8Page = true;
  options.width = 100;
  const std::string utf8 = Render([](FarPage&) {}, options).page;
  EXPECT_NE(utf8.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(utf8.find(".far { max-width: 100ch}"), std::string::npos);
}

TEST(FarPageTest, CountsLinks) {
  // Inside a test body a plain Run would find testing::Test's own member, hence the leading
  // colons.
  std::vector<::Run> runs(4);
  runs[0].kind = RunKind::kLinkStart;
  runs[0].link = LinkKind::kTitled;
  runs[0].text = "Gone";
  runs[1].kind = RunKind::kLinkText;
  runs[2].kind = RunKind::kPlain;
  runs[2].text = "a&b";
  runs[3].kind = RunKind::kLinkEnd;
  ParsedLine line;
  line.runs = runs.data();
  line.count = 4;
  std::vector<LanguageLink> languages = {{"Deutsch", "De.htm", ""}};
  const Written written = Render([&](FarPage& p) {
    p.TopicStart("T", 0);
    p.TitleLine(line, true);
    p.TitleEnd("T", languages, false);
    p.Row(line, First());
  });
  // The same row is written as title and as body, which makes two links with no address; the
  // language link, which has one, is the third.
  EXPECT_EQ(written.counts.links, 3);
  EXPECT_EQ(written.counts.withoutAddress, 2);
  EXPECT_NE(written.page.find("<p><a class=\"link1\" title=\"Gone\">a&amp;b</a>"
                              "</p>"),
            std::string::npos);
}

// Through both passes: the layout's option picks the page.
TEST(FarPageTest, TheLayoutPicksThePage) {
  ConvertOptions options;
  options.layout = PageLayout::kFar;
  const std::string page =
      ConvertHelpText("@T\r\n$Head & co\r\n\r\nText &nbsp; here\r\n",
                      TextLine("t"), nullptr, options);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<a name=\"T\"></a>"), std::string::npos) << page;
  // The plain help table leaves "&" alone, so this text shows that the FAR table was used.
  EXPECT_NE(page.find("&amp;nbsp;"), std::string::npos) << page;
  // The search minds case: FarPage opens its own blocks with a lower-case "<pre>".
  EXPECT_EQ(page.find("<PRE>"), std::string::npos) << page;
}

}  // namespace
