/*
 * Checks the text file procedures through real files, pipes and the standard streams, and then the
 * code page 866 conversion that file names go through. Most tests walk a table: each case prepares
 * bytes on disk, drives one TextFile through open, read or write and close, and compares what came
 * back or what stands on disk. Calls that end the run are made inside death tests, so the exit and
 * its failure line belong to a child process while the parent goes on. Open files are state shared
 * across the process, because RemoveFile refuses a file that is still open; helpers therefore
 * close files and remove folders when a scope ends.
 */
#include "text/text_file.h"

#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"
#include "text/cp866.h"
#include "text/failure.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// Goes through string_view, so the length comes from the string and a NUL inside the bytes does
// not cut the text short.
TextLine Line(const std::string& bytes) { return TextLine(std::string_view(bytes)); }

// Bytes 0..250 over and over, so a lost or doubled block shows in a compare.
std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  // The period 251 divides none of the buffer sizes used here. Losing one block of 65528 bytes
  // shifts the pattern by 65528 % 251 = 17, so the bytes after the gap no longer match.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// The one line FailRun writes, for a code: "Runtime error <code> at <op> ..."
// and CR LF, with nothing before or after it.
std::string FailureLine(int code) {
  // A death test matches this against what the child wrote to standard error. The middle part
  // admits neither CR nor LF, so with both anchors a second line makes the match fail.
  return "^Runtime error " + std::to_string(code) + " at [A-Za-z]+ [^\r\n]*\r\n$";
}

// Closes its file at the end of a test, so no TextFile that has gone out of
// scope stays on the list RemoveFile walks.
struct ScopedFile {
  TextFile file;
  ScopedFile() = default;
  // A copy would share the binding of the original, and both destructors would then close it.
  ScopedFile(const ScopedFile&) = delete;
  ~ScopedFile() {
    // The state is tested first because Close on a file that is not open ends the run with
    // kErrorNotOpen, which would take the whole test program down.
    if (file.state != FileState::kClosed) Close(file);
  }
};

// A folder of its own for a test, removed with everything in it at the end.
struct ScratchFolder {
  // Set before the constructor body runs, which creates the folder under this path. Tests declare
  // the folder ahead of their ScopedFile, so the file is closed before the folder is removed.
  std::string path = TempPath("folder");
  ScratchFolder() { fs::create_directories(path); }
  ~ScratchFolder() {
    std::error_code ignored;
    // The overload with an error code does not report a failed removal by throwing, which in a
    // destructor would end the program.
    fs::remove_all(path, ignored);
  }
  // Joins with a plain slash and does not normalize, so names such as "./help.hlf" or
  // "none/page.htm" reach the code under test exactly as written.
  std::string operator/(const std::string& name) const { return path + "/" + name; }
};

uintmax_t SizeOnDisk(const std::string& path) { return fs::file_size(path); }

// --- Reading ---------------------------------------------------------------

struct Step {
  std::string line;
  // What AtEnd answers after this line has been read, not before it.
  bool atEnd;
};

// One input with the lines it must give. The steps may go on past the end of the data, where each
// further ReadLine gives an empty line and AtEnd stays true.
struct ReadCase {
  const char* what;
  std::string bytes;
  int maxLength;
  bool atEndAtStart;
  std::vector<Step> steps;
};

// lines lines of width bytes each, LF included: 'x's then LF.
std::string Filler(int lines, size_t width) {
  std::string bytes;
  for (int i = 0; i < lines; ++i) bytes += Repeat('x', width - 1) + "\n";
  return bytes;
}

std::vector<Step> FillerSteps(int lines, size_t width) {
  // Each step expects atEnd to be false, the last one too, so a case using these steps must put
  // more data behind the filler.
  return std::vector<Step>(static_cast<size_t>(lines),
                           Step{Repeat('x', width - 1), false});
}

std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

