// The system platform's own calls, where the program relies on more than
// the system's word: opening for writing leaves a file's bytes, Truncate
// empties regular files only, and the error texts are one English line.
#include "platform/platform.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
  ASSERT_EQ(os.Open(Line("/dev/fd/" + std::to_string(ends[0])), OpenMode::kRead,
                    &file),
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

// A folder's lock outlives the folder's own handle, keeps a second lock
// out until its close, and leaves nothing in the folder.
TEST(PlatformTest, TheFolderLockKeepsOutASecondRun) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  PlatformHandle first = kNoFolder, second = kNoFolder, again = kNoFolder;
  PlatformHandle lock = kNoFolder, other = kNoFolder;
  ASSERT_EQ(os.OpenFolder(kNoFolder, Line(folder.path), false, &first), 0);
  ASSERT_EQ(os.OpenFolder(kNoFolder, Line(folder.path), false, &second), 0);
  ASSERT_EQ(os.LockFolder(first, &lock), 0);
  EXPECT_EQ(os.Close(first), 0);
  EXPECT_EQ(os.LockFolder(second, &other), PlatformLockHeldCode());
  EXPECT_EQ(os.Close(lock), 0);
  ASSERT_EQ(os.LockFolder(second, &other), 0);
  ASSERT_EQ(os.OpenFolder(kNoFolder, Line(folder.path), false, &again), 0);
  EXPECT_EQ(os.LockFolder(again, &lock), PlatformLockHeldCode());
  EXPECT_EQ(os.Close(other), 0);
  EXPECT_EQ(os.Close(second), 0);
  EXPECT_EQ(os.Close(again), 0);
  std::vector<FolderEntry> entries;
  ASSERT_EQ(os.ListFolder(Line(folder.path), &entries), 0);
  EXPECT_TRUE(entries.empty());
}

// A folder's names as a walk of a help tree needs them: "." and ".." never,
// a file, a folder, a link to a file as the file, a link to a folder not
// followed, and a name code page 866 cannot hold told as such.
TEST(PlatformTest, ListFolderTellsFilesFoldersAndLinks) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  WriteBytes(folder / "Help.hlf", "@Contents");
  fs::create_directory(folder / "Sub");
  fs::create_symlink(folder / "Help.hlf", folder / "linked.hlf");
  fs::create_directory_symlink(folder / "Sub", folder / "up");
  // "Справка.hlf" in UTF-8, and a name with a Greek letter.
  WriteBytes(folder /
                 "\xD0\xA1\xD0\xBF\xD1\x80\xD0\xB0\xD0\xB2\xD0\xBA"
                 "\xD0\xB0.hlf",
             "");
  WriteBytes(folder / "\xCE\xB1.hlf", "");
  std::vector<FolderEntry> entries;
  ASSERT_EQ(os.ListFolder(Line(folder.path), &entries), 0);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) {
              return a.name < b.name;
            });
  struct Expected {
    std::string name;
    PathKind kind;
    int nameError;
  };
  const Expected expected[] = {
      {"?.hlf", PathKind::kFile, EILSEQ},
      {"Help.hlf", PathKind::kFile, 0},
      {"Sub", PathKind::kFolder, 0},
      {"linked.hlf", PathKind::kFile, 0},
      {"up", PathKind::kOther, 0},
      {"\x91\xAF\xE0\xA0\xA2\xAA\xA0.hlf", PathKind::kFile, 0},
  };
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].kind, expected[i].kind);
    EXPECT_EQ(entries[i].nameError, expected[i].nameError);
  }
  // The code page 866 name opens the file it came from.
  OpenedFile file;
  ASSERT_EQ(os.Open(Line(folder.path + "/" + entries[5].name), OpenMode::kRead,
                    &file),
            0);
  EXPECT_EQ(os.Close(file.handle), 0);

  entries.clear();
  EXPECT_EQ(os.ListFolder(Line(folder / "missing"), &entries), ENOENT);
  EXPECT_EQ(os.ListFolder(Line(folder / "Help.hlf"), &entries), ENOTDIR);
  EXPECT_TRUE(entries.empty());
}

