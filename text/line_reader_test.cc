/*
 * Runs the line reader over bytes held in memory and compares lines, end state and error codes
 * with expected values. A test fills a ScriptedSource, ties a LineReader to it with BindReading
 * and then reads, so the order is always source, binding, reading. The source can cap the size of
 * a read or fail, which lets the same bytes arrive whole or in pieces. The tables share one set of
 * rules: LF or CR LF ends a line, and a SUB ends the data.
 */
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"
#include "text/failure.h"

namespace {

using namespace std::string_literals;

std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}

// Bytes 0..250 over and over, so a lost or doubled block shows in a compare.
std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  // 251 does not divide a power-of-two block size, so a missing block shifts all that follows:
  // losing 65536 bytes moves the pattern by 65536 % 251 = 25.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// Bytes from memory, a ByteSource whose reads can be cut short or fail.
class ScriptedSource final : public ByteSource {
 public:
  ScriptedSource(std::string bytes, int step)
      : bytes_(std::move(bytes)), step_(step) {}
  // Hands over the smallest of what is left, what was asked for and step_. With 10 bytes and a
  // step of 7 the reads give 7, 3 and then 0; a count of 0 with result 0 is how the end of the
  // data shows.
  int Read(char* buffer, int size, int* count) override {
    // failAfter_ is tested first, so reads_ counts only once a failure has been set. The failing
    // read leaves buffer and count untouched.
    if (failAfter_ >= 0 && reads_++ >= failAfter_) return 5;
    size_t part = bytes_.size() - at_;
    if (part > static_cast<size_t>(size)) part = static_cast<size_t>(size);
    if (step_ > 0 && part > static_cast<size_t>(step_))
      part = static_cast<size_t>(step_);
    bytes_.copy(buffer, part, at_);
    at_ += part;
    *count = static_cast<int>(part);
    return 0;
  }
  // The position goes back even when an error is returned. reads_ is not reset, so a rewind does
  // not renew the reads that FailAfter allows.
  int Rewind() override {
    at_ = 0;
    return rewindError_;
  }
  int Close() override { return 0; }
  void FailAfter(int reads) { failAfter_ = reads; }
  void FailRewind(int error) { rewindError_ = error; }

 private:
  std::string bytes_;
  int step_;  // 0: as much as asked for
  size_t at_ = 0;
  int failAfter_ = -1;
  int reads_ = 0;
  int rewindError_ = 0;
};

// --- Reading ---------------------------------------------------------------

struct Step {
  std::string line;
  // What AtEnd must say right after this line was read: true when no byte is left or a SUB comes
  // next.
  bool atEnd;
};

struct ReadCase {
  const char* what;
  std::string bytes;
  int maxLength;
  bool atEndAtStart;
  std::vector<Step> steps;
};

// lines lines of width bytes each, LF included: 'x's then LF.
std::string Filler(int lines, size_t width) {
  // width counts the LF, so it must be at least 1: width - 1 is unsigned and would wrap for 0.
  std::string bytes;
  for (int i = 0; i < lines; ++i) bytes += Repeat('x', width - 1) + "\n";
  return bytes;
}