TEST(TextFileTest, ReadLineFollowsTheLineRules) {
  const std::string s255 = Repeat('s', 255);
  // 655 lines of 100 bytes end at offset 65499, so what follows crosses the
  // end of the first read buffer at 65536.
  const std::string filler = Filler(655, 100);
  // With 65500 bytes of filler, 36 bytes of the 65536-byte read buffer are left. Adding 35 bytes
  // puts a following CR at offset 65535, the buffer's last byte, and its LF at 65536, the first
  // byte of the next refill.
  ASSERT_EQ(filler.size(), 65500u);
  // A CR within the maximum is dropped from the text but still uses up a place: "ab\rcd" with a
  // maximum of 3 takes a, b and CR and gives "ab"; with 4 it gives "abc". In the skipped rest of a
  // long line a lone CR ends the line instead, so "abcd\r\r\nx" with 3 gives "abc", then an empty
  // line, then "x". String literals are split after some hex escapes because an escape would
  // swallow the hex digits that follow it.
  const std::vector<ReadCase> cases = {
      {"LF line ends", "one\ntwo\n", 255, false,
       {{"one", false}, {"two", true}, {"", true}}},
      {"CR LF line ends read like LF", "one\r\ntwo\r\n", 255, false,
       {{"one", false}, {"two", true}, {"", true}}},
      {"empty lines", "\n\r\n\n", 255, false,
       {{"", false}, {"", false}, {"", true}}},
      {"a lone CR is dropped", "ab\rcd\n", 255, false, {{"abcd", true}}},
      {"a CR counts: it takes the third place", "ab\rcd\nno\n", 3, false,
       {{"ab", false}, {"no", true}}},
      {"a CR counts: it takes the fourth place", "ab\rcd\nno\n", 4, false,
       {{"abc", false}, {"no", true}}},
      {"a CR counts: the line just fits", "ab\rcd\nno\n", 5, false,
       {{"abcd", false}, {"no", true}}},
      {"a SUB ends the file", "ab\ncd\x1A" "ef\ngh\n", 255, false,
       {{"ab", false}, {"cd", true}, {"", true}, {"", true}}},
      {"a SUB at the start", "\x1A" "abc\n", 255, true, {{"", true}, {"", true}}},
      {"a SUB right after a line end", "ab\n\x1A\n", 255, false,
       {{"ab", true}, {"", true}}},
      {"a line of 300", Repeat('a', 300) + "\nnext\n", 255, false,
       {{Repeat('a', 255), false}, {"next", true}}},
      {"exactly 255 then CR LF", s255 + "\r\nnext\r\n", 255, false,
       {{s255, false}, {"next", true}}},
      {"254 then CR LF: the CR fills the line", Repeat('s', 254) + "\r\nnext\n",
       255, false, {{Repeat('s', 254), false}, {"next", true}}},
      {"exactly 255 then the end of the data", s255, 255, false, {{s255, true}}},
      {"an overlong line ending in a lone CR", "abcdef\rghi\n", 3, false,
       {{"abc", false}, {"ghi", true}}},
      {"the cut right before a lone CR", "abc\rdef\n", 3, false,
       {{"abc", false}, {"def", true}}},
      {"the cut right before CR LF", "abc\r\ndef\n", 3, false,
       {{"abc", false}, {"def", true}}},
      {"the cut one byte before CR LF", "abcd\r\nx\n", 3, false,
       {{"abc", false}, {"x", true}}},
      {"a lone CR after the cut, then CR LF", "abcd\r\r\nx\n", 3, false,
       {{"abc", false}, {"", false}, {"x", true}}},
      {"a CR in the skipped rest", Repeat('a', 256) + "\rnext\n", 255, false,
       {{Repeat('a', 255), false}, {"next", true}}},
      {"a SUB met while skipping", "abcdef\x1Aghi\nmore\n", 3, false,
       {{"abc", true}, {"", true}}},
      {"a SUB right after the cut", "abc\x1A\nmore\n", 3, false,
       {{"abc", true}, {"", true}}},
      {"the last line without a line end", "ab\ncd", 255, false,
       {{"ab", false}, {"cd", true}, {"", true}}},
      {"an overlong last line without a line end", "abcdef", 3, false,
       {{"abc", true}}},
      {"one byte over the maximum, then the end of the data", "abcd", 3, false,
       {{"abc", true}}},
      {"an empty file", "", 255, true, {{"", true}, {"", true}}},
      {"an answer of at most 10", "yes, overwrite it\r\nn\r\n", 10, false,
       {{"yes, overw", false}, {"n", true}}},
      {"NUL, TAB and bytes 128 to 255 are stored", "a\0b\t\x80\xA0\xFF\n"s, 255,
       false, {{"a\0b\t\x80\xA0\xFF"s, true}}},
      {"a short line replaces a longer one", "xy\n", 255, false,
       {{"xy", true}}},
      {"a line longer than the read buffer",
       Repeat('q', 70000) + "\nnext\n", 255, false,
       {{Repeat('q', 255), false}, {"next", true}}},
      {"a line across the read buffer's end",
       filler + Repeat('y', 100) + "\nend", 255, false,
       Then(FillerSteps(655, 100), {{Repeat('y', 100), false}, {"end", true}})},
      {"CR LF split across the read buffer's end",
       filler + Repeat('z', 35) + "\r\nafter\n", 255, false,
       Then(FillerSteps(655, 100), {{Repeat('z', 35), false}, {"after", true}})},
      {"skipped CR LF split across the read buffer's end",
       Repeat('q', 65535) + "\r\nafter\n", 255, false,
       {{Repeat('q', 255), false}, {"after", true}}},
      {"skipped lone CR at the read buffer's end",
       Repeat('q', 65535) + "\rnext\n", 255, false,
       {{Repeat('q', 255), false}, {"next", true}}},
      {"LF first in the second read buffer after a cut",
       Repeat('q', 65536) + "\nnext\n", 255, false,
       {{Repeat('q', 255), false}, {"next", true}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = TempPath("read");
    WriteBytes(path, c.bytes);
    ScopedFile in;
    OpenRead(in.file, Line(path));
    // Asked before any line is read, so AtEnd has to fetch the first bytes itself. An empty file
    // and one that starts with SUB are both at their end here.
    EXPECT_EQ(AtEnd(in.file), c.atEndAtStart);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i + 1));
      // Whatever the line held before must not show through.
      TextLine line = Line(Repeat('#', 255));
      ReadLine(in.file, line, c.maxLength);
      EXPECT_EQ(std::string(View(line)), c.steps[i].line);
      // The end counts as reached as soon as no byte is left before a SUB or the end of the data,
      // so the last line already comes with true, with or without a line end of its own.
      EXPECT_EQ(AtEnd(in.file), c.steps[i].atEnd);
      EXPECT_EQ(AtEnd(in.file), c.steps[i].atEnd) << "AtEnd consumed a byte";
    }
    Close(in.file);
    fs::remove(path);
  }
}

