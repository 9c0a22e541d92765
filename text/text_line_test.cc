/*
 * Checks the line type at its edges: the 255-byte capacity, positions outside the line,
 * self-assignment, and NUL bytes within a text. A table pairs each operation with the bytes,
 * number or word it must give, and one loop runs them all. The letter conversion is checked
 * separately over every byte value.
 */
#include "text/text_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

std::string Repeat(char c, int n) {
  return std::string(static_cast<size_t>(n), c);
}

// Goes through a view so that NUL bytes in the string are kept; the constructor from a C string
// would end the line at the first one.
TextLine Line(const std::string& bytes) {
  return TextLine(std::string_view(bytes));
}

std::string Bytes(const TextLine& line) {
  return std::string(View(line));
}

std::string Same(const TextLine& a, const TextLine& b) {
  // Both operators, so a != that is not the negation of == shows up too.
  bool equal = a == b;
  bool different = a != b;
  // The two operators must disagree for any pair, so the same answer from both is reported as a
  // third word that no case expects.
  if (equal == different) return "inconsistent";
  return equal ? "equal" : "different";
}

// Every operation's answer as bytes: a text's cells, a number in decimal,
// or the word for a comparison.
struct LimitCase {
  const char* what;
  std::function<std::string()> operation;
  std::string expected;
};

TEST(TextLineTest, OperationsAtTheirLimits) {
  const std::string a250 = Repeat('a', 250);
  const std::string b255 = Repeat('b', 255);
  // The operations run later, in the loop, and may hold references to the two strings above
  // because those live as long as the table. Among the slices, INT_MIN is raised to position 1 and
  // its count stays 1, giving "a", while INT_MAX from position 2 is limited to the 2 bytes left,
  // giving "bc".
  const std::vector<LimitCase> cases = {
      // Joining
      {"join 250 + 10 keeps 255",
       [&] { return Bytes(Line(a250) + Line("0123456789")); }, a250 + "01234"},
      {"join of two short texts", [] { return Bytes(Line("ab") + Line("cd")); },
       "abcd"},
      {"join onto a full line", [&] { return Bytes(Line(b255) + Line("x")); },
       b255},
      {"join of empty texts", [] { return Bytes(TextLine() + TextLine()); },
       ""},
      {"a chain of joins keeps the first 255 of the whole",
       [] {
         // The first join already fills the line with 200 p and 55 q, so the second finds no room
         // and drops "xyz" whole.
         return Bytes(Line(Repeat('p', 200)) + Line(Repeat('q', 100)) +
                      Line("xyz"));
       },
       Repeat('p', 200) + Repeat('q', 55)},
      {"join of a line with itself",
       [] {
         // Both operands are the same object; the join appends to a copy, so the right side still
         // has its length of 2 when it is read.
         TextLine line = Line("ab");
         return Bytes(line + line);
       },
       "abab"},
      // Slice
      {"Slice abc from 0 count 2",
       [] { return Bytes(Slice(Line("abc"), 0, 2)); }, "ab"},
      {"Slice from a very negative index",
       [] { return Bytes(Slice(Line("abc"), INT_MIN, 1)); }, "a"},
      {"Slice abc from 4 count 1",
       [] { return Bytes(Slice(Line("abc"), 4, 1)); }, ""},
      {"Slice with a negative count",
       [] { return Bytes(Slice(Line("abc"), 2, -1)); }, ""},
      {"Slice with count 0", [] { return Bytes(Slice(Line("abc"), 1, 0)); },
       ""},
      {"Slice stops at the end",
       [] { return Bytes(Slice(Line("abc"), 2, INT_MAX)); }, "bc"},
      {"Slice of the last character",
       [] { return Bytes(Slice(Line("abc"), 3, 1)); }, "c"},
      {"Slice in the middle", [] { return Bytes(Slice(Line("abcdef"), 2, 3)); },
       "bcd"},
      // Assignment
      {"a longer string is cut", [] { return Bytes(Line(Repeat('z', 300))); },
       Repeat('z', 255)},
      {"a longer literal is cut",
       [] { return Bytes(TextLine(Repeat('z', 256).c_str())); },
       Repeat('z', 255)},
      {"assignment copies",
       [] {
         TextLine source = Line("abc");
         TextLine target = Line("longer text");
         // The target was longer before, so its length must shrink to 3 for the old tail to
         // vanish.
         target = source;
         // Changing the source afterwards shows that the target holds its own cells.
         source = Line("x");
         return Bytes(target);
       },
       "abc"},
      {"self-assignment keeps the value",
       [] {
         TextLine line = Line("abc");
         TextLine& same = line;
         // Through the reference, operator= meets its own address and skips the copy.
         line = same;
         return Bytes(line);
       },
       "abc"},
      // Equality
      {"equal texts", [] { return Same(Line("abc"), Line("abc")); }, "equal"},
      {"empty texts", [] { return Same(TextLine(), Line("")); }, "equal"},
      {"letter case matters", [] { return Same(Line("abc"), Line("abC")); },
       "different"},
      {"length matters", [] { return Same(Line("abc"), Line("abcd")); },
       "different"},
      {"bytes after a NUL matter",
       [] { return Same(Line("a\0b"s), Line("a\0c"s)); }, "different"},
      {"a trailing NUL matters", [] { return Same(Line("a\0"s), Line("a")); },
       "different"},
      // NUL
      {"a NUL inside a line counts",
       [] { return std::to_string(Length(Line("a\0b"s))); }, "3"},
      {"CharAt reads the NUL",
       [] {
         return std::to_string(static_cast<int>(CharAt(Line("a\0b"s), 2)));
       },
       "0"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.operation(), c.expected);
  }
}

TEST(TextLineTest, UpperLatinChangesOnlyLatinLowerCase) {
  const std::string small = "abcdefghijklmnopqrstuvwxyz";
  const std::string capital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The counter is an int because a char could not reach 256 to end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char c = static_cast<char>(byte);
    size_t letter = small.find(c);
    // The letter c is found at 2 and expects capital[2], which is C; a byte not found, NUL and
    // those from 128 up included, expects itself.
    char expected = letter == std::string::npos ? c : capital[letter];
    EXPECT_EQ(UpperLatin(c), expected);
  }
}

}  // namespace
