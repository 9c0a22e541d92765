#include "platform/file_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/fault_seam.h"
#include "tests/test_support.h"
#include "text/failure.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// A named file and the reader or writer bound to it; closed at the end of a
// test.
struct NamedFile {
  FileStream stream{SystemPlatform()};
  LineReader reader;
  TextWriter writer;
  ~NamedFile() {
    if (reader.open) Close(reader);
    if (writer.open) Close(writer);
    stream.Close();
  }
};

// An existing page keeps every byte until the first write, which replaces
// them all: a run that fails before it writes leaves the old page.
TEST(FileStreamTest, CreateKeepsAnExistingFileUntilItsFirstWrite) {
  std::string path = TempPath("truncate");
  WriteBytes(path, "an old and longer content\r\n");
  NamedFile out;
  Create(out.writer, out.stream, Line(path));
  EXPECT_EQ(ReadBytes(path), "an old and longer content\r\n");
  Write(out.writer, "new");
  // Still in the buffer: nothing has reached the file.
  EXPECT_EQ(ReadBytes(path), "an old and longer content\r\n");
  Close(out.writer);
  EXPECT_EQ(ReadBytes(path), "new");
}

// The help file the run reads, under every name it may have: the page is
// never emptied, and the run fails with the program's own 16.
TEST(FileStreamTest, CreateRefusesTheKeptFileUnderAnyName) {
  struct Case {
    const char* what;
    // May make a link, and gives the page's name.
    std::function<std::string(const ScratchFolder&)> name;
  };
  const std::vector<Case> cases = {
      {"the same path", [](const ScratchFolder& d) { return d / "help.hlf"; }},
      {"a ./ name",
       [](const ScratchFolder& d) { return d.path + "/./././help.hlf"; }},
      {"a /./ inside the path",
       [](const ScratchFolder& d) { return d / "./help.hlf"; }},
      {"a hard link",
       [](const ScratchFolder& d) {
         fs::create_hard_link(d / "help.hlf", d / "hard");
         return d / "hard";
       }},
      {"a symbolic link",
       [](const ScratchFolder& d) {
         fs::create_symlink(d / "help.hlf", d / "soft");
         return d / "soft";
       }},
      {"a link to a link",
       [](const ScratchFolder& d) {
         fs::create_symlink(d / "help.hlf", d / "soft");
         fs::create_symlink(d / "soft", d / "softer");
         return d / "softer";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder / "help.hlf";
    WriteBytes(path, "@Contents\r\ntext\r\n");
    NamedFile help;
    OpenRead(help.reader, help.stream, Line(path));
    const std::string name = c.name(folder);
    NamedFile page;
    try {
      Create(page.writer, page.stream, Line(name), help.stream.Identity());
      ADD_FAILURE() << "not refused";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code, kErrorBusy);
      EXPECT_TRUE(failure.ownCode);
      EXPECT_STREQ(failure.operation, "Create");
    }
    EXPECT_FALSE(page.stream.IsOpen());
    EXPECT_FALSE(page.writer.open);
    EXPECT_EQ(ReadBytes(path), "@Contents\r\ntext\r\n");
  }
}

// The page is written into, never deleted and made anew: a link stays a
// link and its target gets the page, a device stays a device.
TEST(FileStreamTest, CreateWritesIntoWhatTheNameIs) {
  ScratchFolder folder;
  const std::string help = folder / "help.hlf";
  const std::string target = folder / "target.htm";
  const std::string link = folder / "link.htm";
  WriteBytes(help, "@T\r\n");
  WriteBytes(target, "an old and longer page\r\n");
  fs::create_symlink("target.htm", link);
  NamedFile helpFile;
  OpenRead(helpFile.reader, helpFile.stream, Line(help));
  NamedFile page;
  Create(page.writer, page.stream, Line(link), helpFile.stream.Identity());
  Write(page.writer, "new");
  Close(page.writer);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadBytes(target), "new");

  // A dangling link gets its target made.
  const std::string dangling = folder / "dangling.htm";
  fs::create_symlink("made.htm", dangling);
  Create(page.writer, page.stream, Line(dangling));
  Write(page.writer, "made");
  Close(page.writer);
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadBytes(folder / "made.htm"), "made");

  if (fs::is_character_file("/dev/null")) {
    Create(page.writer, page.stream, Line("/dev/null"),
           helpFile.stream.Identity());
    Write(page.writer, "into the device");
    Close(page.writer);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
  }
}