// --- Writing ---------------------------------------------------------------

struct GrowthCase {
  const char* what;
  int bufferSize;  // 0: the default buffer
  size_t total;
  // Selects the Write overload as well as the size of each piece, so the same growth rule is
  // checked along the character, TextLine and view paths.
  size_t chunk;  // 1: Write of a char; up to 255: of a TextLine; else a view
};

// Looks at the file on disk twice: before Close, when only full buffers may have arrived, and
// after it, when the rest must have followed.
TEST(TextFileTest, AFileGrowsInWholeBuffers) {
  const std::vector<GrowthCase> cases = {
      {"default buffer, one short", 0, 127, 1},
      {"default buffer, exactly full", 0, 128, 1},
      {"default buffer, lines", 0, 300, 7},
      {"small buffer, writes across its end", 10, 25, 3},
      {"small buffer, one write of three buffers", 10, 30, 30},
      {"one write of many buffers and a rest", 10, 1005, 1005},
      {"page buffer, one short", 65528, 65527, 255},
      {"page buffer, two and a rest", 65528, 2 * 65528 + 5, 255},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = Pattern(c.total);
    const size_t bufferSize = c.bufferSize == 0 ? kDefaultBufferSize
                                                : static_cast<size_t>(c.bufferSize);
    // Declared before the ScopedFile, so it is destroyed after it. Should the test leave early,
    // the closing destructor still writes from a living buffer.
    std::vector<char> buffer(bufferSize);
    std::string path = TempPath("grow");
    ScopedFile out;
    Create(out.file, Line(path));
    if (c.bufferSize != 0) SetBuffer(out.file, buffer.data(), c.bufferSize);
    for (size_t at = 0; at < bytes.size(); at += c.chunk) {
      // substr shortens the last piece by itself: 300 bytes in pieces of 7 make 42 whole pieces
      // and one of 6.
      std::string part = bytes.substr(at, c.chunk);
      if (c.chunk == 1) {
        Write(out.file, part[0]);
      } else if (c.chunk <= 255) {
        Write(out.file, Line(part));
      } else {
        Write(out.file, std::string_view(part));
      }
    }
    // The division drops the remainder before the multiplication. 300 bytes through 128 leave 256
    // on disk and 44 for Close; 127 leave nothing; exactly 128 are written out at once, without
    // waiting for another write or for Close.
    const size_t whole = c.total / bufferSize * bufferSize;
    EXPECT_EQ(ReadBytes(path), bytes.substr(0, whole));
    Close(out.file);
    EXPECT_EQ(ReadBytes(path), bytes);
    fs::remove(path);
  }
}

