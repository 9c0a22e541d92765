/*
 * Checks the console streams from both sides: what text written to them becomes on the way out,
 * and what input becomes on the way in. Most tests run a stream over a platform held in memory,
 * which plays back prepared reads and records writes, so a character can be cut at an exact place.
 * The tables give each case a fresh platform and stream, so no half character carries over from
 * one case to the next. The last two tests instead put a temporary file in place of descriptor 1
 * or 0, build a real Console over it, and restore the descriptor before checking the results.
 */
#include "app/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// A platform behind a console stream: it records what the stream writes,
// byte or UTF-16 unit, and hands out scripted reads, then the end.
class ScriptedPlatform final : public Platform {
 public:
  // Calls that would look for or make files answer with fixed errors, so nothing reached through
  // this platform depends on the disk.
  int Open(const TextLine&, OpenMode, OpenedFile*) override { return ENOENT; }
  int Read(PlatformHandle, char* buffer, int size, int* count) override {
    *count = 0;
    // A count of 0 with result 0 is the end of the input, not a failure.
    if (reads.empty()) return 0;
    // One call never joins two entries: a test decides by its entries where a character is cut. An
    // entry longer than size is handed out over several calls.
    std::string& next = reads.front();
    *count = static_cast<int>(next.size()) < size
                 ? static_cast<int>(next.size())
                 : size;
    next.copy(buffer, static_cast<size_t>(*count));
    next.erase(0, static_cast<size_t>(*count));
    // A drained entry must go at once; left in place it would give a count of 0 at the next call
    // and pass for the end of the input.
    if (next.empty()) reads.pop_front();
    return 0;
  }
  int Write(PlatformHandle, const char* buffer, int size) override {
    bytes.append(buffer, static_cast<size_t>(size));
    return 0;
  }
  int Close(PlatformHandle) override { return 0; }
  int Truncate(PlatformHandle) override { return 0; }
  int Rewind(PlatformHandle) override { return ESPIPE; }
  int OpenTemporary(OpenedFile*) override { return ENOENT; }
  int Lock(PlatformHandle) override { return 0; }
  int LockFolder(PlatformHandle, PlatformHandle*) override { return ENOTSUP; }
  int WriteWide(PlatformHandle, const char16_t* units, int count) override {
    wide.append(units, static_cast<size_t>(count));
    return 0;
  }
  int ReadWide(PlatformHandle, char16_t* units, int capacity,
               int* count) override {
    *count = 0;
    // The same rules as Read, counted in UTF-16 units, so an entry may end between the halves of a
    // surrogate pair.
    if (wideReads.empty()) return 0;
    std::u16string& next = wideReads.front();
    *count = static_cast<int>(next.size()) < capacity
                 ? static_cast<int>(next.size())
                 : capacity;
    next.copy(units, static_cast<size_t>(*count));
    next.erase(0, static_cast<size_t>(*count));
    if (next.empty()) wideReads.pop_front();
    return 0;
  }
  int Allocate(int size, char** memory) override {
    *memory = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
    return 0;
  }
  // Allocate takes its memory from malloc, so free is its counterpart.
  void Release(char* memory) override { std::free(memory); }
  int Inspect(const TextLine&, PathInfo*) override { return ENOENT; }
  int ProbePage(const TextLine&, bool*) override { return ENOENT; }
  int Rename(PlatformHandle, const TextLine&, const TextLine&) override {
    return ENOENT;
  }
  int Remove(PlatformHandle, const TextLine&) override { return ENOENT; }
  int ListFolder(const TextLine&, std::vector<FolderEntry>*) override {
    return ENOENT;
  }
  int MakeFolder(const TextLine&) override { return EACCES; }
  int InspectName(const TextLine&, PathInfo*) override { return ENOENT; }
  int OpenFolder(PlatformHandle, const TextLine&, bool,
                 PlatformHandle*) override {
    return EACCES;
  }
  int CreateIn(PlatformHandle, const TextLine&, OpenedFile*) override {
    return EACCES;
  }
  int CreateUnfinishedIn(PlatformHandle, const TextLine&,
                         OpenedFile*) override {
    return EACCES;
  }
  int CountProcessors(int* count) override {
    *count = 1;
    return 0;
  }