// On disk a page grows in whole buffers until it is closed.
TEST(FileStreamTest, APageGrowsOnDiskInWholeBuffers) {
  std::string path = TempPath("grow");
  std::vector<char> buffer(kOutputBufferSize);
  NamedFile out;
  Create(out.writer, out.stream, Line(path));
  SetBuffer(out.writer, buffer.data(), kOutputBufferSize);
  const std::string bytes(2 * kOutputBufferSize + 5, 'p');
  Write(out.writer, std::string_view(bytes));
  EXPECT_EQ(fs::file_size(path), 2u * kOutputBufferSize);
  Close(out.writer);
  EXPECT_EQ(ReadBytes(path), bytes);
}

// Reads every line of file into one string, one "|" after each.
std::string ReadAll(LineReader& file) {
  std::string all;
  TextLine line;
  while (!AtEnd(file)) {
    ReadLine(file, line, 255);
    all += std::string(View(line)) + "|";
  }
  return all;
}

// The second pass reads the handle of the first again: whatever becomes of
// the name in between (an editor saving under it, a rename, a link to
// another file put in its place) changes nothing that is read.
TEST(FileStreamTest, ReopenReadsTheSameFileWhateverBecomesOfItsName) {
  struct Case {
    const char* what;
    std::function<void(const ScratchFolder&)> change;
  };
  const std::vector<Case> cases = {
      {"renamed away",
       [](const ScratchFolder& d) {
         fs::rename(d / "help.hlf", d / "moved.hlf");
       }},
      {"removed", [](const ScratchFolder& d) { fs::remove(d / "help.hlf"); }},
      {"another file saved under the name",
       [](const ScratchFolder& d) {
         WriteBytes(d / "new.hlf", "other\r\n");
         fs::rename(d / "new.hlf", d / "help.hlf");
       }},
      {"the name made a link to the page",
       [](const ScratchFolder& d) {
         fs::remove(d / "help.hlf");
         fs::create_hard_link(d / "page.htm", d / "help.hlf");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    WriteBytes(folder / "help.hlf", "one\r\ntwo\r\n");
    WriteBytes(folder / "page.htm", "page\r\n");
    NamedFile in;
    OpenRead(in.reader, in.stream, Line(folder / "help.hlf"));
    EXPECT_EQ(ReadAll(in.reader), "one|two|");
    c.change(folder);
    Reopen(in.reader);
    EXPECT_EQ(ReadAll(in.reader), "one|two|");
  }
}

// A help file that cannot be taken back to its start: a pipe, here with
// more bytes than the read buffer and the pipe hold.
struct PipeHelp {
  explicit PipeHelp(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0) return;
    // The writer fills the pipe as the reader empties it.
    writer = std::thread([bytes, fd = ends[1]] {
      size_t at = 0;
      while (at < bytes.size()) {
        ssize_t put = write(fd, bytes.data() + at, bytes.size() - at);
        if (put <= 0) break;
        at += static_cast<size_t>(put);
      }
      close(fd);
    });
    name = "/dev/fd/" + std::to_string(ends[0]);
    readEnd = ends[0];
  }
  ~PipeHelp() {
    if (writer.joinable()) writer.join();
    if (readEnd >= 0) close(readEnd);
  }
  std::thread writer;
  std::string name;
  int readEnd = -1;
};

std::string NumberedLines(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    bytes += "line " + std::to_string(i) + " of a help file read twice\r\n";
  }
  return bytes;
}

std::string NumberedLinesRead(int count) {
  std::string all;
  for (int i = 0; i < count; ++i) {
    all += "line " + std::to_string(i) + " of a help file read twice|";
  }
  return all;
}

TEST(FileStreamTest, APipeIsReadAgainFromItsCopy) {
  constexpr int kLines = 8000;  // about 350 KB
  PipeHelp help(NumberedLines(kLines));
  ASSERT_FALSE(help.name.empty());
  NamedFile in;
  OpenRead(in.reader, in.stream, Line(help.name));
  ASSERT_EQ(in.stream.KeepCopyForRewind(), 0);
  EXPECT_EQ(ReadAll(in.reader), NumberedLinesRead(kLines));
  Reopen(in.reader);
  EXPECT_EQ(ReadAll(in.reader), NumberedLinesRead(kLines));
  // And again: the copy is read from its start each time.
  Reopen(in.reader);
  EXPECT_EQ(ReadAll(in.reader), NumberedLinesRead(kLines));
}

