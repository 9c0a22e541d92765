/*
 * Runs short help texts through both passes with FAR's layout and compares the rows that come out.
 * ScreenOf drives the path: the first pass gathers facts from one reading, the second pass reads
 * the text afresh and calls the renderer, and the renderer here, a recorder, turns each visible
 * call into a string in the order received. The tests compare whole lists, so a missing, extra or
 * misplaced row fails as well as a wrong one. The last test goes round the passes and measures
 * texts directly.
 */
#include "convert/paragraphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert.h"
#include "convert/first_pass.h"
#include "tests/test_support.h"

namespace {

// FAR's screen as rows of text: a header row "$" and its text, a body row
// its blanks and text; a highlight shows as {…}, a link as [text>target]
// (its target as the page resolves it), a colour as |.
class Screen final : public PageRenderer {
 public:
  // The width here serves only to draw rules; rows are cut by the width in the options, so
  // ScreenOf gives both the same one.
  explicit Screen(int width) : width_(width) {}
  std::vector<std::string> rows;

  void Head() override {}
  void AliasAnchor(std::string_view, int) override {}
  void TopicStart(std::string_view name, int) override {
    rows.push_back("@" + std::string(name));
  }
  void TitleLine(const ParsedLine& line, bool) override {
    rows.push_back("$" + Text(line));
  }
  void TitleEnd(std::string_view, const std::vector<LanguageLink>&,
                bool) override {}
  void BodyLine(const ParsedLine& line) override { rows.push_back(Text(line)); }
  void Rule(std::string_view c) override {
    std::string row = " ";
    for (int i = 0; i < width_ - 2; ++i) row += c;
    rows.push_back(row + " ");
  }
  void InnerAnchor(std::string_view, int, std::string_view) override {}
  void LineEnd() override {}
  void Foot() override {}
  // The column becomes that many blanks, so a wrong indent shows up as a text difference. "pre:"
  // goes before the blanks to tell a preformatted row from one that merely has the same text.
  void Row(const ParsedLine& row, const RowShape& shape) override {
    std::string text(static_cast<size_t>(shape.column), ' ');
    if (shape.preformatted) text = "pre:" + text;
    rows.push_back(text + Text(row));
  }
  void EmptyRow() override { rows.emplace_back(); }

