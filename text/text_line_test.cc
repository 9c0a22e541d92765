#include "text/text_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

std::string Repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TextLine Line(const std::string& bytes) { return TextLine(std::string_view(bytes)); }

std::string Bytes(const TextLine& line) { return std::string(View(line)); }

TextLine Removed(const std::string& bytes, int index, int count) {
  TextLine line = Line(bytes);
  Remove(line, index, count);
  return line;
}

TextLine Inserted(const std::string& text, const std::string& bytes,
                  int index) {
  TextLine line = Line(bytes);
  Insert(Line(text), line, index);
  return line;
}

std::string Same(const TextLine& a, const TextLine& b) {
  // Both operators, so a != that is not the negation of == shows up too.
  bool equal = a == b;
  bool different = a != b;
  if (equal == different) return "inconsistent";
  return equal ? "equal" : "different";
}

// Every operation's answer as bytes: a text's cells, a position in decimal,
// or the word for a comparison.
struct LimitCase {
  const char* what;
  std::function<std::string()> operation;
  std::string expected;
};

TEST(TextLineTest, OperationsAtTheirLimits) {
  const std::string a250 = Repeat('a', 250);
  const std::string b255 = Repeat('b', 255);
  const std::vector<LimitCase> cases = {
      // Remove
      {"Remove 1 at 1", [] { return Bytes(Removed("abcdef", 1, 1)); }, "bcdef"},
      {"Remove 100 at 3", [] { return Bytes(Removed("abcdef", 3, 100)); },
       "ab"},
      {"Remove from the middle", [] { return Bytes(Removed("abcdef", 3, 2)); },
       "abef"},
      {"Remove exactly to the end", [] { return Bytes(Removed("abcdef", 4, 3)); },
       "abc"},
      {"Remove the last character",
       [] { return Bytes(Removed("abcdef", 6, 1)); }, "abcde"},
      {"Remove at index 0", [] { return Bytes(Removed("abcdef", 0, 2)); },
       "abcdef"},
      {"Remove at a negative index",
       [] { return Bytes(Removed("abcdef", -1, 3)); }, "abcdef"},
      {"Remove past the length", [] { return Bytes(Removed("abcdef", 7, 1)); },
       "abcdef"},
      {"Remove count 0", [] { return Bytes(Removed("abcdef", 2, 0)); },
       "abcdef"},
      {"Remove negative count", [] { return Bytes(Removed("abcdef", 2, -1)); },
       "abcdef"},
      {"Remove from a full line",
       [&] { return Bytes(Removed(b255, 1, 254)); }, "b"},
      // Joining
      {"join 250 + 10 keeps 255",
       [&] { return Bytes(Line(a250) + Line("0123456789")); }, a250 + "01234"},
      {"join of two short texts", [] { return Bytes(Line("ab") + Line("cd")); },
       "abcd"},
      {"join onto a full line", [&] { return Bytes(Line(b255) + Line("x")); },
       b255},
      {"join of empty texts", [] { return Bytes(TextLine() + TextLine()); }, ""},
      {"a chain of joins keeps the first 255 of the whole",
       [] {
         return Bytes(Line(Repeat('p', 200)) + Line(Repeat('q', 100)) +
                      Line("xyz"));
       },
       Repeat('p', 200) + Repeat('q', 55)},
      {"join of a line with itself",
       [] {
         TextLine line = Line("ab");
         return Bytes(line + line);
       },
       "abab"},
      // Insert
      {"Insert xyz at 254 into 255 characters",
       [&] { return Bytes(Inserted("xyz", b255, 254)); },
       Repeat('b', 253) + "xy"},
      {"Insert at 1 into a full line pushes the end out",
       [&] { return Bytes(Inserted("xyz", b255, 1)); },
       "xyz" + Repeat('b', 252)},
      {"Insert past the end of a full line",
       [&] { return Bytes(Inserted("xyz", b255, 256)); }, b255},
      {"Insert loses only part of the tail",
       [] { return Bytes(Inserted("xyz", Repeat('a', 249) + "BCDE", 250)); },
       Repeat('a', 249) + "xyzBCD"},
      {"Insert at 10 into abc appends",
       [] { return Bytes(Inserted("xyz", "abc", 10)); }, "abcxyz"},
      {"Insert at length + 1 appends",
       [] { return Bytes(Inserted("xyz", "abc", 4)); }, "abcxyz"},
      {"Insert at the last position",
       [] { return Bytes(Inserted("xyz", "abc", 3)); }, "abxyzc"},
      {"Insert in the middle", [] { return Bytes(Inserted("xyz", "abc", 2)); },
       "axyzbc"},
      {"Insert at index 0", [] { return Bytes(Inserted("xyz", "abc", 0)); },
       "xyzabc"},
      {"Insert at a negative index",
       [] { return Bytes(Inserted("xyz", "abc", INT_MIN)); }, "xyzabc"},
      {"Insert of the empty text", [] { return Bytes(Inserted("", "abc", 2)); },
       "abc"},
      {"Insert into the empty line",
       [] { return Bytes(Inserted("xyz", "", 5)); }, "xyz"},
      {"Insert of a line into itself",
       [] {
         TextLine line = Line("abc");
         Insert(line, line, 2);
         return Bytes(line);
       },
       "aabcbc"},
      // Find
      {"Find of the empty text",
       [] { return std::to_string(Find(TextLine(), Line("abc"))); }, "0"},
      {"Find in the empty line",
       [] { return std::to_string(Find(Line("a"), TextLine())); }, "0"},
      {"Find of a text longer than the line",
       [] { return std::to_string(Find(Line("abcd"), Line("abc"))); }, "0"},
      {"Find at the start",
       [] { return std::to_string(Find(Line("ab"), Line("abcab"))); }, "1"},
      {"Find at the very end",
       [] { return std::to_string(Find(Line("ef"), Line("abcdef"))); }, "5"},
      {"Find of the whole line",
       [] { return std::to_string(Find(Line("abc"), Line("abc"))); }, "1"},
      {"Find gives the first of overlapping occurrences",
       [] { return std::to_string(Find(Line("aab"), Line("aaab"))); }, "2"},
      {"Find is case-sensitive",
       [] { return std::to_string(Find(Line("B"), Line("abc"))); }, "0"},
      {"Find of a NUL",
       [] { return std::to_string(Find(Line("\0"s), Line("a\0b"s))); }, "2"},
      {"Find looks past a NUL",
       [] { return std::to_string(Find(Line("b"), Line("a\0b"s))); }, "3"},
      {"Find of a text cut short at the end",
       [] { return std::to_string(Find(Line("fg"), Line("abcdef"))); }, "0"},
      // Slice
      {"Slice abc from 0 count 2", [] { return Bytes(Slice(Line("abc"), 0, 2)); },
       "ab"},
      {"Slice from a very negative index",
       [] { return Bytes(Slice(Line("abc"), INT_MIN, 1)); }, "a"},
      {"Slice abc from 4 count 1", [] { return Bytes(Slice(Line("abc"), 4, 1)); },
       ""},
      {"Slice with a negative count",
       [] { return Bytes(Slice(Line("abc"), 2, -1)); }, ""},
      {"Slice with count 0", [] { return Bytes(Slice(Line("abc"), 1, 0)); }, ""},
      {"Slice stops at the end",
       [] { return Bytes(Slice(Line("abc"), 2, INT_MAX)); }, "bc"},
      {"Slice of the last character",
       [] { return Bytes(Slice(Line("abc"), 3, 1)); }, "c"},
      {"Slice in the middle", [] { return Bytes(Slice(Line("abcdef"), 2, 3)); },
       "bcd"},
      // Assignment
      {"a longer string is cut",
       [] { return Bytes(Line(Repeat('z', 300))); }, Repeat('z', 255)},
      {"a longer literal is cut",
       [] { return Bytes(TextLine(Repeat('z', 256).c_str())); },
       Repeat('z', 255)},
      {"assignment copies",
       [] {
         TextLine source = Line("abc");
         TextLine target = Line("longer text");
         target = source;
         Remove(source, 1, 1);
         return Bytes(target);
       },
       "abc"},
      {"self-assignment keeps the value",
       [] {
         TextLine line = Line("abc");
         TextLine& same = line;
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
      {"cells past the length do not matter",
       [] { return Same(Removed("abcdef", 3, 4), Line("ab")); }, "equal"},
      // FromChar and NUL
      {"FromChar of NUL", [] { return Bytes(FromChar('\0')); }, "\0"s},
      {"FromChar of a code page 866 letter",
       [] { return Bytes(FromChar('\xE0')); }, "\xE0"},
      {"a NUL inside a line counts",
       [] { return std::to_string(Length(Line("a\0b"s))); }, "3"},
      {"CharAt reads the NUL",
       [] { return std::to_string(static_cast<int>(CharAt(Line("a\0b"s), 2))); },
       "0"},
      {"CharAt reads the last cell",
       [] { return Bytes(FromChar(CharAt(Line("abc"), 3))); }, "c"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.operation(), c.expected);
  }
}

TEST(TextLineTest, UpperLatinChangesOnlyLatinSmallLetters) {
  const std::string small = "abcdefghijklmnopqrstuvwxyz";
  const std::string capital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char c = static_cast<char>(byte);
    size_t letter = small.find(c);
    char expected = letter == std::string::npos ? c : capital[letter];
    EXPECT_EQ(UpperLatin(c), expected);
  }
}

}  // namespace
