// The system platform's own calls, where the program relies on more than
// the system's word: opening for writing leaves a file's bytes, Truncate
// empties regular files only, and the error texts are one English line.
#include "platform/platform.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/test_support.h"

// A sanitizer's runtime keeps memory of its own and handles faults itself.
#if defined(__SANITIZE_ADDRESS__)
#define VELLOMAR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLOMAR_SANITIZED 1
#endif
#endif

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
  // Opened for writing only, the FIFO needs its reader first.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  for (const std::string& name : {fifo, std::string("/dev/null")}) {
    SCOPED_TRACE(name);
    if (!fs::exists(name)) continue;
    OpenedFile file;
    ASSERT_EQ(os.Open(Line(name), OpenMode::kWrite, &file), 0);
    EXPECT_EQ(os.Truncate(file.handle), 0);
    EXPECT_EQ(os.Close(file.handle), 0);
  }
  close(reader);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A page is opened for writing only: its handle reads nothing.
TEST(PlatformTest, APageIsOpenedForWritingOnly) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  const std::string path = folder / "page.htm";
  WriteBytes(path, "old page");
  OpenedFile file;
  ASSERT_EQ(os.Open(Line(path), OpenMode::kWrite, &file), 0);
  char byte;
  int count = -1;
  EXPECT_EQ(os.Read(file.handle, &byte, 1, &count), EBADF);
  EXPECT_EQ(os.Close(file.handle), 0);
}

// What rewinds and what has an identity: a file on disk does both; a pipe
// has an identity (what the help file reads through it) but no way back to
// its start; a device has neither identity nor, for the copy's sake, a
// rewind.
TEST(PlatformTest, WhatRewindsAndWhatHasAnIdentity) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  const std::string path = folder / "help.hlf";
  WriteBytes(path, "abc");
  OpenedFile file;
  ASSERT_EQ(os.Open(Line(path), OpenMode::kRead, &file), 0);
  EXPECT_TRUE(file.rewinds);
  EXPECT_TRUE(file.identity.known);
  char bytes[4];
  int count = 0;
  ASSERT_EQ(os.Read(file.handle, bytes, 3, &count), 0);
  EXPECT_EQ(os.Rewind(file.handle), 0);
  ASSERT_EQ(os.Read(file.handle, bytes, 3, &count), 0);
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(count)), "abc");
  EXPECT_EQ(os.Close(file.handle), 0);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(os.Open(Line("/dev/fd/" + std::to_string(ends[0])),
                    OpenMode::kRead, &file),
            0);
  EXPECT_FALSE(file.rewinds);
  EXPECT_TRUE(file.identity.known);
  EXPECT_EQ(os.Rewind(file.handle), ESPIPE);
  EXPECT_EQ(os.Close(file.handle), 0);
  close(ends[0]);
  close(ends[1]);

  if (fs::is_character_file("/dev/null")) {
    ASSERT_EQ(os.Open(Line("/dev/null"), OpenMode::kRead, &file), 0);
    EXPECT_FALSE(file.rewinds);
    EXPECT_FALSE(file.identity.known);
    EXPECT_EQ(os.Close(file.handle), 0);
  }
}

// The temporary file reads back what was written to it, and has no name
// anyone could open.
TEST(PlatformTest, TheTemporaryFileReadsBackWhatItWasGiven) {
  Platform& os = SystemPlatform();
  OpenedFile file;
  ASSERT_EQ(os.OpenTemporary(&file), 0);
  EXPECT_TRUE(file.rewinds);
  ASSERT_EQ(os.Write(file.handle, "kept bytes", 10), 0);
  ASSERT_EQ(os.Rewind(file.handle), 0);
  char bytes[16];
  int count = 0;
  ASSERT_EQ(os.Read(file.handle, bytes, sizeof bytes, &count), 0);
  EXPECT_EQ(std::string(bytes, static_cast<size_t>(count)), "kept bytes");
  struct stat status;
  ASSERT_EQ(fstat(static_cast<int>(file.handle), &status), 0);
  EXPECT_EQ(status.st_nlink, 0u);
  EXPECT_EQ(os.Close(file.handle), 0);
}

