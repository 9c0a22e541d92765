/*
 * Checks Cp866ToUtf8 in three ways: single bytes picked around the edges of the code page's
 * ranges, one whole file name, and the bytes 80 to FF against what iconv makes of them. The
 * returned length is compared along with the bytes, since NUL is itself a convertible character
 * and cannot alone tell where the output ends.
 */
#include "text/cp866.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

struct Cp866Case {
  unsigned char byte;
  // A std::string rather than a C string, so that the expected text of byte 00 can be one NUL
  // long.
  std::string utf8;
};

TEST(Cp866Test, ConvertsEachRegionOfTheCodePage) {
  const std::vector<Cp866Case> cases = {
      {'A', "A"},  {0x00, "\0"s}, {0x7F, "\x7F"}, {0x80, "А"},      {0x9F, "Я"},
      {0xA0, "а"}, {0xAF, "п"},   {0xB0, "░"},    {0xB3, "│"},      {0xC5, "┼"},
      {0xDB, "█"}, {0xDF, "▀"},   {0xE0, "р"},    {0xEF, "я"},      {0xF0, "Ё"},
      {0xF1, "ё"}, {0xF2, "Є"},   {0xF7, "ў"},    {0xF8, "°"},      {0xF9, "∙"},
      {0xFC, "№"}, {0xFD, "¤"},   {0xFE, "■"},    {0xFF, "\u00A0"},
  };
  for (const Cp866Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    char in = static_cast<char>(c.byte);
    // Filled with '#', so that the check of out[n] passes only when the converter itself wrote the
    // NUL.
    char out[4] = {'#', '#', '#', '#'};
    int n = Cp866ToUtf8(&in, 1, out);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.utf8);
    EXPECT_EQ(out[n], '\0');
  }
}

TEST(Cp866Test, ConvertsAWholeName) {
  const std::string name = "\x91\xAF\xE0\xA0\xA2\xAA\xA0 1.htm";
  // Room for 16 bytes of input; the name has 13, seven Cyrillic and six ASCII, which become 7 * 2
  // + 6 = 20.
  char out[3 * 16 + 1];
  int n = Cp866ToUtf8(name.data(), static_cast<int>(name.size()), out);
  EXPECT_EQ(std::string(out), "Справка 1.htm");
  EXPECT_EQ(n, static_cast<int>(std::string("Справка 1.htm").size()));
}

// The upper half against the C library's own table of the code page.
TEST(Cp866Test, UpperHalfAgreesWithTheCLibrary) {
  iconv_t converter = iconv_open("UTF-8", "CP866");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    GTEST_SKIP() << "the C library has no CP866 converter";
  }
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char in = static_cast<char>(byte);
    char expected[8];
    char* from = &in;
    size_t fromLeft = 1;
    char* to = expected;
    size_t toLeft = sizeof expected;
    // iconv lowers toLeft by what it writes and adds no NUL, so the expected length is sizeof
    // expected - toLeft.
    ASSERT_NE(iconv(converter, &from, &fromLeft, &to, &toLeft),
              static_cast<size_t>(-1));
    char out[4];
    int n = Cp866ToUtf8(&in, 1, out);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)),
              std::string(expected, sizeof expected - toLeft));
  }
  iconv_close(converter);
}

}  // namespace
