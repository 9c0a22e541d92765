/*
 * Checks the console conversions against tables of expected text, often in pieces cut inside a
 * character. Three helpers do what a caller must: keep one decoder or surrogate half for all
 * pieces, append what each call returns, then append what the Finish function adds. Each helper
 * call starts from fresh state, so cases do not affect one another. The last two tests send all
 * 256 bytes out and back, and check which arguments are converted at all.
 */
#include "text/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/cp866.h"

namespace {

using namespace std::string_literals;

// "Справка" in code page 866.
const std::string kSpravka866 = "\x91\xAF\xE0\xA0\xA2\xAA\xA0";

std::u16string ToUtf16InPieces(const std::vector<std::string>& pieces) {
  Utf8Decoder decoder;
  std::u16string all;
  for (const std::string& piece : pieces) {
    // The buffer is sized afresh for each piece, two units per byte and two over, as Utf8ToUtf16
    // asks; an empty piece still gets a buffer and must leave a waiting character as it is.
    std::vector<char16_t> out(2 * piece.size() + 2);
    int n = Utf8ToUtf16(decoder, piece.data(), static_cast<int>(piece.size()),
                        out.data());
    all.append(out.data(), static_cast<size_t>(n));
  }
  char16_t rest[1];
  int n = FinishUtf8ToUtf16(decoder, rest);
  all.append(rest, static_cast<size_t>(n));
  return all;
}

std::string Utf8ToCp866InPieces(const std::vector<std::string>& pieces) {
  Utf8Decoder decoder;
  std::string all;
  for (const std::string& piece : pieces) {
    // The '#' filling would show in the result if the returned count ran past the bytes written.
    std::string out(piece.size() + 1, '#');
    int n = Utf8ToCp866(decoder, piece.data(), static_cast<int>(piece.size()),
                        out.data());
    all.append(out.data(), static_cast<size_t>(n));
  }
  char rest[1];
  all.append(rest, static_cast<size_t>(FinishUtf8ToCp866(decoder, rest)));
  return all;
}

std::string Utf16ToCp866InPieces(const std::vector<std::u16string>& pieces) {
  // Zero means no half is waiting; a first half left by one piece stays here until the next piece
  // or the finish settles it.
  char16_t high = 0;
  std::string all;
  for (const std::u16string& piece : pieces) {
    std::string out(piece.size() + 1, '#');
    int n = Utf16ToCp866(&high, piece.data(), static_cast<int>(piece.size()),
                         out.data());
    all.append(out.data(), static_cast<size_t>(n));
  }
  char rest[1];
  all.append(rest, static_cast<size_t>(FinishUtf16ToCp866(&high, rest)));
  return all;
}

// What the Windows console is given for the program's own text.
TEST(ConsoleTextTest, CodePage866AsUtf16) {
  struct Case {
    std::string cp866;
    std::u16string utf16;
  };
  const std::vector<Case> cases = {
      {"", u""},
      {"plain (y/n) \r\n", u"plain (y/n) \r\n"},
      {kSpravka866 + ".hlf", u"Справка.hlf"},
      {"\xF0\xF1\xFC\xB3\xC5\xDB\xFF", u"Ёё№│┼█\u00A0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp866);
    // One unit over, so that the buffer is not empty for the empty text.
    std::vector<char16_t> out(c.cp866.size() + 1);
    int n = Cp866ToUtf16(c.cp866.data(), static_cast<int>(c.cp866.size()),
                         out.data());
    EXPECT_EQ(std::u16string(out.data(), static_cast<size_t>(n)), c.utf16);
  }
}

// A UTF-8 page reaches the Windows console in buffers that may cut a
// character anywhere.
TEST(ConsoleTextTest, Utf8InPiecesAsUtf16) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::u16string utf16;
  };
  // An incomplete but so far valid sequence becomes one U+FFFD, as E2 95 does at the end. In the
  // ill-formed cases each byte gets its own: C0 AF would spell 2F, ED A0 80 the surrogate D800 and
  // F4 90 80 80 the value 110000, so they give two, three and four.
  const std::vector<Case> cases = {
      {"ASCII", {"<PRE>\r\n"}, u"<PRE>\r\n"},
      {"whole characters", {"Текст", " ║"}, u"Текст ║"},
      {"two bytes cut", {"Т\xD0", "\xB5кст"}, u"Текст"},
      {"three bytes cut after one", {"\xE2", "\x95\x91"}, u"║"},
      {"three bytes cut after two", {"\xE2\x95", "\x91"}, u"║"},
      {"four bytes one at a time",
       {"\xF0", "\x9F", "\x98", "\x80"},
       u"\U0001F600"},
      {"an empty piece between", {"\xD0", "", "\x96"}, u"Ж"},
      {"cut short at the end", {"ok\xE2\x95"}, u"ok\uFFFD"},
      {"broken off by ASCII", {"\xD0", "a"}, u"\uFFFDa"},
      {"a lone continuation byte",
       {"a\x80"
        "b"},
       u"a\uFFFDb"},
      {"an overlong slash", {"\xC0\xAF"}, u"\uFFFD\uFFFD"},
      {"a surrogate", {"\xED\xA0\x80"}, u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", {"\xF4\x90\x80\x80"}, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"the largest code point", {"\xF4\x8F\xBF", "\xBF"}, u"\U0010FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ToUtf16InPieces(c.pieces), c.utf16);
  }
}