TEST(TextFileTest, WritesTextCharsAndLineEnds) {
  ScopedFile out;
  CapturedFile captured(out.file);
  Write(out.file, "ab");
  Write(out.file, 'c');
  // The character overload is needed here: as a C string, a NUL would be an empty text and write
  // nothing.
  Write(out.file, '\0');
  // SUB ends a file only for reading. In writing it is a byte like the others, as are those above
  // 127.
  Write(out.file, Line("\xFF\x80\x1A"));
  WriteLineEnd(out.file);
  // An empty text adds no byte, so the second line end follows the first directly.
  Write(out.file, TextLine());
  WriteLineEnd(out.file);
  EXPECT_EQ(captured.Finish(), "abc\0\xFF\x80\x1A\r\n\r\n"s);
}

TEST(TextFileTest, CreateTruncatesAnExistingFile) {
  std::string path = TempPath("truncate");
  WriteBytes(path, "an old and longer content\r\n");
  ScopedFile out;
  Create(out.file, Line(path));
  // Checked before anything is written: the old content goes at Create, not with the first full
  // buffer.
  EXPECT_EQ(SizeOnDisk(path), 0u);
  Write(out.file, "new");
  // Three bytes do not fill the default buffer, so they reach the disk only with this Close.
  Close(out.file);
  EXPECT_EQ(ReadBytes(path), "new");
  fs::remove(path);
}

TEST(TextFileTest, ReopenRewindsToTheFirstByte) {
  std::string path = TempPath("reopen");
  WriteBytes(path, "one\r\ntwo\r\n");
  ScopedFile in;
  TextLine line;
  OpenRead(in.file, Line(path));
  ReadLine(in.file, line, 255);
  EXPECT_EQ(std::string(View(line)), "one");
  // Both lines fit the read buffer and were fetched together, so starting over must also discard
  // the buffered position, or "two" would come next.
  Reopen(in.file);
  ReadLine(in.file, line, 255);
  EXPECT_EQ(std::string(View(line)), "one");
  ReadLine(in.file, line, 255);
  EXPECT_EQ(std::string(View(line)), "two");
  EXPECT_TRUE(AtEnd(in.file));
  // Now from the end of the data: Reopen must clear the remembered end as well, or AtEnd would
  // stay true.
  Reopen(in.file);
  EXPECT_FALSE(AtEnd(in.file));
  ReadLine(in.file, line, 255);
  EXPECT_EQ(std::string(View(line)), "one");
  Close(in.file);
  fs::remove(path);
}

TEST(TextFileTest, OpeningAnOpenFileClosesItFirst) {
  ScratchFolder folder;
  const std::string first = folder / "first";
  const std::string second = folder / "second";
  WriteBytes(first, "from first\n");
  WriteBytes(second, "from second\n");
  ScopedFile file;
  TextLine line;

  OpenRead(file.file, Line(first));
  // No Close in between. If the first file still counted as open, the RemoveFile below would end
  // the run with kErrorBusy.
  OpenRead(file.file, Line(second));
  ReadLine(file.file, line, 255);
  EXPECT_EQ(std::string(View(line)), "from second");
  RemoveFile(Line(first));  // no longer open, so it may go
  EXPECT_FALSE(fs::exists(first));

  // A file being written gets the rest of its buffer when it is closed so,
  // by Create as by OpenRead.
  const std::string third = folder / "third";
  Create(file.file, Line(first));
  Write(file.file, "written");
  Create(file.file, Line(third));
  EXPECT_EQ(ReadBytes(first), "written");
  Write(file.file, "also");
  OpenRead(file.file, Line(second));
  EXPECT_EQ(ReadBytes(third), "also");
  ReadLine(file.file, line, 255);
  EXPECT_EQ(std::string(View(line)), "from second");
  Close(file.file);
}

// Standard output passes text on at every write, and closing a TextFile
// bound to it leaves the stream itself open.
TEST(TextFileTest, StandardOutputPassesTextOnAndStaysOpen) {
  std::string path = TempPath("stdout");
  // Output the test framework has buffered must leave before descriptor 1 is redirected, or it
  // would land in the file and spoil the compare.
  std::fflush(stdout);
  int saved = dup(1);
  ASSERT_GE(saved, 0);
  int target = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ASSERT_GE(target, 0);
  // Descriptor 1 now leads to a regular file, so the text must be passed on because of the empty
  // name and not because a terminal is behind it. Closing target afterwards leaves descriptor 1 as
  // the way to the file.
  dup2(target, 1);
  close(target);

  // Results are kept in variables and compared once standard output is restored, since a failure
  // message printed earlier would go into the captured file.
  std::string afterWrite;
  std::string afterChar;
  bool openAfterClose = false;
  {
    ScopedFile out;
    Create(out.file, TextLine());
    Write(out.file, "prompt: ");
    // Read before Close: the eight characters would otherwise still fit the default buffer, so
    // finding them here shows that the write itself passed them on.
    afterWrite = ReadBytes(path);
    Close(out.file);
    // fcntl with F_GETFD answers -1 for a closed descriptor, which makes it a test of openness
    // without side effects.
    openAfterClose = fcntl(1, F_GETFD) != -1;
    // Bound a second time through the same descriptor, so writing continues after "prompt: " and
    // nothing is truncated.
    Create(out.file, TextLine());
    Write(out.file, 'x');
    afterChar = ReadBytes(path);
    WriteLineEnd(out.file);
    Close(out.file);
  }

  // Runs after the inner scope has ended, so the TextFile lets go of standard output while it
  // still leads to the file.
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(afterWrite, "prompt: ");
  EXPECT_EQ(afterChar, "prompt: x");
  EXPECT_TRUE(openAfterClose);
  EXPECT_EQ(ReadBytes(path), "prompt: x\r\n");
  fs::remove(path);
}

