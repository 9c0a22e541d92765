// The bundled sample help file against its page, checked by hand.
#include <gtest/gtest.h>

#include <string>

#include "html/html_page.h"
#include "tests/test_support.h"

namespace {

// Compares the whole page byte for byte, so any change to the markup needs the golden file changed
// with it.
TEST(SamplePageTest, BothPassesGiveTheGoldenPage) {
  const std::string help = ReadBytes(SourceFile("examples/Sample.hlf"));
  const std::string golden =
      ReadBytes(SourceFile("tests/golden/Sample.expected.htm"));
  // Keeps the comparison below from passing with nothing on both sides.
  ASSERT_FALSE(help.empty());
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ConvertHelpText(help, TextLine("examples/Sample.hlf")), golden);
}

TEST(SamplePageTest, TheUtf8SampleGivesItsGoldenPage) {
  const std::string help = ReadBytes(SourceFile("examples/Sample-utf8.hlf"));
  const std::string golden =
      ReadBytes(SourceFile("tests/golden/Sample-utf8.expected.htm"));
  // The sample must begin with the UTF-8 mark, or this test would not cover a file that declares
  // its encoding so.
  ASSERT_EQ(help.substr(0, 3), "\xEF\xBB\xBF");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(ConvertHelpText(help, TextLine("examples/Sample-utf8.hlf")),
            golden);
}

TEST(SamplePageTest, AnEmptyHelpFileGivesTheFrameAlone) {
  EXPECT_EQ(ConvertHelpText(ReadBytes(SourceFile("tests/golden/Empty.hlf")),
                            TextLine("Empty.hlf")),
            ReadBytes(SourceFile("tests/golden/Empty.expected.htm")));
}

}  // namespace
