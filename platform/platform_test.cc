// The system platform's own calls, where the program relies on more than
// the system's word: opening for writing leaves a file's bytes, Truncate
// empties regular files only, and the error texts are one English line.
#include "platform/platform.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(PlatformTest, OpeningForWritingKeepsTheBytesUntilTruncate) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  const std::string path = folder / "page.htm";
  WriteBytes(path, "old page");
  OpenedFile file;
  ASSERT_EQ(os.Open(Line(path), OpenMode::kWrite, &file), 0);
  EXPECT_EQ(ReadBytes(path), "old page");
  EXPECT_EQ(os.Truncate(file.handle), 0);
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(os.Close(file.handle), 0);

  // A missing file is created, empty.
  ASSERT_EQ(os.Open(Line(folder / "new.htm"), OpenMode::kWrite, &file), 0);
  EXPECT_EQ(os.Close(file.handle), 0);
  EXPECT_EQ(ReadBytes(folder / "new.htm"), "");
}

// A FIFO or a device cannot be emptied: it is left as it is, to be written.
TEST(PlatformTest, TruncateLeavesWhatIsNoRegularFile) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(name);
    if (!fs::exists(name)) continue;
    OpenedFile file;
    ASSERT_EQ(os.Open(Line(name), OpenMode::kWrite, &file), 0);
    EXPECT_EQ(os.Truncate(file.handle), 0);
    EXPECT_EQ(os.Close(file.handle), 0);
  }
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(PlatformTest, ErrorTexts) {
  struct Case {
    int code;
    int size;
    std::string text;
  };
  const Case cases[] = {
      {ENOENT, 256, "No such file or directory"},
      {EACCES, 256, "Permission denied"},
      {EFBIG, 256, "File too large"},
      // Cut to the room there is, NUL included.
      {EACCES, 8, "Permiss"},
      {EACCES, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    char text[256];
    std::fill(text, text + sizeof text, '#');
    int length = PlatformErrorText(c.code, text, c.size);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.text);
    EXPECT_EQ(text[length], '\0');
  }
}

}  // namespace
