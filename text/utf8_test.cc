/*
 * Holds the UTF-8 check and the cutting of text on a character's boundary to tables of known
 * answers, and the check to random text as well. The random texts carry no expected verdict:
 * FeedUtf8 and FeedUtf8Plainly get the same cuts and must end in the same state. A mistake both
 * share, say in the ranges from Announced, can therefore show only in the tables.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct CheckCase {
  const char* what;
  // Built from a literal, so it would end at the first zero byte; a case holding one needs an
  // explicit length.
  std::string bytes;
  bool wellFormed;
  bool multiByte;
};

TEST(Utf8CheckTest, Table) {
  const std::vector<CheckCase> cases = {
      {"empty", "", true, false},
      {"ASCII", "plain text\r\n", true, false},
      {"Cyrillic", "Справка", true, true},
      {"the byte order mark", "\xEF\xBB\xBF", true, true},
      {"box drawing and a four-byte character", "║═ \xF0\x9F\x98\x80", true,
       true},
      {"the largest code point", "\xF4\x8F\xBF\xBF", true, true},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, true},
      {"a lead byte past F4", "\xF5\x80\x80\x80", false, false},
      {"an overlong slash", "\xC0\xAF", false, false},
      {"an overlong two-byte form", "\xC1\xBF", false, false},
      {"an overlong three-byte form", "\xE0\x9F\xBF", false, true},
      {"the smallest three-byte form", "\xE0\xA0\x80", true, true},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", false, true},
      {"a surrogate", "\xED\xA0\x80", false, true},
      {"the last before the surrogates", "\xED\x9F\xBF", true, true},
      {"a lone continuation byte", "a\x80", false, false},
      {"a sequence cut short", "\xD0", false, true},
      {"a sequence broken by ASCII",
       "\xD0"
       "a",
       false, true},
      {"code page 866 Cyrillic", "\x91\xAF\xE0\xA0\xA2\xAA\xA0", false, false},
      {"Cyrillic words among ASCII", "Жук и жаба: Ёж.", true, true},
      {"Cyrillic, then a sequence cut short", "Жук\xD0", false, true},
      {"Cyrillic, then an overlong form", "Жук\xC0\x80", false, true},
      {"Cyrillic, then a three-byte character", "Жук №", true, true},
      {"a long ASCII run, then Cyrillic", std::string(100, 'a') + "Ж", true,
       true},
      {"ASCII longer than eight bytes, then a bad byte", "0123456789abcdef\xFF",
       false, false},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    Utf8Check whole;
    FeedUtf8(whole, c.bytes.data(), static_cast<int>(c.bytes.size()));
    EXPECT_EQ(IsWellFormed(whole), c.wellFormed);
    // For ill-formed bytes the flag depends on how far the check got: C0 AF fails at its lead and
    // leaves it false, E0 9F BF sets it before 9F is refused.
    if (c.wellFormed) {
      EXPECT_EQ(whole.multiByte, c.multiByte);
    }
    // Fed a byte at a time, as across the reads of a file, it says the same.
    Utf8Check pieces;
    // One byte never fills a block, so the state alone links the calls: E0 leaves low at A0, and
    // the next call refuses 9F by it.
    for (char b : c.bytes) FeedUtf8(pieces, &b, 1);
    EXPECT_EQ(IsWellFormed(pieces), c.wellFormed);
  }
}

// The sixteen-byte steps judge as the byte-by-byte check does, on text
// made of the pieces that matter to them, fed whole and in pieces.
TEST(Utf8CheckTest, TheWideStepsAgreeWithTheByteByByteCheck) {
  // The order matters: the first seven are well-formed ASCII or two-byte pieces, the ones the
  // blocks accept, and the 7 below picks just these.
  const std::vector<std::string> kPieces = {
      "a",        "word ",       "\r\n",         "\xD0\x96",         "\xD1\x8F",
      "\xC2\x80", "\xDF\xBF",    "\xC0\xAF",     "\xC1\xBF",         "\x80",
      "\xBF",     "\xD0",        "\xE2\x94\x80", "\xF0\x9F\x98\x80", "\xF5",
      "\xFF",     "\xED\xA0\x80"};
  // The fixed seed gives the same texts and cuts on every run, so a failure can be repeated.
  std::mt19937 random(866);
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const int pieces = static_cast<int>(random() % 40);
    // Mostly valid text, so that the wide steps get far before a fault.
    const size_t kinds = random() % 4 == 0 ? kPieces.size() : 7;
    for (int i = 0; i < pieces; ++i) text += kPieces[random() % kinds];
    Utf8Check wide;
    Utf8Check plain;
    size_t at = 0;
    while (at < text.size()) {
      // Either all that is left or 1 to that many bytes, never 0, so the loop ends. A cut may part
      // D0 from 96, which leaves needed at 1 between calls.
      const size_t part = random() % 2 == 0 ? text.size() - at
                                            : 1 + random() % (text.size() - at);
      FeedUtf8(wide, text.data() + at, static_cast<int>(part));
      FeedUtf8Plainly(plain, text.data() + at, static_cast<int>(part));
      at += part;
    }
    ASSERT_EQ(wide.valid, plain.valid) << text;
    ASSERT_EQ(wide.needed, plain.needed) << text;
    ASSERT_EQ(wide.multiByte, plain.multiByte) << text;
  }
}

TEST(LengthOfWholeCharactersTest, DropsOnlyAnIncompleteLastCharacter) {
  struct Case {
    std::string bytes;
    int length;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"abc", 3},
      {"a\xD0\x96", 3},
      {"a\xD0", 1},
      {"a\xE2\x94", 1},
      {"a\xE2\x94\x80", 4},
      {"a\xF0\x9F\x98", 1},
      {"a\xF0\x9F\x98\x80", 5},
      // Continuation bytes without a lead are not a character to complete.
      {"a\x80\x80", 3},
      {"\x80\x80\x80\x80\x80", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // For a F0 9F 98 the lead is found at back 3 and announces 3, so 4 - 3 = 1 byte stays. Five 80
    // bytes show no lead within four steps and keep their full length.
    EXPECT_EQ(LengthOfWholeCharacters(c.bytes.data(),
                                      static_cast<int>(c.bytes.size())),
              c.length);
  }
}

}  // namespace