 private:
  // State starts anew on each call: a highlight or link that goes on from the row above shows only
  // if this row's own runs open it again.
  static std::string Text(const ParsedLine& line) {
    std::string text;
    bool highlight = false;
    bool target = false;
    std::string link;
    for (const Run& run : line) {
      switch (run.kind) {
        case RunKind::kHighlight:
          text += highlight ? '}' : '{';
          highlight = !highlight;
          break;
        case RunKind::kColor:
        case RunKind::kColorEnd: text += '|'; break;
        case RunKind::kLinkStart:
          target = true;
          link = std::string(run.text);
          text += '[';
          break;
        // The runs between a link's start and this one belong to its target and are left out by
        // the default case; from here on the text is shown.
        case RunKind::kLinkText: target = false; break;
        case RunKind::kLinkEnd: text += ">" + link + "]"; break;
        default:
          if (!target) text += run.text;
          break;
      }
    }
    // A highlight still open at the row's end is closed here, so one that a cut divides gives
    // balanced braces in the first row.
    if (highlight) text += '}';
    return text;
  }
  int width_;
};

// Each pass gets its own HelpText over the same string, so that the second starts reading at the
// beginning whatever the first has consumed.
std::vector<std::string> ScreenOf(const std::string& help, int width) {
  HelpText text(help);
  const HelpFacts facts = ScanHelp(text.file());
  HelpText again(help);
  Screen screen(width);
  ConvertOptions options;
  options.layout = PageLayout::kFar;
  options.width = width;
  SecondPass(again.file(), facts, screen, nullptr, options);
  return screen.rows;
}

using Rows = std::vector<std::string>;

// A sentence of 90 columns, and one of 70, to be cut on a canvas of 78.
const std::string kLong =
    "one two three four five six seven eight nine ten eleven twelve "
    "thirteen fourteen fifteen";
const std::string kLongSecond =
    "one two three four five six seven eight nine ten eleven twelve";

TEST(FarLayoutTest, RowsOnACanvasOf78) {
  struct Case {
    const char* name;
    std::string help;
    Rows rows;
  };
  // A row holds 77 of the 78 columns. The words up to "twelve" take 62 and "thirteen" brings them
  // to 71; "fourteen" would make 80, so it opens the next row at column 1. The link "thirteen
  // fourteen" would also end at 80 and moves down whole. "Centred Text ^joined" is 20 columns
  // long, hence (78 - 20) / 2 = 29 blanks; the 80 letters are wider than the canvas and start at
  // column 0.
  const Case cases[] = {
      {"a line at column 0 continues the paragraph above",
       "@T\n   First line\ncontinues it.\n",
       {"@T", "   First line continues it."}},
      {"a line starting with a blank starts a paragraph, its blanks kept",
       "@T\nFirst\n  Second\n",
       {"@T", "First", "  Second"}},
      {"the paragraph is cut at the last blank that fits, continuation at 1",
       "@T\n" + kLong + " " + kLong + "\n",
       {"@T",
        "one two three four five six seven eight nine ten eleven twelve "
        "thirteen",
        " fourteen fifteen one two three four five six seven eight nine ten "
        "eleven",
        " twelve thirteen fourteen fifteen"}},
      {"an odd # gets one in front: a literal #, and the line is joined",
       "@T\nText\n#drag and\ndrop#\n",
       {"@T", "Text #drag and {drop}"}},
      {"an odd # after a blank: the line is no longer indented",
       "@T\nText\n #x\n",
       {"@T", "Text { }x"}},
      {"a link over a line end is one link",
       "@T\nSee ~host configuration\ndialog~@B@ now.\n@B\n",
       {"@T", "See [host configuration dialog>B] now.", "@B"}},
      {"a link's text is never cut",
       "@T\n" + kLongSecond + " ~thirteen fourteen~@B@ x\n@B\n",
       {"@T", kLongSecond, " [thirteen fourteen>B] x", "@B"}},
      {"a highlight open at a cut goes on in the next row",
       "@T\n" + kLongSecond + " #thirteen fourteen fifteen#\n",
       {"@T", kLongSecond + " {thirteen}", " {fourteen fifteen}"}},
      {"@- rows stand alone, never joined or cut; @+ joins again",
       "@T\nText\n@-\n  a\nb " + kLong + "\n@+\nc\nd\n",
       {"@T", "Text", "pre:  a", "pre:b " + kLong, "c d"}},
      {"@- and @+ end no paragraph",
       "@T\nText\n@-\n@+\nmore\n",
       {"@T", "Text more"}},
      {"a word with no blank to cut at is kept whole",
       "@T\n" + std::string(100, 'w') + "\n",
       {"@T", std::string(100, 'w')}},
      {"centred rows at (78 - L) / 2; a joined ^ is text",
       "@T\n^Centred\nText\n^joined\n\n^" + std::string(80, 'c') + "\n",
       {"@T", std::string(29, ' ') + "Centred Text ^joined", "",
        std::string(80, 'c')}},
      {"a header, and an empty line after it as a row",
       "@T\n$ #Title#\n\nText\n@U\n$Other\nText\n",
       {"@T", "$ {Title}", "", "Text", "@U", "$Other", "Text"}},
      {"a rule: a blank, 76 of its character, a blank; it ends the paragraph",
       "@T\nText\n@=*\nmore\n",
       {"@T", "Text", " " + std::string(76, '*') + " ", "more"}},
      {"a ^ that a cut brings to a row's start is text",
       "@T\n" + kLongSecond + " ^abcdefghijklmnopq\n",
       {"@T", kLongSecond, " ^abcdefghijklmnopq"}},
      {"trailing blanks go before the join",
       "@T\nText   \nmore\n",
       {"@T", "Text more"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScreenOf(c.help, 78), c.rows);
  }
}

TEST(FarLayoutTest, HangingIndent) {
  const std::string header = ".Options CtrlStartPosChar=^<wrap>\n@T\n";
  struct Case {
    const char* name;
    std::string help;
    Rows rows;
  };
  // The marker stands after 10 columns, so continuation rows get 10 blanks and the first row ends
  // at "twelve", column 72. With "  -y " in front, "thirteen" still fits, at 76. In the last case
  // the marker at column 7 already counts for the paragraph above it, whose continuation row gets
  // 7 blanks.
  const Case cases[] = {
      {"continuation rows start at the marker's column",
       header + "  -x      ^<wrap>" + kLong + "\n",
       {"@T",
        "  -x      one two three four five six seven eight nine ten "
        "eleven twelve",
        "          thirteen fourteen fifteen"}},
      {"the indent is carried to the next paragraph",
       header + "  -x      ^<wrap>short\n  -y " + kLong + "\n",
       {"@T", "  -x      short",
        "  -y one two three four five six seven eight nine ten eleven twelve "
        "thirteen",
        "          fourteen fifteen"}},
      {"an empty line ends it",
       header + "  -x      ^<wrap>short\n\n  -y " + kLong + "\n",
       {"@T", "  -x      short", "",
        "  -y one two three four five six seven eight nine ten eleven twelve "
        "thirteen",
        " fourteen fifteen"}},
      {"a paragraph is cut with the indent of the line after it",
       header + "  -x " + kLong + "\n  -y   ^<wrap>z\n",
       {"@T",
        "  -x one two three four five six seven eight nine ten eleven twelve "
        "thirteen",
        "       fourteen fifteen", "  -y   z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScreenOf(c.help, 78), c.rows);
  }
}

// Six words of four letters and five blanks make exactly 29 columns, so a limit lower by one would
// push "ffff" down.
TEST(FarLayoutTest, NarrowCanvas) {
  // On 30 columns a row holds 29; a continuation row 28 after its blank.
  EXPECT_EQ(ScreenOf("@T\naaaa bbbb cccc dddd eeee ffff gggg hhhh iiii\n", 30),
            (Rows{"@T", "aaaa bbbb cccc dddd eeee ffff", " gggg hhhh iiii"}));
}

TEST(FarLayoutTest, MeasuresVisibleColumns) {
  FarLayout far;
  far.measureRules = RulesWithMarker('\\');
  far.measureRules.asWritten = true;
  struct Case {
    std::string text;
    int width;
  };
  // Markup adds nothing: the colour codes in the fifth text leave "col" and "or", 5 columns. "<&>"
  // counts as 3, as the reader sees it, not as a page would have to escape it.
  const Case cases[] = {
      {"plain", 5}, {"#high#", 4},       {"~link~@Target@", 4},
      {"a##b", 3},  {"\\1Fcol\\-or", 5}, {"^centre", 6},
      {"<&>", 3},   {"~~x", 2},          {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MeasureRow(far, c.text), c.width);
  }
  // A blank inside a link's text is no place to cut.
  MeasureRow(far, "a ~b c~@T@ d");
  // An assertion that stops the test, since the lines below index the list. The cuts are the
  // blanks at bytes 1 and 10; the one at byte 4 is inside the link. Before the second come "a", a
  // blank and "b c", 5 columns.
  ASSERT_EQ(far.cuts.size(), 2u);
  EXPECT_EQ(far.cuts[0].at, 1);
  EXPECT_EQ(far.cuts[1].before, 5);
}

}  // namespace