  // Each entry is what one platform read has ready; an empty entry would look like the end of the
  // input.
  std::deque<std::string> reads;
  std::deque<std::u16string> wideReads;
  std::string bytes;
  std::u16string wide;
};

// "Справка" in code page 866.
const std::string kSpravka866 = "\x91\xAF\xE0\xA0\xA2\xAA\xA0";

// One row: the pieces are written in order to one stream, and both recordings are compared, so
// text sent down the wrong path fails as well.
struct WriteCase {
  const char* what;
  ConsoleKind kind;
  TextEncoding encoding;
  std::vector<std::string> writes;  // then the stream is closed
  std::string bytes;                // what Write got
  std::u16string wide;              // what WriteWide got
};

TEST(ConsoleStreamTest, ShowsTextAsTheConsoleShowsCharacters) {
  // 3 * 1024 + 5 = 3077 characters: three full pieces and a short one. In UTF-8 each takes two
  // bytes, so the output is 6154 bytes, longer than the input.
  const std::string long866(3 * kConsolePiece + 5, '\xAE');  // "о"
  std::string longUtf8;
  for (size_t i = 0; i < long866.size(); ++i) longUtf8 += "о";
  const std::vector<WriteCase> cases = {
      {"bytes stay bytes",
       ConsoleKind::kBytes,
       TextEncoding::kCp866,
       {kSpravka866, "\r\n"},
       kSpravka866 + "\r\n",
       u""},
      {"a UTF-8 page as bytes",
       ConsoleKind::kBytes,
       TextEncoding::kUtf8,
       {"\xD0", "\x96"},
       "\xD0\x96",
       u""},
      {"code page 866 on a UTF-8 terminal",
       ConsoleKind::kUtf8Terminal,
       TextEncoding::kCp866,
       {kSpravka866 + " (y/n) "},
       "Справка (y/n) ",
       u""},
      {"a write longer than a piece",
       ConsoleKind::kUtf8Terminal,
       TextEncoding::kCp866,
       {long866},
       longUtf8,
       u""},
      {"code page 866 into a pipe of a UTF-8 locale",
       ConsoleKind::kUtf8Stream,
       TextEncoding::kCp866,
       {kSpravka866, " (y/n) \r\n"},
       "Справка (y/n) \r\n",
       u""},
      {"a UTF-8 page on a UTF-8 terminal, unchanged",
       ConsoleKind::kUtf8Terminal,
       TextEncoding::kUtf8,
       {"Т\xD0", "\xB5кст\xFF"},
       "Текст\xFF",
       u""},
      {"code page 866 on the Windows console",
       ConsoleKind::kWideConsole,
       TextEncoding::kCp866,
       {kSpravka866 + ".hlf\r\n"},
       "",
       u"Справка.hlf\r\n"},
      {"a UTF-8 page cut inside characters",
       ConsoleKind::kWideConsole,
       TextEncoding::kUtf8,
       {"Т\xD0", "\xB5кст \xE2\x95", "\x91"},
       "",
       u"Текст ║"},
      {"a UTF-8 page that ends cut short",
       ConsoleKind::kWideConsole,
       TextEncoding::kUtf8,
       {"end\xE2\x95"},
       "",
       u"end\uFFFD"},
      {"a write longer than a piece, for the Windows console",
       ConsoleKind::kWideConsole,
       TextEncoding::kUtf8,
       {longUtf8},
       "",
       std::u16string(long866.size(), u'о')},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPlatform os;
    // The kind is given, not asked for, so the result does not depend on where the test's own
    // output goes.
    ConsoleStream stream(os, StandardStream::kOutput, c.kind, false);
    stream.SetTextEncoding(c.encoding);
    for (const std::string& write : c.writes) {
      ASSERT_EQ(stream.Write(write.data(), static_cast<int>(write.size())), 0);
    }
    // Closing comes before the comparison because a character still incomplete is shown only then:
    // "end" with two of the three bytes of a character gains its U+FFFD here.
    ASSERT_EQ(stream.Close(), 0);
    EXPECT_EQ(os.bytes, c.bytes);
    EXPECT_EQ(os.wide, c.wide);
  }
}

