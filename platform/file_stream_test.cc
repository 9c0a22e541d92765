#include "platform/file_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

TEST(FileStreamTest, CreateTruncatesAnExistingFile) {
  std::string path = TempPath("truncate");
  WriteBytes(path, "an old and longer content\r\n");
  NamedFile out;
  Create(out.writer, out.stream, Line(path));
  EXPECT_EQ(fs::file_size(path), 0u);
  Write(out.writer, "new");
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
  EXPECT_EQ(fs::file_size(target), 0u);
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
    Create(page.writer, page.stream, Line("/dev/null"), helpFile.stream.Identity());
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

TEST(FileStreamTest, ReopenReadsTheFileAgainByName) {
  std::string path = TempPath("reopen");
  WriteBytes(path, "one\r\ntwo\r\n");
  NamedFile in;
  OpenRead(in.reader, in.stream, Line(path));
  TextLine line;
  ReadLine(in.reader, line, 255);
  ReadLine(in.reader, line, 255);
  EXPECT_TRUE(AtEnd(in.reader));
  Reopen(in.reader);
  ReadLine(in.reader, line, 255);
  EXPECT_EQ(std::string(View(line)), "one");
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
  NamedFile out;
  Create(out.writer, out.stream, Line(path));  // read and write: no wait for a reader
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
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
       [](NamedFile& f, const ScratchFolder& d) { OpenRead(f.reader, f.stream, Line(d / "none")); },
       ENOENT},
      {"Create in a missing folder",
       [](NamedFile& f, const ScratchFolder& d) {
         Create(f.writer, f.stream, Line(d / "none/page.htm"));
       },
       ENOENT},
      {"Reopen of a file deleted meanwhile",
       [](NamedFile& f, const ScratchFolder& d) {
         WriteBytes(d / "gone", "x\n");
         OpenRead(f.reader, f.stream, Line(d / "gone"));
         fs::remove(d / "gone");
         Reopen(f.reader);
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
      {"number sign and box drawing", "\xFC" "1\xB3" "2", "№1│2"},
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
