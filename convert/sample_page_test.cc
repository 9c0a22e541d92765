// The bundled sample help file against its page, checked by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/color_scan.h"
#include "convert/shared.h"
#include "convert/topics.h"
#include "tests/test_support.h"

namespace {

// The tests run from the build tree; the sources stand beside this file.
const std::filesystem::path kSourceRoot =
    std::filesystem::path(__FILE__).parent_path().parent_path();

TEST(SamplePageTest, BothPassesGiveTheGoldenPage) {
  const std::string hlf = (kSourceRoot / "examples/Sample.hlf").string();
  const std::string golden =
      ReadBytes((kSourceRoot / "tests/golden/Sample.expected.htm").string());
  ASSERT_TRUE(std::filesystem::exists(hlf));
  ASSERT_FALSE(golden.empty());

  ClearColorPairs(colorPairTable);
  colorMarker = '\0';
  pageTitle = TextLine("examples/Sample.hlf");
  OpenRead(hlfFile, TextLine(hlf));
  CapturedFile page(htmFile);
  ScanColors();
  ConvertTopics();
  Close(hlfFile);
  EXPECT_EQ(page.Finish(), golden);

  ClearColorPairs(colorPairTable);
  colorMarker = '\0';
}

}  // namespace