// An answer or a name typed at a UTF-8 terminal.
TEST(ConsoleTextTest, TypedUtf8AsCodePage866) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::string cp866;
  };
  // The seven bytes of the last case give five '?': one each for 91 and AF, one for E0 A0 A2
  // together, and one each for AA and A0.
  const std::vector<Case> cases = {
      {"ASCII", {"y\n"}, "y\n"},
      {"the Russian yes and no",
       {"н\n", "Н\n", "т\n", "Т\n"},
       "\xAD\n\x8D\n\xE2\n\x92\n"},
      {"a name", {"Справка.htm\n"}, kSpravka866 + ".htm\n"},
      {"a name cut inside a character", {"Спр\xD0", "\xB0вка"}, kSpravka866},
      {"characters code page 866 lacks", {"€ \xF0\x9F\x98\x80 é"}, "? ? ?"},
      {"ill-formed bytes",
       {"\xFF"
        "a\xD0"},
       "?a?"},
      // E0 A0 A2 in the middle happens to be well-formed: U+0822, which the
      // code page lacks.
      {"code page 866 bytes typed at a UTF-8 terminal", {kSpravka866}, "?????"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToCp866InPieces(c.pieces), c.cp866);
  }
}

// An answer or a name typed at the Windows console.
TEST(ConsoleTextTest, TypedUtf16AsCodePage866) {
  struct Case {
    const char* what;
    std::vector<std::u16string> pieces;
    std::string cp866;
  };
  // A pair counts as one character even when cut: D83D waits without output, and DE00 then writes
  // the only '?'. Before an ordinary b the waiting half writes its own '?' first.
  const std::vector<Case> cases = {
      {"ASCII with the console's line end", {u"y\r\n"}, "y\r\n"},
      {"the Russian yes", {u"н\r\n"}, "\xAD\r\n"},
      {"a name in two reads", {u"Спр", u"авка"}, kSpravka866},
      {"a character code page 866 lacks", {u"€x"}, "?x"},
      {"a surrogate pair", {u"a\U0001F600b"}, "a?b"},
      {"a surrogate pair cut between reads",
       {u"a\xD83D",
        u"\xDE00"
        "b"},
       "a?b"},
      {"a lone second half",
       {u"\xDE00"
        "b"},
       "?b"},
      {"a lone first half",
       {u"\xD83D"
        "b"},
       "?b"},
      {"a first half at the end", {u"a\xD83D"}, "a?"},
      {"Ctrl+Z stays SUB", {u"\x1A\r\n"}, "\x1A\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf16ToCp866InPieces(c.pieces), c.cp866);
  }
}

// Every byte of the code page comes back from the console as it went out,
// through UTF-8 and through UTF-16: the table and its reverse agree.
TEST(ConsoleTextTest, EveryByteComesBackFromBothConsoles) {
  std::string all;
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  // Three bytes for each character is the most Cp866ToUtf8 writes, and one more holds its closing
  // NUL: 769 for 256 bytes.
  std::vector<char> utf8(3 * all.size() + 1);
  int n = Cp866ToUtf8(all.data(), static_cast<int>(all.size()), utf8.data());
  // The length n is passed along because byte 0 is part of the text and would end a plain C
  // string.
  EXPECT_EQ(
      Utf8ToCp866InPieces({std::string(utf8.data(), static_cast<size_t>(n))}),
      all);
  std::vector<char16_t> utf16(all.size());
  Cp866ToUtf16(all.data(), static_cast<int>(all.size()), utf16.data());
  EXPECT_EQ(Utf16ToCp866InPieces({std::u16string(utf16.begin(), utf16.end())}),
            all);
}

TEST(ConsoleTextTest, WhichArgumentsAreConverted) {
  struct Case {
    const char* what;
    std::string argument;
    bool converted;
    std::string cp866;  // when converted
  };
  // One bad character refuses the whole argument, however much before or after it converts: Ж
  // alone would do, but not after C0 AF.
  const std::vector<Case> cases = {
      {"UTF-8 Cyrillic", "Справка.hlf", true, kSpravka866 + ".hlf"},
      {"yo, the number sign, box drawing, no-break space", "Ёё№│\u00A0", true,
       "\xF0\xF1\xFC\xB3\xFF"},
      {"ASCII stays as it is", "RarEze.hlf", false, ""},
      {"code page 866 bytes are not UTF-8", kSpravka866 + ".hlf", false, ""},
      {"a character code page 866 lacks", "Справка€.hlf", false, ""},
      {"a character beyond U+FFFF", "a\xF0\x9F\x98\x80", false, ""},
      {"cut inside a character", "Справк\xD0", false, ""},
      {"an overlong form",
       "\xC0\xAF"
       "Ж",
       false, ""},
      {"empty", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shows that a refused argument leaves the output string alone.
    std::string out = "untouched";
    EXPECT_EQ(ConvertsExactlyToCp866(c.argument, &out), c.converted);
    EXPECT_EQ(out, c.converted ? c.cp866 : "untouched");
  }
}

}  // namespace