// The lock is exclusive between handles, held until the close, and a
// FIFO or a device is not locked at all.
TEST(PlatformTest, TheLockKeepsOutASecondHandle) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  const std::string path = folder / "page.htm";
  OpenedFile first, second;
  ASSERT_EQ(os.Open(Line(path), OpenMode::kWrite, &first), 0);
  ASSERT_EQ(os.Open(Line(path), OpenMode::kWrite, &second), 0);
  EXPECT_EQ(os.Lock(first.handle), 0);
  EXPECT_EQ(os.Lock(second.handle), PlatformLockHeldCode());
  EXPECT_EQ(PlatformLockHeldCode(), EWOULDBLOCK);
  EXPECT_EQ(os.Close(first.handle), 0);
  EXPECT_EQ(os.Lock(second.handle), 0);
  EXPECT_EQ(os.Close(second.handle), 0);

  const std::string fifo = folder / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(os.Open(Line(fifo), OpenMode::kWrite, &first), 0);
  ASSERT_EQ(os.Open(Line(fifo), OpenMode::kWrite, &second), 0);
  EXPECT_EQ(os.Lock(first.handle), 0);
  EXPECT_EQ(os.Lock(second.handle), 0);
  EXPECT_EQ(os.Close(first.handle), 0);
  EXPECT_EQ(os.Close(second.handle), 0);
  close(reader);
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

// Descriptor 0 closed: once prepared, it reads as an input at its end, and
// the next file opened gets a number of its own.
TEST(PlatformDeathTest, AClosedStandardInputIsReserved) {
  const std::string path = TempPath("reserved");
  WriteBytes(path, "help");
  EXPECT_EXIT(
      {
        close(0);
        PlatformPrepareConsole();
        int fd = open(path.c_str(), O_RDONLY);
        char byte;
        bool atItsEnd = read(0, &byte, 1) == 0;
        std::_Exit(fd > 2 && atItsEnd ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

#ifndef VELLOMAR_SANITIZED
// The process may map only a little more than it has.
void LimitAddressSpace(rlim_t extra) {
  std::ifstream status("/proc/self/status");
  std::string word;
  rlim_t kib = 0;
  while (status >> word) {
    if (word == "VmSize:") {
      status >> kib;
      break;
    }
  }
  struct rlimit limit;
  limit.rlim_cur = limit.rlim_max = kib * 1024 + extra;
  setrlimit(RLIMIT_AS, &limit);
}

// Frames of 64 KiB each, every page touched, until the stack cannot grow.
int Descend(int depth) {
  volatile char frame[64 * 1024];
  for (size_t i = 0; i < sizeof frame; i += 4096) frame[i] = 1;
  if (depth > 100000) return frame[0];
  return Descend(depth + 1) + frame[4096];
}

TEST(PlatformDeathTest, AStackThatCannotGrowIsOutOfMemory) {
  EXPECT_EXIT(
      {
        PlatformPrepareConsole();
        LimitAddressSpace(512 * 1024);
        std::_Exit(Descend(0));
      },
      testing::ExitedWithCode(203),
      "^Runtime error 203 at growing the stack: out of memory\r\n$");
}

TEST(PlatformDeathTest, FreeMemoryThatCannotBeHadIsOutOfMemory) {
  EXPECT_EXIT(
      {
        PlatformPrepareConsole();
        LimitAddressSpace(4 << 20);
        std::vector<char*> taken;
        for (;;) taken.push_back(new char[1 << 20]);
      },
      testing::ExitedWithCode(203),
      "^Runtime error 203 at taking memory: out of memory\r\n$");
}

// Any other fault is no memory failure: it ends the process as before.
TEST(PlatformDeathTest, AnotherFaultStaysAFault) {
  EXPECT_EXIT(
      {
        PlatformPrepareConsole();
        *static_cast<volatile int*>(nullptr) = 1;
      },
      testing::KilledBySignal(SIGSEGV), "");
}
#endif

}  // namespace