TEST(TextFileTest, AnEmptyNameReadsStandardInputAndLeavesItOpen) {
  std::string path = TempPath("stdin");
  WriteBytes(path, "answer\r\nsecond\r\n");
  int saved = dup(0);
  ASSERT_GE(saved, 0);
  int source = open(path.c_str(), O_RDONLY);
  ASSERT_GE(source, 0);
  // Puts the file in place of standard input; the saved descriptor brings the real one back before
  // the checks.
  dup2(source, 0);
  close(source);

  TextLine line;
  bool openAfterClose = false;
  {
    ScopedFile in;
    OpenRead(in.file, TextLine());
    ReadLine(in.file, line, 10);
    Close(in.file);
    // Taken while descriptor 0 still leads to the file. Once the saved descriptor is back in
    // place, 0 would be open whatever Close had done.
    openAfterClose = fcntl(0, F_GETFD) != -1;
  }

  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(std::string(View(line)), "answer");
  EXPECT_TRUE(openAfterClose);
  fs::remove(path);
}

// A named FIFO passes text on at every write, like the console.
TEST(TextFileTest, APipeByNamePassesTextOnAtOnce) {
  ScratchFolder folder;
  const std::string path = folder / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  ScopedFile out;
  Create(out.file, Line(path));  // read and write: no wait for a reader
  // With O_NONBLOCK a read from an empty pipe fails at once, so text held back in a buffer shows
  // as a failed compare rather than as a test that hangs.
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  Write(out.file, "abc");
  Write(out.file, 'd');
  char got[8];
  ssize_t n = read(reader, got, sizeof got);
  close(reader);
  // read gives -1 on failure, which must not be turned into a huge length. Both writes precede the
  // one read, so "abcd" shows that neither waited for Close.
  EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "abcd");
  Close(out.file);
}

// So does a character device: on /dev/full the failure comes with the
// write, not at Close.
TEST(TextFileDeathTest, ACharacterDevicePassesTextOnAtOnce) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The _exit(0) is reached only if Write returns. The exit code then differs from ENOSPC and the
  // test fails, so a failure delayed until Close would not pass unnoticed.
  EXPECT_EXIT(
      {
        TextFile out;
        Create(out, Line("/dev/full"));
        Write(out, 'x');
        _exit(0);
      },
      ::testing::ExitedWithCode(ENOSPC),
      "^Runtime error 28 at Write \"/dev/full\"\r\n$");
}

TEST(TextFileDeathTest, TheFailureLineGivesCodeOperationAndName) {
  // The number is spelled out in the pattern, which pins the value of kErrorNoMemory. At 203 it
  // fits the eight bits an exit status can carry, so code and status agree.
  EXPECT_EXIT(FailRun(kErrorNoMemory, "Allocate", Line("page.htm")),
              ::testing::ExitedWithCode(kErrorNoMemory),
              "^Runtime error 203 at Allocate \"page\\.htm\"\r\n$");
}

// --- Wrong states and failed opens -----------------------------------------

struct StateCase {
  const char* what;
  // Gets a file never opened and the path of an existing readable file. The last call in it is the
  // one that must end the run.
  std::function<void(TextFile&, const std::string&)> action;
  int code;
};