// A first pass that stopped early (at a SUB) leaves the rest of the pipe
// unread; reading the copy to its end goes on with the pipe.
TEST(FileStreamTest, ACopyReadToItsEndGoesOnWithThePipe) {
  const std::string bytes =
      "first\r\n" + std::string(100000, 'x') + "\r\nlast\r\n";
  PipeHelp help(bytes);
  NamedFile in;
  OpenRead(in.reader, in.stream, Line(help.name));
  ASSERT_EQ(in.stream.KeepCopyForRewind(), 0);
  TextLine line;
  ReadLine(in.reader, line, 255);
  EXPECT_EQ(std::string(View(line)), "first");
  Reopen(in.reader);
  std::string all;
  char buffer[4096];
  for (;;) {
    int count = 0;
    ASSERT_EQ(in.stream.Read(buffer, sizeof buffer, &count), 0);
    if (count == 0) break;
    all.append(buffer, static_cast<size_t>(count));
  }
  EXPECT_EQ(all, bytes);
}

// Without its copy a pipe cannot be rewound: the run fails, it never
// reads a name again.
TEST(FileStreamTest, APipeWithoutACopyFailsToRewind) {
  PipeHelp help("one\r\n");
  NamedFile in;
  OpenRead(in.reader, in.stream, Line(help.name));
  EXPECT_EQ(ReadAll(in.reader), "one|");
  EXPECT_EQ(FailureCode([&] { Reopen(in.reader); }), ESPIPE);
}

// A file that rewinds takes no copy.
TEST(FileStreamTest, AFileOnDiskTakesNoCopy) {
  std::string path = TempPath("nocopy");
  WriteBytes(path, "text\n");
  FaultPlatform os(SystemPlatform());
  FileStream stream(os);
  ASSERT_EQ(stream.Open(Line(path), OpenMode::kRead), 0);
  long before = os.Count();
  EXPECT_EQ(stream.KeepCopyForRewind(), 0);
  EXPECT_EQ(os.Count(), before);
  stream.Close();
}

// One writer per page: a second Create of a page another stream holds
// fails at its lock and changes nothing; once the first is closed the page
// can be had again.
TEST(FileStreamTest, ASecondWriterOfAPageIsRefused) {
  ScratchFolder folder;
  const std::string path = folder / "page.htm";
  WriteBytes(path, "old page\r\n");
  NamedFile first;
  Create(first.writer, first.stream, Line(path));
  NamedFile second;
  try {
    Create(second.writer, second.stream, Line(path));
    ADD_FAILURE() << "not refused";
  } catch (const RunFailure& failure) {
    EXPECT_EQ(failure.code, EWOULDBLOCK);
    EXPECT_STREQ(failure.operation, "Lock");
    ASSERT_NE(failure.reason, nullptr);
    EXPECT_STREQ(failure.reason, "the page is being written by another run");
  }
  EXPECT_FALSE(second.stream.IsOpen());
  EXPECT_EQ(ReadBytes(path), "old page\r\n");
  Write(first.writer, "first");
  Close(first.writer);
  EXPECT_EQ(ReadBytes(path), "first");
  Create(second.writer, second.stream, Line(path));
  Write(second.writer, "second");
  Close(second.writer);
  EXPECT_EQ(ReadBytes(path), "second");
}

// A device is not locked: two writers of /dev/null both go on.
TEST(FileStreamTest, ADeviceIsNotLocked) {
  if (!fs::is_character_file("/dev/null")) GTEST_SKIP() << "no /dev/null";
  NamedFile first;
  NamedFile second;
  Create(first.writer, first.stream, Line("/dev/null"));
  Create(second.writer, second.stream, Line("/dev/null"));
  Write(second.writer, "x");
  Close(second.writer);
  Close(first.writer);
}

TEST(FileStreamTest, OpeningAnOpenFileClosesItFirst) {
  ScratchFolder folder;
  const std::string first = folder / "first";
  const std::string second = folder / "second";
  const std::string third = folder / "third";
  WriteBytes(second, "from second\n");
  NamedFile file;
  // A file being written gets the rest of its buffer when it is closed so.
  Create(file.writer, file.stream, Line(first));
  Write(file.writer, "written");
  Create(file.writer, file.stream, Line(third));
  EXPECT_EQ(ReadBytes(first), "written");
  Write(file.writer, "also");
  Close(file.writer);
  EXPECT_EQ(ReadBytes(third), "also");
  // A file being read is closed, and the next one read from its start.
  OpenRead(file.reader, file.stream, Line(second));
  TextLine line;
  ReadLine(file.reader, line, 4);
  OpenRead(file.reader, file.stream, Line(second));
  ReadLine(file.reader, line, 255);
  EXPECT_EQ(std::string(View(line)), "from second");
}

