#include "convert/color_scan.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "convert/shared.h"
#include "tests/test_support.h"

namespace {

void OpenHelp(const std::string& help) {
  std::string path = TempPath("scan.hlf");
  WriteBytes(path, help);
  OpenRead(hlfFile, TextLine(path));
}

// Each flagged pair as its background digit followed by its foreground digit.
std::set<std::string> FlaggedPairs() {
  std::set<std::string> pairs;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      if (colorPairTable.flags[row][column]) {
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
    ClearColorPairs(colorPairTable);
    colorMarker = '\0';
    OpenHelp(c.help);
    ScanColors();
    Close(hlfFile);
    EXPECT_EQ(colorMarker, c.marker);
    EXPECT_EQ(FlaggedPairs(), c.pairs);
  }
  ClearColorPairs(colorPairTable);
  colorMarker = '\0';
}

TEST(ScanColorsTest, RewindsTheHelpFile) {
  colorMarker = '\0';
  OpenHelp("first\r\n.Options CtrlColorChar=\\\r\nlast");
  ScanColors();
  ASSERT_FALSE(AtEnd(hlfFile));
  TextLine line;
  ReadLine(hlfFile, line, kTextLineCapacity);
  EXPECT_EQ(std::string(View(line)), "first");
  Close(hlfFile);
  colorMarker = '\0';

  OpenHelp("");
  ScanColors();
  EXPECT_EQ(hlfFile.state, FileState::kReading);
  EXPECT_TRUE(AtEnd(hlfFile));
  Close(hlfFile);
}

}  // namespace