// A page's UTF-8 ends with it: the messages after it are code page 866.
TEST(ConsoleStreamTest, ClosingReturnsToCodePage866) {
  for (ConsoleKind kind :
       {ConsoleKind::kUtf8Terminal, ConsoleKind::kWideConsole}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ScriptedPlatform os;
    ConsoleStream stream(os, StandardStream::kOutput, kind, true);
    stream.SetTextEncoding(TextEncoding::kUtf8);
    // The first byte of a two-byte character, left without its second.
    ASSERT_EQ(stream.Write("\xD0", 1), 0);
    ASSERT_EQ(stream.Close(), 0);
    // 8D could also be the second byte of that character: if closing kept the UTF-8 state, D0 8D
    // would join into U+040D instead of giving the separate letter.
    ASSERT_EQ(stream.Write("\x8D", 1), 0);  // "Н"
    if (kind == ConsoleKind::kUtf8Terminal) {
      // A UTF-8 terminal gets the page's bytes unchanged, so the lone D0 stays; the Windows
      // console takes whole UTF-16 units and gets U+FFFD in its place.
      EXPECT_EQ(os.bytes, "\xD0Н");
    } else {
      EXPECT_EQ(os.wide, u"\uFFFDН");
    }
  }
}

// One row: the script for the platform, bytes or UTF-16 units according to kind, and the text
// expected over all reads together.
struct ReadCase {
  const char* what;
  ConsoleKind kind;
  std::vector<std::string> reads;
  std::vector<std::u16string> wideReads;
  int size;           // of each Read the stream is asked for
  std::string cp866;  // everything read up to the end
};