// Inspect follows a link and tells one folder by any of its names.
TEST(PlatformTest, InspectTellsWhatANameIsAndWhichItIs) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  fs::create_directory(folder / "Sub");
  WriteBytes(folder / "Sub/Help.hlf", "@Contents");
  fs::create_directory_symlink(folder / "Sub", folder / "link");
  PathInfo sub, again, file, device;
  ASSERT_EQ(os.Inspect(Line(folder / "Sub"), &sub), 0);
  ASSERT_EQ(os.Inspect(Line(folder / "link/../link/."), &again), 0);
  ASSERT_EQ(os.Inspect(Line(folder / "Sub/Help.hlf"), &file), 0);
  EXPECT_EQ(sub.kind, PathKind::kFolder);
  EXPECT_EQ(again.kind, PathKind::kFolder);
  EXPECT_TRUE(SameFile(sub.identity, again.identity));
  EXPECT_EQ(file.kind, PathKind::kFile);
  EXPECT_EQ(file.size, 9);
  EXPECT_FALSE(SameFile(sub.identity, file.identity));
  if (fs::is_character_file("/dev/null")) {
    ASSERT_EQ(os.Inspect(Line("/dev/null"), &device), 0);
    EXPECT_EQ(device.kind, PathKind::kOther);
  }
  EXPECT_EQ(os.Inspect(Line(folder / "missing"), &device), ENOENT);
  // Nothing has a name that is missing or goes through a file; a name that
  // may not be looked at is another matter.
  const int throughFile = os.Inspect(Line(folder / "Sub/Help.hlf/x"), &device);
  EXPECT_EQ(throughFile, ENOTDIR);
  EXPECT_TRUE(PlatformNamesNothing(ENOENT));
  EXPECT_TRUE(PlatformNamesNothing(throughFile));
  EXPECT_FALSE(PlatformNamesNothing(EACCES));
  EXPECT_FALSE(PlatformNamesNothing(EIO));
}

// A folder that is there already is made; a file in its place is not, nor
// a folder whose parent is missing.
TEST(PlatformTest, MakeFolderMakesOneFolder) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  EXPECT_EQ(os.MakeFolder(Line(folder / "site")), 0);
  EXPECT_TRUE(fs::is_directory(folder / "site"));
  EXPECT_EQ(os.MakeFolder(Line(folder / "site")), 0);
  WriteBytes(folder / "page.htm", "");
  EXPECT_EQ(os.MakeFolder(Line(folder / "page.htm")), EEXIST);
  EXPECT_EQ(os.MakeFolder(Line(folder / "a/b")), ENOENT);
}

// InspectName tells the link itself, one that leads nowhere too, and
// is Inspect for anything else.
TEST(PlatformTest, InspectNameTellsALinkWithoutFollowingIt) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  fs::create_directory(folder / "Sub");
  WriteBytes(folder / "page.htm", "old");
  fs::create_symlink(folder / "page.htm", folder / "toFile");
  fs::create_directory_symlink(folder / "Sub", folder / "toFolder");
  fs::create_symlink(folder / "missing", folder / "toNothing");
  for (const char* link : {"toFile", "toFolder", "toNothing"}) {
    SCOPED_TRACE(link);
    PathInfo info;
    ASSERT_EQ(os.InspectName(Line(folder / link), &info), 0);
    EXPECT_TRUE(info.link);
    EXPECT_NE(info.kind, PathKind::kFolder);
  }
  PathInfo sub, file, followed;
  ASSERT_EQ(os.InspectName(Line(folder / "Sub"), &sub), 0);
  ASSERT_EQ(os.InspectName(Line(folder / "page.htm"), &file), 0);
  ASSERT_EQ(os.Inspect(Line(folder / "toFile"), &followed), 0);
  EXPECT_FALSE(sub.link);
  EXPECT_EQ(sub.kind, PathKind::kFolder);
  EXPECT_FALSE(file.link);
  EXPECT_EQ(file.kind, PathKind::kFile);
  EXPECT_TRUE(SameFile(file.identity, followed.identity));
  EXPECT_EQ(os.InspectName(Line(folder / "missing"), &file), ENOENT);
}