std::vector<Step> FillerSteps(int lines, size_t width) {
  return std::vector<Step>(static_cast<size_t>(lines),
                           Step{Repeat('x', width - 1), false});
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// In the stored part a lone CR is dropped from the text but uses up one of the maxLength places:
// "ab\rcd" with a maximum of 3 takes a, b and the CR, gives "ab" and skips "cd". In the skipped
// rest a lone CR ends the line instead, so "abcdef\rghi" gives "abc" and then "ghi".
TEST(LineReaderTest, ReadLineFollowsTheLineRules) {
  const std::string s255 = Repeat('s', 255);
  // 655 lines of 100 bytes end at offset 65499, so what follows crosses the
  // end of the first read buffer at 65536.
  const std::string filler = Filler(655, 100);
  // The boundary cases depend on this size. From offset 65500, 35 'z's end at 65534, so the CR is
  // byte 65535, the last of the first buffer, and the LF is the first byte of the next.
  ASSERT_EQ(filler.size(), 65500u);
  // Literals are split after \x1A where a hex digit follows, since a hex escape takes in all the
  // hex digits after it: "\x1Aef" would be one character, not three. A {"", true} step after the
  // last line checks that reading past the end gives an empty line and stays at the end.
  const std::vector<ReadCase> cases = {
      {"LF line ends",
       "one\ntwo\n",
       255,
       false,
       {{"one", false}, {"two", true}, {"", true}}},
      {"CR LF line ends read like LF",
       "one\r\ntwo\r\n",
       255,
       false,
       {{"one", false}, {"two", true}, {"", true}}},
      {"empty lines",
       "\n\r\n\n",
       255,
       false,
       {{"", false}, {"", false}, {"", true}}},
      {"a lone CR is dropped", "ab\rcd\n", 255, false, {{"abcd", true}}},
      {"a CR counts: it takes the third place",
       "ab\rcd\nno\n",
       3,
       false,
       {{"ab", false}, {"no", true}}},
      {"a CR counts: it takes the fourth place",
       "ab\rcd\nno\n",
       4,
       false,
       {{"abc", false}, {"no", true}}},
      {"a CR counts: the line just fits",
       "ab\rcd\nno\n",
       5,
       false,
       {{"abcd", false}, {"no", true}}},
      {"a SUB ends the file",
       "ab\ncd\x1A"
       "ef\ngh\n",
       255,
       false,
       {{"ab", false}, {"cd", true}, {"", true}, {"", true}}},
      {"a SUB at the start",
       "\x1A"
       "abc\n",
       255,
       true,
       {{"", true}, {"", true}}},
      {"a SUB right after a line end",
       "ab\n\x1A\n",
       255,
       false,
       {{"ab", true}, {"", true}}},
      {"a line of 300",
       Repeat('a', 300) + "\nnext\n",
       255,
       false,
       {{Repeat('a', 255), false}, {"next", true}}},
      {"exactly 255 then CR LF",
       s255 + "\r\nnext\r\n",
       255,
       false,
       {{s255, false}, {"next", true}}},
      {"254 then CR LF: the CR fills the line",
       Repeat('s', 254) + "\r\nnext\n",
       255,
       false,
       {{Repeat('s', 254), false}, {"next", true}}},
      {"exactly 255 then the end of the data",
       s255,
       255,
       false,
       {{s255, true}}},
      {"an overlong line ending in a lone CR",
       "abcdef\rghi\n",
       3,
       false,
       {{"abc", false}, {"ghi", true}}},
      {"the cut right before a lone CR",
       "abc\rdef\n",
       3,
       false,
       {{"abc", false}, {"def", true}}},
      {"the cut right before CR LF",
       "abc\r\ndef\n",
       3,
       false,
       {{"abc", false}, {"def", true}}},
      {"the cut one byte before CR LF",
       "abcd\r\nx\n",
       3,
       false,
       {{"abc", false}, {"x", true}}},
      {"a lone CR after the cut, then CR LF",
       "abcd\r\r\nx\n",
       3,
       false,
       {{"abc", false}, {"", false}, {"x", true}}},
      {"a CR in the skipped rest",
       Repeat('a', 256) + "\rnext\n",
       255,
       false,
       {{Repeat('a', 255), false}, {"next", true}}},
      {"a SUB met while skipping",
       "abcdef\x1Aghi\nmore\n",
       3,
       false,
       {{"abc", true}, {"", true}}},
      {"a SUB right after the cut",
       "abc\x1A\nmore\n",
       3,
       false,
       {{"abc", true}, {"", true}}},
      {"the last line without a line end",
       "ab\ncd",
       255,
       false,
       {{"ab", false}, {"cd", true}, {"", true}}},
      {"an overlong last line without a line end",
       "abcdef",
       3,
       false,
       {{"abc", true}}},
      {"one byte over the maximum, then the end of the data",
       "abcd",
       3,
       false,
       {{"abc", true}}},
      {"an empty file", "", 255, true, {{"", true}, {"", true}}},
      {"an answer of at most 10",
       "yes, overwrite it\r\nn\r\n",
       10,
       false,
       {{"yes, overw", false}, {"n", true}}},
      {"NUL, TAB and bytes 128 to 255 are stored",
       "a\0b\t\x80\xA0\xFF\n"s,
       255,
       false,
       {{"a\0b\t\x80\xA0\xFF"s, true}}},
      {"a short line replaces a longer one",
       "xy\n",
       255,
       false,
       {{"xy", true}}},
      {"a line longer than the read buffer",
       Repeat('q', 70000) + "\nnext\n",
       255,
       false,
       {{Repeat('q', 255), false}, {"next", true}}},
      {"a line across the read buffer's end",
       filler + Repeat('y', 100) + "\nend", 255, false,
       Then(FillerSteps(655, 100), {{Repeat('y', 100), false}, {"end", true}})},
      {"CR LF split across the read buffer's end",
       filler + Repeat('z', 35) + "\r\nafter\n", 255, false,
       Then(FillerSteps(655, 100),
            {{Repeat('z', 35), false}, {"after", true}})},
      {"skipped CR LF split across the read buffer's end",
       Repeat('q', 65535) + "\r\nafter\n",
       255,
       false,
       {{Repeat('q', 255), false}, {"after", true}}},
      {"skipped lone CR at the read buffer's end",
       Repeat('q', 65535) + "\rnext\n",
       255,
       false,
       {{Repeat('q', 255), false}, {"next", true}}},
      {"LF first in the second read buffer after a cut",
       Repeat('q', 65536) + "\nnext\n",
       255,
       false,
       {{Repeat('q', 255), false}, {"next", true}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each file is read once as a whole and once in pieces of 7 bytes, as a
    // pipe may hand it over.
    for (int step : {0, 7}) {
      SCOPED_TRACE(step);
      ScriptedSource source(c.bytes, step);
      LineReader in;
      BindReading(in, source, Line("help"));
      EXPECT_EQ(AtEnd(in), c.atEndAtStart);
      for (size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        // Whatever the line held before must not show through.
        TextLine line = Line(Repeat('#', 255));
        ReadLine(in, line, c.maxLength);
        EXPECT_EQ(std::string(View(line)), c.steps[i].line);
        EXPECT_EQ(AtEnd(in), c.steps[i].atEnd);
        EXPECT_EQ(AtEnd(in), c.steps[i].atEnd) << "AtEnd consumed a byte";
      }
      Close(in);
    }
  }
}

// A line cut at its maximum tells whether the skipping dropped anything
// but the line's end.
TEST(LineReaderTest, ReadLineTellsWhetherTheRestWasDropped) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string line;
    // True if a byte other than the line's end was skipped. With 4 places, "abc\r\nx" fills them
    // with the CR and skips just the LF, so false; "abc\rd\nx" loses the d, so true.
    bool dropped;
    std::string next;
  };
  const std::vector<Case> cases = {
      {"shorter", "ab\r\nx", "ab", false, "x"},
      {"exactly the maximum, then LF", "abcd\nx", "abcd", false, "x"},
      {"exactly the maximum, then CR LF", "abcd\r\nx", "abcd", false, "x"},
      {"exactly the maximum, then a lone CR", "abcd\rx", "abcd", false, "x"},
      {"exactly the maximum, then the end", "abcd", "abcd", false, ""},
      {"exactly the maximum, then a SUB", "abcd\x1Ax", "abcd", false, ""},
      {"one more byte", "abcde\r\nx", "abcd", true, "x"},
      // The CR counts: it fills the line, and what follows is dropped.
      {"a CR as the fourth, then a byte", "abc\rd\nx", "abc", true, "x"},
      {"a CR as the fourth, then LF", "abc\r\nx", "abc", false, "x"},
      {"dropped up to a SUB", "abcdef\x1A", "abcd", true, ""},
      {"a long rest across reads", "abcd" + Repeat('z', 70000) + "\nx", "abcd",
       true, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSource source(c.bytes, 0);
    LineReader in;
    BindReading(in, source, Line("help"));
    // As long as the maximum, with no room for a terminator, so the text has to be built from the
    // returned length.
    char cells[4];
    // Starts as the opposite of the expected value, so a ReadLine that leaves it unset fails the
    // case.
    bool dropped = !c.dropped;
    int length = ReadLine(in, cells, 4, &dropped);
    EXPECT_EQ(std::string(cells, static_cast<size_t>(length)), c.line);
    EXPECT_EQ(dropped, c.dropped);
    TextLine next;
    ReadLine(in, next, 255);
    EXPECT_EQ(std::string(View(next)), c.next);
  }
}

// A long line reads whole into storage as long as it.
TEST(LineReaderTest, ReadLineIntoLargeStorage) {
  const std::string line = Pattern(100000);
  std::string bytes;
  // LF and SUB would end the line early and a CR would be dropped, so they become 'x'. The other
  // values, NUL included, must come back unchanged.
  for (char c : line)
    bytes += (c == '\n' || c == '\r' || c == '\x1A') ? 'x' : c;
  ScriptedSource source(bytes + "\r\nnext", 0);
  LineReader in;
  BindReading(in, source, Line("help"));
  std::vector<char> cells(200000);
  bool dropped = true;
  int length = ReadLine(in, cells.data(), 200000, &dropped);
  EXPECT_EQ(std::string(cells.data(), static_cast<size_t>(length)), bytes);
  EXPECT_FALSE(dropped);
  EXPECT_EQ(ReadLine(in, cells.data(), 200000), 4);
}

// Marks are taken as whole three-byte sequences at the current position. An incomplete one,
// "\xEF\xBB" at the end or before a SUB, counts as 0 and its bytes must still come out of
// ReadLine, so the search may not consume bytes that turn out to be no mark.
TEST(LineReaderTest, SkipByteOrderMarksTakesOnlyMarksAtThePosition) {
  struct Case {
    std::string bytes;
    int step;
    int marks;
    std::string line;
  };
  const std::string mark = "\xEF\xBB\xBF";
  const std::vector<Case> cases = {
      {"", 0, 0, ""},
      {mark + "@T", 0, 1, "@T"},
      {mark + mark + mark + "x", 0, 3, "x"},
      // Handed over a byte at a time, as a pipe may.
      {mark + mark + "x", 1, 2, "x"},
      {"\xEF\xBB", 0, 0, "\xEF\xBB"},
      {"x" + mark, 0, 0, "x" + mark},
      // A SUB ends the file, a mark too.
      {"\xEF\xBB\x1A", 0, 0, "\xEF\xBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    ScriptedSource source(c.bytes, c.step);
    LineReader in;
    BindReading(in, source, Line("help"));
    EXPECT_EQ(SkipByteOrderMarks(in), c.marks);
    TextLine line;
    ReadLine(in, line, 255);
    EXPECT_EQ(std::string(View(line)), c.line);
  }
}

// The check sees every byte before the first SUB, the skipped rest of a
// cut line too, and nothing after it.
TEST(LineReaderTest, WatchUtf8SeesEveryByteUpToTheSub) {
  struct Case {
    const char* what;
    std::string bytes;
    bool wellFormed;
  };
  // With 4 cells, "abcd\xFF" puts the bad byte in the skipped rest. "\xD0\r\x96" would be well
  // formed if the check saw the stored text, where the CR is gone; it must fail because the check
  // sees the raw bytes.
  const std::vector<Case> cases = {
      {"a bad byte in a skipped rest", "abcd\xFF\r\nx", false},
      {"a bad byte after a SUB", "ab\x1A\xFF", true},
      {"a CR inside a sequence", "\xD0\r\x96", false},
      {"a sequence across reads", std::string(70000, 'a') + "\xD0\x96", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int step : {0, 3}) {
      ScriptedSource source(c.bytes, step);
      LineReader in;
      BindReading(in, source, Line("help"));
      Utf8Check check;
      // Set before the first AtEnd, which already reads from the source, so that no byte passes
      // unseen.
      WatchUtf8(in, &check);
      char cells[4];
      while (!AtEnd(in)) ReadLine(in, cells, 4);
      EXPECT_EQ(IsWellFormed(check), c.wellFormed) << step;
    }
  }
}

// A line read without a copy stays as it was until the next read, AtEnd
// included, also where it ends just where a read ended.
TEST(LineReaderTest, AHelpLineSurvivesAtEnd) {
  // The steps put the ends of reads at awkward spots. With 5, the first read ends right after the
  // LF of "abcd" and the second between the CR and LF after "efgh"; with 7, the second read covers
  // offsets 7 to 13 and ends on the lone CR of "ij\rkl".
  for (int step : {0, 5, 6, 7, 12}) {
    SCOPED_TRACE(step);
    ScriptedSource source("abcd\nefgh\r\nij\rkl\nlast", step);
    LineReader in;
    BindReading(in, source, Line("help"));
    std::vector<std::string> lines;
    while (!AtEnd(in)) {
      // The view is copied only after AtEnd has run, because AtEnd may have to fetch more bytes.
      // An earlier copy would hide a reader that overwrites the line while looking ahead.
      std::string_view line = ReadHelpLine(in).text;
      bool atEnd = AtEnd(in);
      lines.emplace_back(line);
      lines.back() += atEnd ? "|end" : "";
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"abcd", "efgh", "ijkl", "last|end"}));
  }
}

// A stretch of whole lines: what it takes, where it stops, and that the
// lines after it read as ever.
TEST(LineReaderTest, ReadWholeLinesTakesOnlyCleanWholeLines) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string stretch;
    std::vector<std::string> after;  // the lines ReadLine gives then
  };
  // The stretch is raw bytes, line ends included. A line with a lone CR cannot be part of it,
  // since reading must turn "c\rd" into "cd". The last byte before the end or a SUB is held back
  // too: in "ab\ncd\n" that is the LF after "cd", so the whole line stays for the next read.
  const std::vector<Case> cases = {
      {"LF and CR LF lines, the last one left",
       "ab\ncd\r\nef\r\nlast",
       "ab\ncd\r\nef\r\n",
       {"last"}},
      {"a lone CR stops the stretch before its line",
       "ab\r\nc\rd\nef\nx",
       "ab\r\n",
       {"cd", "ef", "x"}},
      {"a lone CR in the first line: nothing",
       "c\rd\nef\nx",
       "",
       {"cd", "ef", "x"}},
      {"a lone CR at the end of a line",
       "ab\nc\r\r\nef\nx",
       "ab\n",
       {"c", "ef", "x"}},
      {"the byte before a SUB stays", "ab\ncd\n\x1A", "ab\n", {"cd"}},
      {"a line end as the last byte stays", "ab\ncd\n", "ab\n", {"cd"}},
      {"CR LF as the last bytes stays", "ab\r\ncd\r\n", "ab\r\n", {"cd"}},
      {"no line end at all", "abc", "", {"abc"}},
      {"empty", "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedSource source(c.bytes, 0);
    LineReader in;
    BindReading(in, source, Line("help"));
    AtEnd(in);  // the first read
    EXPECT_EQ(std::string(ReadWholeLines(in)), c.stretch);
    std::vector<std::string> after;
    while (!AtEnd(in)) after.emplace_back(ReadHelpLine(in).text);
    EXPECT_EQ(after, c.after);
  }
}