TEST(ConsoleStreamTest, TypedTextComesAsCodePage866) {
  const std::vector<ReadCase> cases = {
      {"bytes stay bytes",
       ConsoleKind::kBytes,
       {"\xD0\xBD\n"},
       {},
       64,
       "\xD0\xBD\n"},
      {"the Russian yes at a UTF-8 terminal",
       ConsoleKind::kUtf8Terminal,
       {"н\n"},
       {},
       64,
       "\xAD\n"},
      {"a name cut between two reads",
       ConsoleKind::kUtf8Terminal,
       {"Вывод.htm\n\xD0", "\x96\n"},
       {},
       64,
       "\x82\xEB\xA2\xAE\xA4.htm\n\x86\n"},
      {"asked for one byte at a time",
       ConsoleKind::kUtf8Terminal,
       {"Спр", "авка\n"},
       {},
       1,
       kSpravka866 + "\n"},
      {"a read that is only the start of a character",
       ConsoleKind::kUtf8Terminal,
       {"\xD0", "\xBD"},
       {},
       64,
       "\xAD"},
      {"input that ends inside a character",
       ConsoleKind::kUtf8Terminal,
       {"y\xD0"},
       {},
       64,
       "y?"},
      {"the Russian no piped in under a UTF-8 locale",
       ConsoleKind::kUtf8Stream,
       {"т\n\xD0", "\xA2\n"},
       {},
       64,
       "\xE2\n\x92\n"},
      {"the Windows console",
       ConsoleKind::kWideConsole,
       {},
       {u"т\r\n", u"Справка\r\n"},
       64,
       "\xE2\r\n" + kSpravka866 + "\r\n"},
      {"a surrogate pair cut between reads",
       ConsoleKind::kWideConsole,
       {},
       {u"a\xD83D", u"\xDE00\r\n"},
       64,
       "a?\r\n"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedPlatform os;
    // Copied, since the platform uses up its queues while the table stays constant.
    os.reads.assign(c.reads.begin(), c.reads.end());
    os.wideReads.assign(c.wideReads.begin(), c.wideReads.end());
    ConsoleStream stream(os, StandardStream::kInput, c.kind, true);
    std::string all;
    std::vector<char> buffer(static_cast<size_t>(c.size));
    // The bound keeps a stream that never reports its end from hanging the test; the longest case
    // at one byte a time needs only nine reads, eight bytes and the end.
    for (int reads = 0; reads < 1000; ++reads) {
      // Starting at -1 keeps a count that Read never set from passing for the end.
      int count = -1;
      ASSERT_EQ(stream.Read(buffer.data(), c.size, &count), 0);
      ASSERT_LE(count, c.size);
      if (count == 0) break;
      all.append(buffer.data(), static_cast<size_t>(count));
    }
    EXPECT_EQ(all, c.cp866);
  }
}

// The answers of the dialogue, read by lines as the driver reads them.
TEST(ConsoleStreamTest, LinesTypedAtTheWindowsConsole) {
  ScriptedPlatform os;
  // Each entry is one typed line with its CR LF, which must not appear in the answers below.
  os.wideReads = {u"н\r\n", u"Вывод.htm\r\n"};
  ConsoleStream stream(os, StandardStream::kInput, ConsoleKind::kWideConsole,
                       true);
  LineReader in;
  BindReading(in, stream, TextLine());
  TextLine answer;
  TextLine name;
  ReadLine(in, answer, 10);
  ReadLine(in, name, 255);
  EXPECT_EQ(std::string(View(answer)), "\xAD");
  EXPECT_EQ(std::string(View(name)), "\x82\xEB\xA2\xAE\xA4.htm");
  // Nothing remains after the second line end, not even an empty line.
  EXPECT_TRUE(AtEnd(in));
}

// Standard output passes text on at every write, and closing a TextWriter
// bound to it leaves the stream itself open.
TEST(ConsoleTest, StandardOutputPassesTextOnAndStaysOpen) {
  std::string path = TempPath("stdout");
  // Text still buffered for the real output would otherwise be flushed into the file later and
  // spoil the comparison.
  std::fflush(stdout);
  // A second descriptor keeps the real output reachable while 1 points to the file.
  int saved = dup(1);
  ASSERT_GE(saved, 0);
  int target = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ASSERT_GE(target, 0);
  dup2(target, 1);
  // Descriptor 1 now holds the file open by itself.
  close(target);

  std::string afterWrite;
  std::string afterChar;
  bool openAfterClose = false;
  {
    // Built after the redirection, because the streams ask only once, when constructed, what they
    // are bound to.
    Console console(SystemPlatform());
    TextWriter page;
    BindWriting(page, console.output, TextLine());
    Write(page, "prompt: ");
    // Read back while the writer is still open, so the text can only have come from the write
    // itself and not from closing.
    afterWrite = ReadBytes(path);
    Close(page);
    // F_GETFD fails on a closed descriptor, so this tests the descriptor itself, not the writer's
    // own state.
    openAfterClose = fcntl(1, F_GETFD) != -1;
    // A different writer on the same stream: its single character must follow the prompt at once,
    // without waiting for a line end.
    Write(console.out, 'x');
    afterChar = ReadBytes(path);
    WriteLineEnd(console.out);
  }

  // Restored before the expectations, so that their failure messages reach the real output and not
  // the file.
  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(afterWrite, "prompt: ");
  EXPECT_EQ(afterChar, "prompt: x");
  EXPECT_TRUE(openAfterClose);
  EXPECT_EQ(ReadBytes(path),
            "prompt: x" + std::string(PlatformMessageLineEnd()));
}

TEST(ConsoleTest, AnswersComeFromStandardInput) {
  std::string path = TempPath("stdin");
  WriteBytes(path, "answer\r\nsecond\r\n");
  int saved = dup(0);
  ASSERT_GE(saved, 0);
  int source = open(path.c_str(), O_RDONLY);
  ASSERT_GE(source, 0);
  // Standard input becomes the file before the Console is built, for its streams look at their
  // binding only then.
  dup2(source, 0);
  close(source);

  TextLine first;
  TextLine second;
  {
    Console console(SystemPlatform());
    ReadLine(console.in, first, 10);
    // The same reader goes on where the first line ended, past its CR LF.
    ReadLine(console.in, second, 10);
  }

  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(std::string(View(first)), "answer");
  EXPECT_EQ(std::string(View(second)), "second");
}

}  // namespace
