/*
 * Runs ScanColors over small help texts and checks what it leaves in the Conversion: the marker,
 * the flagged pairs, the encoding and the help file's position. Each case gets its own help text,
 * page and Conversion, so neither flags nor marker carry over to the next. Two tests walk tables
 * of inputs with expected results; the last reads from the help file again after the scan, as a
 * second pass would.
 */
#include "convert/color_scan.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// Each flagged pair as its background digit followed by its foreground digit.
std::set<std::string> FlaggedPairs(const ColorPairTable& table) {
  // A set makes the comparison independent of the order and number of codes in the text. The
  // digits come out in upper case, so "\1f" and "\1F" both set flags[15][1] and give "1F".
  std::set<std::string> pairs;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      if (table.flags[row][column]) {
        // The braces build a string of two characters; parentheses would select the constructor
        // that takes a count and a character.
        pairs.insert(std::string{kHexDigits[column], kHexDigits[row]});
      }
    }
  }
  return pairs;
}

TEST(ScanColorsTest, Table) {
  struct Case {
    const char* name;
    std::string help;
    char marker;
    std::set<std::string> pairs;
  };
  // The marker here is a single backslash, the last character before the line end, so this line
  // holds no colour code itself.
  const std::string option = ".Options CtrlColorChar=\\\r\n";
  const std::vector<Case> cases = {
      {"either case, one flag", option + "x\\1F y\\1f\r\n", '\\', {"1F"}},
      {"background first", option + "\\1E\r\n", '\\', {"1E"}},
      {"the example line",
       option + "Normal \\1Fwhite on blue\\- and \\e0black on yellow\r\n",
       '\\', {"1F", "E0"}},
      {"no digits or too near the end",
       option + "\\- \\G1 \\1G \\1\r\nab\\1\r\n\\\r\n", '\\', {}},
      {"equal digits", option + "\\77", '\\', {"77"}},
      {"a doubled marker counts through its second",
       option + "\\\\1F\r\n", '\\', {"1F"}},
      {"a third digit is text", option + "\\1F2\r\n", '\\', {"1F"}},
      {"digits are not skipped", option + "\\1\\2F\r\n", '\\', {"2F"}},
      {"markup is not known here", option + "~\\3A~@t@ #\\4B# @+\\5C\r\n",
       '\\', {"3A", "4B", "5C"}},
      {"codes before the option line are not counted",
       "\\12\r\n" + option + "\\34\r\n", '\\', {"34"}},
      {"the option line counts for nothing", option, '\\', {}},
      {"the option line's own codes count", "CtrlColorChar=% %1F\r\n", '%',
       {"1F"}},
      {"no option line", "\\1F\r\n@T\r\n\\2E\r\n", '\0', {}},
      {"option line in a topic's text",
       "@T\r\n\\1F\r\nCtrlColorChar=\\\r\n\\2E", '\\', {"2E"}},
      {"the first option line wins",
       "CtrlColorChar=%\r\nCtrlColorChar=\\\r\n%1F \\2E\r\n", '%', {"1F"}},
      {"lines naming no marker are passed by",
       "CtrlColorChar\r\nCtrlColorChar=\r\n%1F\r\nCtrlColorChar=%\r\n%2E",
       '%', {"2E"}},
      {"the option name is case-sensitive", "ctrlcolorchar=\\\r\n\\1F\r\n",
       '\0', {}},
      {"empty file", "", '\0', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpText help(c.help);
    PageCapture page;
    // On the heap because a Conversion holds a line buffer of 65536 bytes and its marks. It keeps
    // references to both files, so help and page are declared first and outlive it.
    auto conversion =
        std::make_unique<Conversion>(help.file(), page.file(), TextLine("t"));
    ScanColors(*conversion);
    EXPECT_EQ(conversion->colorMarker, c.marker);
    EXPECT_EQ(FlaggedPairs(conversion->colorPairs), c.pairs);
  }
}

// A file that begins with a byte order mark, or is well-formed UTF-8 with a
// character beyond ASCII, is UTF-8; any other is code page 866.
TEST(ScanColorsTest, DecidesTheEncodingFromTheWholeFile) {
  struct Case {
    const char* what;
    std::string help;
    TextEncoding encoding;
  };
  const std::string mark = "\xEF\xBB\xBF";
  // Longer than kHelpLineCapacity, so what follows it can decide the encoding only if the check is
  // also fed the bytes cut from an overlong line.
  const std::string far = std::string(100000, 'a') + "\r\n";
  // A mark in the middle is no byte order mark, but it is a well-formed character beyond ASCII and
  // so still gives UTF-8. The lone 0xD0 begins a character that never ends, which makes the whole
  // file ill-formed despite its valid first letter.
  const std::vector<Case> cases = {
      {"empty", "", TextEncoding::kCp866},
      {"ASCII", "@T\r\ntext\r\n", TextEncoding::kCp866},
      {"a mark", mark + "@T\r\n", TextEncoding::kUtf8},
      {"a mark and ill-formed bytes", mark + "@T\r\n\xFF", TextEncoding::kUtf8},
      {"a mark alone", mark, TextEncoding::kUtf8},
      {"UTF-8 without a mark", "@T\r\nЖ\r\n", TextEncoding::kUtf8},
      {"UTF-8 far into the file", far + "Ж", TextEncoding::kUtf8},
      {"ill-formed far into the file", "Ж" + far + "\xD0",
       TextEncoding::kCp866},
      {"code page 866", "@T\r\n\x91\xAF\xE0\xA0\xA2\xAA\xA0\r\n",
       TextEncoding::kCp866},
      {"a mark in the middle", "x" + mark, TextEncoding::kUtf8},
      {"ill-formed bytes after a SUB", "Ж\x1A\xFF", TextEncoding::kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HelpText help(c.help);
    PageCapture page;
    auto conversion =
        std::make_unique<Conversion>(help.file(), page.file(), TextLine("t"));
    ScanColors(*conversion);
    EXPECT_EQ(conversion->encoding, c.encoding);
  }
}

TEST(ScanColorsTest, RewindsTheHelpFile) {
  for (const std::string& bytes :
       {std::string("first\r\n.Options CtrlColorChar=\\\r\nlast"),
        std::string("")}) {
    SCOPED_TRACE(bytes);
    HelpText help(bytes);
    PageCapture page;
    auto conversion =
        std::make_unique<Conversion>(help.file(), page.file(), TextLine("t"));
    ScanColors(*conversion);
    EXPECT_EQ(help.file().state, FileState::kReading);
    // Only the empty text may be at its end after the rewind. A failure stops the test here,
    // before a line is read from the wrong place.
    ASSERT_EQ(AtEnd(help.file()), bytes.empty());
    TextLine line;
    ReadLine(help.file(), line, kTextLineCapacity);
    // "first" stands before the option line, so reading it shows that the file is back at its
    // beginning and not merely at the place where the marker was found.
    EXPECT_EQ(std::string(View(line)), bytes.empty() ? "" : "first");
  }
}

}  // namespace