// A named FIFO passes text on at every write, like the console.
TEST(FileStreamTest, APipeByNamePassesTextOnAtOnce) {
  ScratchFolder folder;
  const std::string path = folder / "pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // The page is opened for writing only, so it needs its reader first.
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  NamedFile out;
  Create(out.writer, out.stream, Line(path));
  Write(out.writer, "abc");
  Write(out.writer, 'd');
  char got[8];
  ssize_t n = read(reader, got, sizeof got);
  close(reader);
  EXPECT_EQ(std::string(got, n > 0 ? static_cast<size_t>(n) : 0), "abcd");
}

// So does a character device: on /dev/full the failure comes with the
// write, not at Close.
TEST(FileStreamTest, ACharacterDevicePassesTextOnAtOnce) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  NamedFile out;
  Create(out.writer, out.stream, Line("/dev/full"));
  EXPECT_EQ(FailureCode([&] { Write(out.writer, 'x'); }), ENOSPC);
}

struct OpenFailureCase {
  const char* what;
  std::function<std::string(const ScratchFolder&)> name;
  int error;
};

TEST(FileStreamTest, AFailedOpenIsAnAnswerAndLeavesTheFileClosed) {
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
    NamedFile in;
    OpenRead(in.reader, in.stream, Line(good));
    EXPECT_EQ(TryOpenRead(in.reader, in.stream, Line(c.name(folder))), c.error);
    EXPECT_FALSE(in.reader.open);
    EXPECT_FALSE(in.stream.IsOpen());
  }
}

TEST(FileStreamTest, TryOpenReadOfAnExistingFileReads) {
  std::string path = TempPath("try");
  WriteBytes(path, "text\n");
  NamedFile in;
  ASSERT_EQ(TryOpenRead(in.reader, in.stream, Line(path)), 0);
  TextLine line;
  ReadLine(in.reader, line, 255);
  EXPECT_EQ(std::string(View(line)), "text");
}

struct OpenDeathCase {
  const char* what;
  std::function<void(NamedFile&, const ScratchFolder&)> action;
  int code;
};

TEST(FileStreamTest, AFailedOpenEndsTheRun) {
  ScratchFolder folder;
  const std::vector<OpenDeathCase> cases = {
      {"OpenRead of a missing file",
       [](NamedFile& f, const ScratchFolder& d) {
         OpenRead(f.reader, f.stream, Line(d / "none"));
       },
       ENOENT},
      {"Create in a missing folder",
       [](NamedFile& f, const ScratchFolder& d) {
         Create(f.writer, f.stream, Line(d / "none/page.htm"));
       },
       ENOENT},
  };
  for (const OpenDeathCase& c : cases) {
    SCOPED_TRACE(c.what);
    NamedFile file;
    EXPECT_EQ(FailureCode([&] { c.action(file, folder); }), c.code);
  }
}

struct NameCase {
  const char* what;
  std::string cp866;
  std::string utf8;
};

TEST(FileStreamTest, NamesAreConvertedFromCodePage866) {
  const std::vector<NameCase> cases = {
      {"ASCII", "Plain-Name_1.HTM", "Plain-Name_1.HTM"},
      {"Cyrillic", "\x91\xAF\xE0\xA0\xA2\xAA\xA0.htm", "Справка.htm"},
      {"capital and small yo", "\xF0\xF1.hlf", "Ёё.hlf"},
      {"number sign and box drawing",
       "\xFC"
       "1\xB3"
       "2",
       "№1│2"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const TextLine name = Line(folder / c.cp866);
    NamedFile file;
    Create(file.writer, file.stream, name);
    Write(file.writer, "content");
    Close(file.writer);

    std::vector<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
      entries.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(entries, std::vector<std::string>{c.utf8});

    OpenRead(file.reader, file.stream, name);
    TextLine line;
    ReadLine(file.reader, line, 255);
    EXPECT_EQ(std::string(View(line)), "content");
    Close(file.reader);
  }
}

}  // namespace