TEST(LineReaderTest, ReopenRewindsToTheFirstByte) {
  ScriptedSource source("one\r\ntwo\r\n", 0);
  LineReader in;
  BindReading(in, source, Line("help"));
  TextLine line;
  ReadLine(in, line, 255);
  EXPECT_EQ(std::string(View(line)), "one");
  // The first read took all 10 bytes, so "two" is already buffered. Unless Reopen discards that,
  // the next line would be "two" and not "one".
  Reopen(in);
  ReadLine(in, line, 255);
  EXPECT_EQ(std::string(View(line)), "one");
  ReadLine(in, line, 255);
  EXPECT_EQ(std::string(View(line)), "two");
  EXPECT_TRUE(AtEnd(in));
  // This time from the end of the data, so the reader must also forget that it had met the end.
  Reopen(in);
  EXPECT_FALSE(AtEnd(in));
  ReadLine(in, line, 255);
  EXPECT_EQ(std::string(View(line)), "one");
}

TEST(LineReaderTest, ReadAndRewindFailuresEndTheRun) {
  {
    ScriptedSource source("one\r\n", 0);
    // The failure is expected inside AtEnd, so BindReading must not read yet, and the source's own
    // code 5 must come through unchanged.
    source.FailAfter(0);
    LineReader in;
    BindReading(in, source, Line("help"));
    EXPECT_EQ(FailureCode([&] { AtEnd(in); }), 5);
  }
  {
    ScriptedSource source("one\r\n", 0);
    source.FailRewind(2);
    LineReader in;
    BindReading(in, source, Line("help"));
    EXPECT_EQ(FailureCode([&] { Reopen(in); }), 2);
    // A failed rewind must leave the reader not open, instead of open at an uncertain position.
    EXPECT_FALSE(in.open);
  }
}