TEST(TextFileDeathTest, AFileInTheWrongStateEndsTheRun) {
  std::string path = TempPath("state");
  WriteBytes(path, "line\n");
  // For the cases that create a file, so the readable one keeps its content for the others. The
  // child leaves it on disk, and the parent removes it at the end.
  const std::string other = TempPath("state-out");
  const std::vector<StateCase> cases = {
      {"Close of a file never opened",
       [](TextFile& f, const std::string&) { Close(f); }, kErrorNotOpen},
      {"Close of a closed file",
       [](TextFile& f, const std::string& p) {
         OpenRead(f, Line(p));
         Close(f);
         // The first Close is valid; only this second one finds the file no longer open.
         Close(f);
       },
       kErrorNotOpen},
      {"ReadLine on a closed file",
       [](TextFile& f, const std::string& p) {
         OpenRead(f, Line(p));
         Close(f);
         TextLine line;
         ReadLine(f, line, 255);
       },
       kErrorNotOpenForReading},
      {"AtEnd on a file never opened",
       [](TextFile& f, const std::string&) { AtEnd(f); },
       kErrorNotOpenForReading},
      {"ReadLine on a file being written",
       [&](TextFile& f, const std::string&) {
         Create(f, Line(other));
         TextLine line;
         ReadLine(f, line, 255);
       },
       kErrorNotOpenForReading},
      {"AtEnd on a file being written",
       [&](TextFile& f, const std::string&) {
         Create(f, Line(other));
         AtEnd(f);
       },
       kErrorNotOpenForReading},
      {"Write of text to a file never opened",
       [](TextFile& f, const std::string&) { Write(f, Line("x")); },
       kErrorNotOpenForWriting},
      {"Write of text to a file being read",
       [](TextFile& f, const std::string& p) {
         OpenRead(f, Line(p));
         Write(f, "x");
       },
       kErrorNotOpenForWriting},
      {"Write of a char to a file being read",
       [](TextFile& f, const std::string& p) {
         OpenRead(f, Line(p));
         // The inline Write takes its short path only in state kWriting, so a file being read
         // falls through to the slow path, which ends the run.
         Write(f, 'x');
       },
       kErrorNotOpenForWriting},
      {"WriteLineEnd to a closed file",
       [&](TextFile& f, const std::string&) {
         Create(f, Line(other));
         Close(f);
         WriteLineEnd(f);
       },
       kErrorNotOpenForWriting},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A plain TextFile is enough: the action opens it only in the child, and the parent's object
    // stays as it was made.
    TextFile file;
    EXPECT_EXIT(c.action(file, path), ::testing::ExitedWithCode(c.code),
                FailureLine(c.code));
  }
  fs::remove(path);
  fs::remove(other);
}

struct OpenFailureCase {
  const char* what;
  std::function<std::string(const ScratchFolder&)> name;
  int error;
};

TEST(TextFileTest, AFailedOpenIsAnAnswerAndLeavesTheFileClosed) {
  // The name with a NUL would lead to the existing file "good" if it were cut at the NUL, so
  // EINVAL shows that it is refused as a whole. On Linux a directory can be opened for reading and
  // fails only when read, so EISDIR has to be found before TryOpenRead returns.
  const std::vector<OpenFailureCase> cases = {
      {"a missing file", [](const ScratchFolder& f) { return f / "missing"; },
       ENOENT},
      {"a directory", [](const ScratchFolder& f) { return f.path; }, EISDIR},
      {"a name with a NUL byte",
       [](const ScratchFolder& f) { return f / "good"s + "\0x"s; }, EINVAL},
      {"a file taken for a folder",
       [](const ScratchFolder& f) { return f / "good/inside"; }, ENOTDIR},
  };
  for (const OpenFailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string good = folder / "good";
    WriteBytes(good, "text\n");
    ScopedFile in;
    // Opened first so that the failing call has something to close; the result must be a closed
    // file, not the old binding.
    OpenRead(in.file, Line(good));
    // The error number is the return value and the run goes on, unlike OpenRead, which ends it for
    // a missing file.
    EXPECT_EQ(TryOpenRead(in.file, Line(c.name(folder))), c.error);
    EXPECT_EQ(in.file.state, FileState::kClosed);
    // The file open before was closed, not left on the list of open files.
    RemoveFile(Line(good));
    EXPECT_FALSE(fs::exists(good));
  }
}

TEST(TextFileTest, TryOpenReadOfAnExistingFileReads) {
  std::string path = TempPath("try");
  WriteBytes(path, "text\n");
  ScopedFile in;
  ASSERT_EQ(TryOpenRead(in.file, Line(path)), 0);
  TextLine line;
  ReadLine(in.file, line, 255);
  EXPECT_EQ(std::string(View(line)), "text");
  Close(in.file);
  fs::remove(path);
}

struct OpenDeathCase {
  const char* what;
  std::function<void(TextFile&, const ScratchFolder&)> action;
  int code;
};