// Inside an open folder nothing is reached through a link: a folder or a
// page where a link stands is refused and the link's target stays as it
// was; a page is made new, never written into what has its name; OUTDIR
// itself, opened by its name, may be a link.
TEST(PlatformTest, FoldersAndPagesInAnOpenFolderFollowNoLink) {
  Platform& os = SystemPlatform();
  ScratchFolder folder;
  fs::create_directory(folder / "site");
  fs::create_directory(folder / "elsewhere");
  WriteBytes(folder / "victim.txt", "precious");
  WriteBytes(folder / "site/file", "");
  fs::create_directory_symlink(folder / "elsewhere", folder / "site/toFolder");
  fs::create_symlink(folder / "victim.txt", folder / "site/toFile");
  fs::create_symlink(folder / "victim2.txt", folder / "site/toNothing");
  fs::create_directory_symlink(folder / "site", folder / "siteLink");
  PlatformHandle site = kNoFolder;
  ASSERT_EQ(os.OpenFolder(kNoFolder, Line(folder / "siteLink"), false, &site),
            0);
  struct Case {
    const char* name;
    bool make;
    int error;
  };
  const Case folders[] = {
      {"toFolder", false, ELOOP},  {"toFolder", true, EEXIST},
      {"toNothing", true, EEXIST}, {"file", false, ENOTDIR},
      {"file", true, EEXIST},      {"missing", false, ENOENT},
  };
  for (const Case& c : folders) {
    SCOPED_TRACE(std::string(c.name) + (c.make ? " made" : ""));
    PlatformHandle opened = kNoFolder;
    EXPECT_EQ(os.OpenFolder(site, Line(c.name), c.make, &opened), c.error);
  }
  for (const char* name : {"toFolder", "toFile", "toNothing", "file"}) {
    SCOPED_TRACE(name);
    OpenedFile page;
    EXPECT_EQ(os.CreateIn(site, Line(name), &page), EEXIST);
  }
  EXPECT_EQ(ReadBytes(folder / "victim.txt"), "precious");
  EXPECT_FALSE(fs::exists(folder / "victim2.txt"));
  EXPECT_TRUE(fs::is_empty(folder / "elsewhere"));
  // A folder made and opened, and a page made in it by its handle.
  PlatformHandle made = kNoFolder;
  ASSERT_EQ(os.OpenFolder(site, Line("Plug"), true, &made), 0);
  OpenedFile page;
  ASSERT_EQ(os.CreateIn(made, Line("P.htm"), &page), 0);
  ASSERT_EQ(os.Write(page.handle, "new", 3), 0);
  EXPECT_EQ(os.Close(page.handle), 0);
  EXPECT_EQ(os.Close(made), 0);
  EXPECT_EQ(ReadBytes(folder / "site/Plug/P.htm"), "new");
  EXPECT_EQ(os.Close(site), 0);
  EXPECT_FALSE(PlatformReservesDeviceNames());
}

// The processors counted are those the process may use, not the
// machine's: with the affinity cut to one, one.
TEST(PlatformTest, CountProcessorsFollowsTheAffinity) {
  Platform& os = SystemPlatform();
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  int count = 0;
  ASSERT_EQ(os.CountProcessors(&count), 0);
  EXPECT_EQ(count, CPU_COUNT(&saved));
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int result = os.CountProcessors(&count);
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(count, 1);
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
      "^Runtime error 203 at growing the stack: out of memory\n$");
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
      "^Runtime error 203 at taking memory: out of memory\n$");
}

// Makes, in the open folder, unfinished files of which one is renamed into
// place and one removed, and a plain file; then runs out of memory.
[[noreturn]] void RunOutWithUnfinishedFiles(const std::string& folderPath,
                                            bool stack) {
  Platform& os = SystemPlatform();
  PlatformPrepareConsole();
  PlatformHandle folder = kNoFolder;
  if (os.OpenFolder(kNoFolder, Line(folderPath), false, &folder) != 0) {
    std::_Exit(1);
  }
  for (const char* name : {"a.htm.tmp", "b.js.tmp", "c.htm.tmp", "d.htm.tmp"}) {
    OpenedFile file;
    if (os.CreateUnfinishedIn(folder, Line(name), &file) != 0) std::_Exit(2);
    if (os.Write(file.handle, "part", 4) != 0) std::_Exit(3);
  }
  OpenedFile plain;
  if (os.CreateIn(folder, Line("plain.htm"), &plain) != 0 ||
      os.Rename(folder, Line("c.htm.tmp"), Line("c.htm")) != 0 ||
      os.Remove(folder, Line("d.htm.tmp")) != 0) {
    std::_Exit(4);
  }
  if (stack) {
    LimitAddressSpace(512 * 1024);
    std::_Exit(Descend(0));
  }
  LimitAddressSpace(4 << 20);
  std::vector<char*> taken;
  for (;;) taken.push_back(new char[1 << 20]);
}

// Either end of a run out of memory removes the unfinished files still
// there, and only them: a file renamed into place, a plain file and what
// the folder held before stay.
TEST(PlatformDeathTest, OutOfMemoryRemovesTheUnfinishedFiles) {
  const struct {
    bool stack;
    const char* line;
  } cases[] = {
      {false, "^Runtime error 203 at taking memory: out of memory\n$"},
      {true, "^Runtime error 203 at growing the stack: out of memory\n$"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stack ? "stack" : "free memory");
    ScratchFolder folder;
    WriteBytes(folder / "old.htm.tmp", "an earlier run's");
    EXPECT_EXIT(RunOutWithUnfinishedFiles(folder.path, c.stack),
                testing::ExitedWithCode(203), c.line);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
      left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
              (std::vector<std::string>{"c.htm", "old.htm.tmp", "plain.htm"}));
  }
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