// Lines are numbered from 1, again after a reopening; a cut line of a UTF-8
// file loses the incomplete character at the cut, of any other file only
// the bytes past the maximum.
TEST(LineReaderTest, HelpLinesAreNumberedAndCutAsTheEncodingSays) {
  // The text is kHelpLineCapacity + 2 bytes long, and the maximum falls between \xD0 and \x96,
  // which form one UTF-8 character. Cut by bytes, the line keeps the \xD0 and fills the capacity;
  // cut by whole characters it loses the \xD0 and is one byte shorter.
  const std::string cut = std::string(kHelpLineCapacity - 1, 'a') + "\xD0\x96z";
  for (bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8);
    ScriptedSource source("one\r\n" + cut + "\r\nthree", 0);
    LineReader in;
    BindReading(in, source, Line("help"));
    // Set once, after binding; the second pass expects the same cut, so Reopen must keep it.
    in.wholeCharacters = utf8;
    for (int pass = 0; pass < 2; ++pass) {
      HelpLine first = ReadHelpLine(in);
      EXPECT_EQ(first.number, 1);
      EXPECT_FALSE(first.overlong);
      HelpLine second = ReadHelpLine(in);
      EXPECT_EQ(second.number, 2);
      EXPECT_TRUE(second.overlong);
      EXPECT_EQ(second.text.size(),
                static_cast<size_t>(kHelpLineCapacity - (utf8 ? 1 : 0)));
      HelpLine third = ReadHelpLine(in);
      EXPECT_EQ(third.number, 3);
      EXPECT_EQ(std::string(third.text), "three");
      EXPECT_TRUE(AtEnd(in));
      Reopen(in);
    }
  }
}

TEST(LineReaderTest, AClosedReaderEndsTheRun) {
  ScriptedSource source("line\n", 0);
  // Never bound, so a new LineReader must count as not open. It has to answer with the same codes
  // as the closed one below, one code for reading and another for closing.
  LineReader never;
  EXPECT_EQ(FailureCode([&] { AtEnd(never); }), kErrorNotOpenForReading);
  EXPECT_EQ(FailureCode([&] { ReadHelpLine(never); }), kErrorNotOpenForReading);
  EXPECT_EQ(FailureCode([&] { Close(never); }), kErrorNotOpen);
  LineReader closed;
  BindReading(closed, source, Line("help"));
  Close(closed);
  TextLine line;
  EXPECT_EQ(FailureCode([&] { ReadLine(closed, line, 255); }),
            kErrorNotOpenForReading);
  EXPECT_EQ(FailureCode([&] { Close(closed); }), kErrorNotOpen);
}

}  // namespace