TEST(TextFileDeathTest, AFailedOpenEndsTheRun) {
  ScratchFolder folder;
  const std::vector<OpenDeathCase> cases = {
      {"OpenRead of a missing file",
       [](TextFile& f, const ScratchFolder& d) { OpenRead(f, Line(d / "none")); },
       ENOENT},
      {"Create in a missing folder",
       [](TextFile& f, const ScratchFolder& d) {
         Create(f, Line(d / "none/page.htm"));
       },
       ENOENT},
      {"Reopen of a file deleted meanwhile",
       [](TextFile& f, const ScratchFolder& d) {
         WriteBytes(d / "gone", "x\n");
         OpenRead(f, Line(d / "gone"));
         fs::remove(d / "gone");
         // An unlinked file could still be read through a descriptor that is open. ENOENT
         // therefore shows that Reopen opens the file again by its name.
         Reopen(f);
       },
       ENOENT},
  };
  for (const OpenDeathCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextFile file;
    EXPECT_EXIT(c.action(file, folder), ::testing::ExitedWithCode(c.code),
                FailureLine(c.code));
  }
}

// --- RemoveFile --------------------------------------------------------------

struct RefusedRemoveCase {
  const char* what;
  bool openForWriting;
  // Runs in the dying child: may make a link or change the folder, and gives
  // the name to delete.
  std::function<std::string(const ScratchFolder&)> name;
};

// The parent holds the file open and the child tries to remove it. Links and "./" names lead to
// the same file by other spellings, so comparing path texts would not be enough to refuse them.
TEST(RemoveFileDeathTest, RefusesAFileThatIsOpenUnderAnyName) {
  const std::vector<RefusedRemoveCase> cases = {
      {"the same path", false,
       [](const ScratchFolder& d) { return d / "help.hlf"; }},
      {"the same path, open for writing", true,
       [](const ScratchFolder& d) { return d / "help.hlf"; }},
      {"a ./ name", false,
       [](const ScratchFolder& d) {
         // Changes the folder of the child alone. If that fails, the child leaves without a
         // failure line, so the case fails instead of testing the wrong path.
         if (chdir(d.path.c_str()) != 0) _exit(1);
         return "./help.hlf"s;
       }},
      {"a /./ inside the path", false,
       [](const ScratchFolder& d) { return d / "./help.hlf"; }},
      {"a hard link", false,
       [](const ScratchFolder& d) {
         fs::create_hard_link(d / "help.hlf", d / "hard");
         return d / "hard";
       }},
      {"a symbolic link", false,
       [](const ScratchFolder& d) {
         fs::create_symlink(d / "help.hlf", d / "soft");
         return d / "soft";
       }},
      {"a symbolic link, open for writing", true,
       [](const ScratchFolder& d) {
         // A relative target is resolved from the folder the link lies in, so this leads to the
         // same help.hlf as an absolute one.
         fs::create_symlink("help.hlf", d / "soft");
         return d / "soft";
       }},
  };
  for (const RefusedRemoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder / "help.hlf";
    WriteBytes(path, "@Contents\r\ntext\r\n");
    ScopedFile file;
    if (c.openForWriting) {
      // Create empties the file, so bytes are put in from outside afterwards to give the later
      // compare something to lose. Nothing is written through the open file, so its buffer stays
      // empty.
      Create(file.file, Line(path));
      WriteBytes(path, "on disk\r\n");  // what the open file holds so far
    } else {
      OpenRead(file.file, Line(path));
    }
    const std::string before = ReadBytes(path);
    EXPECT_EXIT(RemoveFile(Line(c.name(folder))),
                ::testing::ExitedWithCode(kErrorBusy), FailureLine(kErrorBusy));
    EXPECT_TRUE(fs::exists(path));
    // The name still existing is not enough: a refusal must not have truncated or rewritten the
    // content either.
    EXPECT_EQ(ReadBytes(path), before);
  }
}

TEST(RemoveFileDeathTest, AMissingFileEndsTheRun) {
  ScratchFolder folder;
  EXPECT_EXIT(RemoveFile(Line(folder / "missing")),
              ::testing::ExitedWithCode(ENOENT), FailureLine(ENOENT));
}

TEST(RemoveFileTest, DeletesAFileThatIsNotOpen) {
  ScratchFolder folder;
  const std::string never = folder / "never-opened";
  const std::string closed = folder / "closed";
  const std::string link = folder / "link";
  WriteBytes(never, "a");
  WriteBytes(closed, "b");
  ScopedFile file;
  OpenRead(file.file, Line(closed));
  fs::create_hard_link(closed, link);
  // Another file open meanwhile does not stand in the way.
  RemoveFile(Line(never));
  EXPECT_FALSE(fs::exists(never));
  Close(file.file);
  // The link names the same file as closed, so it may go only after the Close above. Removing it
  // leaves the file under its other name for the next call.
  RemoveFile(Line(link));
  RemoveFile(Line(closed));
  EXPECT_FALSE(fs::exists(closed));
  EXPECT_FALSE(fs::exists(link));
}

// --- Names -------------------------------------------------------------------

struct NameCase {
  const char* what;
  std::string cp866;
  std::string utf8;
};

// Creates, opens and removes by the code page name while the folder listing shows the UTF-8 one.
// An empty folder at the end proves that all three calls arrived at the same file.
TEST(TextFileTest, NamesAreConvertedFromCodePage866) {
  const std::vector<NameCase> cases = {
      {"ASCII", "Plain-Name_1.HTM", "Plain-Name_1.HTM"},
      {"Cyrillic", "\x91\xAF\xE0\xA0\xA2\xAA\xA0.htm", "Справка.htm"},
      {"capital and small yo", "\xF0\xF1.hlf", "Ёё.hlf"},
      {"number sign and box drawing", "\xFC" "1\xB3" "2", "№1│2"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const TextLine name = Line(folder / c.cp866);
    ScopedFile file;
    Create(file.file, name);
    Write(file.file, "content");
    Close(file.file);

    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
      entries.push_back(entry.path().filename().string());
    }
    // Comparing the whole list also catches a second, wrongly converted entry beside the right
    // one.
    EXPECT_EQ(entries, std::vector<std::string>{c.utf8});

    OpenRead(file.file, name);
    TextLine line;
    ReadLine(file.file, line, 255);
    EXPECT_EQ(std::string(View(line)), "content");
    Close(file.file);
    RemoveFile(name);
    EXPECT_TRUE(fs::is_empty(folder.path));
  }
}

struct Cp866Case {
  unsigned char byte;
  std::string utf8;
};

TEST(Cp866Test, ConvertsEachRegionOfTheCodePage) {
  const std::vector<Cp866Case> cases = {
      {'A', "A"},      {0x00, "\0"s},   {0x7F, "\x7F"},  {0x80, "А"},
      {0x9F, "Я"},     {0xA0, "а"},     {0xAF, "п"},     {0xB0, "░"},
      {0xB3, "│"},     {0xC5, "┼"},     {0xDB, "█"},     {0xDF, "▀"},
      {0xE0, "р"},     {0xEF, "я"},     {0xF0, "Ё"},     {0xF1, "ё"},
      {0xF2, "Є"},     {0xF7, "ў"},     {0xF8, "°"},     {0xF9, "∙"},
      {0xFC, "№"},     {0xFD, "¤"},     {0xFE, "■"},     {0xFF, "\u00A0"},
  };
  for (const Cp866Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    char in = static_cast<char>(c.byte);
    // One character takes at most three bytes here, plus the terminating NUL. The '#' filling
    // makes sure that a NUL found at out[n] was written by the conversion.
    char out[4] = {'#', '#', '#', '#'};
    int n = Cp866ToUtf8(&in, 1, out);
    // The length comes from the return value, since byte 0 converts to a NUL that is itself
    // content: n is then 1, where a C string would look empty.
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.utf8);
    EXPECT_EQ(out[n], '\0');
  }
}

TEST(Cp866Test, ConvertsAWholeName) {
  const std::string name = "\x91\xAF\xE0\xA0\xA2\xAA\xA0 1.htm";
  // Three bytes for each of up to 16 characters and one for the NUL. The name has 13: seven
  // Cyrillic letters of two bytes and six ASCII ones make 20, and the returned length leaves out
  // the NUL.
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
  // Starts at 128 because the lower half is plain ASCII, the same in both encodings.
  for (int byte = 128; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char in = static_cast<char>(byte);
    char expected[8];
    // iconv moves the pointers it is given and counts down both sizes, so they are set up anew for
    // each byte.
    char* from = &in;
    size_t fromLeft = 1;
    char* to = expected;
    size_t toLeft = sizeof expected;
    ASSERT_NE(iconv(converter, &from, &fromLeft, &to, &toLeft),
              static_cast<size_t>(-1));
    char out[4];
    int n = Cp866ToUtf8(&in, 1, out);
    // What is left of the room gives the expected length: a three-byte character leaves 5 of the 8
    // bytes, and 8 - 5 = 3 are compared.
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)),
              std::string(expected, sizeof expected - toLeft));
  }
  iconv_close(converter);
}

}  // namespace
