#include "platform/fault_seam.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stream.h"
#include "tests/test_support.h"
#include "text/failure.h"
#include "text/line_reader.h"
#include "text/text_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageBuffer = kOutputBufferSize;

// Byte i is (i + seed) % 253: Pattern(4, 7) gives 7, 8, 9, 10. Seeds 0 and 1 differ at every
// position, so the first buffer of a page cannot be taken for the second.
std::string Pattern(size_t n, int seed) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i + seed) % 253);
  return bytes;
}

// The real platform behind a seam, with a file to work on.
struct Seam {
  // The stream is built from *os, so os has to be declared before it: members are initialized in
  // the order of their declaration.
  Seam() : os(std::make_unique<FaultPlatform>(SystemPlatform())), stream(*os) {}
  // Arm takes a call's number from the start of the seam, so the calls already counted are added:
  // after 4 calls, ArmNext(1, code) arms call 5.
  void ArmNext(long n, int code) { os->Arm(os->Count() + n, code); }
  std::unique_ptr<FaultPlatform> os;
  FileStream stream;
  LineReader reader;
  TextWriter writer;
};

// Creates the page with its buffer of kOutputBufferSize bytes and writes its
// first buffer, which goes out whole.
void StartPage(Seam& seam, const std::string& path, std::vector<char>& buffer) {
  Create(seam.writer, seam.stream, Line(path));
  SetBuffer(seam.writer, buffer.data(), kPageBuffer);
  // Sending this full buffer out truncates the file and then writes. The truncation is used up
  // here, so the next platform call of a later write-out is the write itself.
  Write(seam.writer, std::string_view(Pattern(kPageBuffer, 0)));
  ASSERT_EQ(fs::file_size(path), static_cast<uintmax_t>(kPageBuffer));
}

TEST(FaultSeamTest, AFailedSecondBufferLeavesExactlyTheFirst) {
  const std::string path = TempPath("page");
  Seam seam;
  std::vector<char> buffer(kPageBuffer);
  StartPage(seam, path, buffer);
  seam.ArmNext(1, ENOSPC);
  EXPECT_EQ(FailureCode([&] {
              Write(seam.writer, std::string_view(Pattern(kPageBuffer, 1)));
            }),
            ENOSPC);
  EXPECT_EQ(ReadBytes(path), Pattern(kPageBuffer, 0));
  // Closes the stream and not the writer, so no further write-out is tried.
  seam.stream.Close();
}

TEST(FaultSeamTest, CloseReportsAFailureAfterClosing) {
  struct Case {
    const char* what;
    long operation;  // after the last write: 1 the final write-out, 2 the close
    int code;
    size_t onDisk;
  };
  // At Close 100 bytes wait in the buffer. If their write-out fails, the disk has only the first
  // kPageBuffer bytes; if only the close fails, they are already there as well.
  const std::vector<Case> cases = {
      {"the final write-out fails", 1, ENOSPC, kPageBuffer},
      {"the close fails", 2, EIO, kPageBuffer + 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("close");
    Seam seam;
    std::vector<char> buffer(kPageBuffer);
    StartPage(seam, path, buffer);
    Write(seam.writer, std::string_view(Pattern(100, 7)));
    seam.ArmNext(c.operation, c.code);
    EXPECT_EQ(FailureCode([&] { Close(seam.writer); }), c.code);
    EXPECT_FALSE(seam.writer.open);
    // FileStream::Close clears its open flag before it calls the platform, so a failing close
    // still leaves the stream closed.
    EXPECT_FALSE(seam.stream.IsOpen());
    EXPECT_EQ(ReadBytes(path),
              (Pattern(kPageBuffer, 0) + Pattern(100, 7)).substr(0, c.onDisk));
  }
}

TEST(FaultSeamTest, EachFileOperationCanBeMadeToFail) {
  struct Case {
    const char* what;
    std::function<void(Seam&, const std::string&)> setUp;  // unarmed
    long operation;  // which call of the action fails
    std::function<void(Seam&, const std::string&)> action;
    const char* reportedAs;
  };
  const std::vector<Case> cases = {
      {"open for reading", [](Seam&, const std::string&) {}, 1,
       [](Seam& s, const std::string& p) {
         OpenRead(s.reader, s.stream, Line(p));
       },
       "OpenRead"},
      {"create", [](Seam&, const std::string&) {}, 1,
       [](Seam& s, const std::string& p) {
         Create(s.writer, s.stream, Line(p + "-new"));
       },
       "Create"},
      // An existing page keeps its bytes until the truncation succeeds.
      {"the open of Create over an existing file",
       [](Seam&, const std::string&) {}, 1,
       [](Seam& s, const std::string& p) {
         Create(s.writer, s.stream, Line(p));
       },
       "Create"},
      {"the lock of Create", [](Seam&, const std::string&) {}, 2,
       [](Seam& s, const std::string& p) {
         Create(s.writer, s.stream, Line(p));
       },
       "Lock"},
      // The page is emptied just before its first write goes out.
      {"the truncation before the first write",
       [](Seam& s, const std::string& p) {
         Create(s.writer, s.stream, Line(p));
         Write(s.writer, "new");
       },
       1, [](Seam& s, const std::string&) { Close(s.writer); }, "Close"},
      {"the read behind ReadLine",
       [](Seam& s, const std::string& p) {
         OpenRead(s.reader, s.stream, Line(p));
       },
       1,
       [](Seam& s, const std::string&) {
         TextLine line;
         ReadLine(s.reader, line, 255);
       },
       "ReadLine"},
      {"the refill behind AtEnd",
       [](Seam& s, const std::string& p) {
         OpenRead(s.reader, s.stream, Line(p));
       },
       1, [](Seam& s, const std::string&) { AtEnd(s.reader); }, "ReadLine"},
      {"the seek of a rewind",
       [](Seam& s, const std::string& p) {
         OpenRead(s.reader, s.stream, Line(p));
       },
       1, [](Seam& s, const std::string&) { Reopen(s.reader); }, "Reopen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("operation");
    WriteBytes(path, "line\r\n");
    Seam seam;
    c.setUp(seam, path);
    seam.ArmNext(c.operation, EACCES);
    try {
      c.action(seam, path);
      ADD_FAILURE() << "no failure";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code, EACCES);
      EXPECT_STREQ(failure.operation, c.reportedAs);
    }
    EXPECT_EQ(ReadBytes(path), "line\r\n");
    seam.stream.Close();
  }
}

// A page of a site below its open folder: the open of each folder on the
// way, the page's own open in its folder and its lock each fail as the
// operation that needed them, traced by their names; no page is made but
// the new, empty one whose lock failed.
TEST(FaultSeamTest, EachCallOfAPageBelowTheSiteFolderCanBeMadeToFail) {
  ScratchFolder folder;
  fs::create_directories(folder / "site/Plug");
  const std::vector<std::string> parts{"Plug", "P.htm"};
  struct Case {
    long operation;
    const char* traced;
    const char* reportedAs;
  };
  const Case cases[] = {{1, "open folder", "Create"},
                        {2, "create in folder", "Create"},
                        {4, "lock", "Lock"}};  // after the folder's close
  for (const Case& c : cases) {
    SCOPED_TRACE(c.traced);
    Seam seam;
    PlatformHandle site = kNoFolder;
    ASSERT_EQ(
        seam.os->OpenFolder(kNoFolder, Line(folder / "site"), false, &site), 0);
    const long before = seam.os->Count();
    seam.ArmNext(c.operation, EACCES);
    try {
      CreateBelow(seam.writer, seam.stream, site, parts,
                  Line(folder / "site/Plug/P.htm"));
      ADD_FAILURE() << "no failure";
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code, EACCES);
      EXPECT_STREQ(failure.operation, c.reportedAs);
    }
    EXPECT_STREQ(seam.os->TraceAt(before + c.operation), c.traced);
    const bool made = std::string(c.traced) == "lock";
    EXPECT_EQ(fs::exists(folder / "site/Plug/P.htm"), made);
    if (made) {
      EXPECT_EQ(ReadBytes(folder / "site/Plug/P.htm"), "");
    }
    seam.stream.Close();
    seam.os->Close(site);
    fs::remove(folder / "site/Plug/P.htm");
  }
}

// A help file that does not rewind: the temporary copy's open, its writes
// behind the first pass's reads and its seek for the second pass each fail
// as the operation that needed them, and the temporary file's open and the
// lock are traced by their names.
TEST(FaultSeamTest, TheCopyOfAPipeCanBeMadeToFail) {
  struct Case {
    const char* what;
    long operation;  // counted from the open of the pipe
    const char* traced;
    const char* reportedAs;  // nullptr: KeepCopyForRewind answers it
  };
  const Case cases[] = {
      {"the temporary file's open", 2, "open temporary", nullptr},
      {"the copy's write", 4, "write", "ReadLine"},
      {"the copy's seek", 6, "seek", "Reopen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], "line\r\n", 6), 6);
    close(ends[1]);
    Seam seam;
    seam.ArmNext(c.operation, EIO);
    const long start = seam.os->Count();
    try {
      OpenRead(seam.reader, seam.stream,
               Line("/dev/fd/" + std::to_string(ends[0])));
      int error = seam.stream.KeepCopyForRewind();
      if (c.reportedAs == nullptr) {
        EXPECT_EQ(error, EIO);
      } else {
        ASSERT_EQ(error, 0);
        TextLine line;
        ReadLine(seam.reader, line, 255);  // reads, writes the copy
        AtEnd(seam.reader);                // reads the pipe's end
        Reopen(seam.reader);
        ADD_FAILURE() << "no failure";
      }
    } catch (const RunFailure& failure) {
      EXPECT_EQ(failure.code, EIO);
      EXPECT_STREQ(failure.operation, c.reportedAs);
    }
    EXPECT_STREQ(seam.os->TraceAt(start + c.operation), c.traced);
    seam.stream.Close();
    close(ends[0]);
  }
}

TEST(FaultSeamTest, AFailedOpenCanBeAnAnswer) {
  const std::string path = TempPath("answer");
  WriteBytes(path, "line\n");
  Seam seam;
  seam.ArmNext(1, EACCES);
  // The error that OpenRead would turn into a RunFailure is returned here.
  EXPECT_EQ(TryOpenRead(seam.reader, seam.stream, Line(path)), EACCES);
  EXPECT_FALSE(seam.reader.open);
  // Only the armed call fails.
  EXPECT_EQ(TryOpenRead(seam.reader, seam.stream, Line(path)), 0);
  Close(seam.reader);
}

TEST(FaultSeamTest, StrikesOnlyTheArmedCallAndTracesEach) {
  Seam seam;
  char* memory[3] = {nullptr, nullptr, nullptr};
  // Nothing has been counted on a new seam, so this arms call 2, the allocation with i == 1.
  seam.ArmNext(2, kErrorNoMemory);
  int results[3];
  for (int i = 0; i < 3; ++i) results[i] = seam.os->Allocate(16, &memory[i]);
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], kErrorNoMemory);
  EXPECT_EQ(results[2], 0);
  // memory[1] is left out because its allocation failed.
  seam.os->Release(memory[0]);
  seam.os->Release(memory[2]);
  // The failed allocation is counted, the two releases are not. Trace positions start at 1, so 4
  // lies past the last call and gives an empty string.
  EXPECT_EQ(seam.os->Count(), 3);
  EXPECT_STREQ(seam.os->TraceAt(2), "allocate");
  EXPECT_STREQ(seam.os->TraceAt(4), "");
}

TEST(FaultSeamTest, ZeroDisarms) {
  Seam seam;
  seam.ArmNext(1, kErrorNoMemory);
  // Call 1 would be the Allocate below; its success shows that the arming was taken back.
  seam.os->Arm(0, 0);
  char* memory = nullptr;
  EXPECT_EQ(seam.os->Allocate(kPageBuffer, &memory), 0);
  ASSERT_NE(memory, nullptr);
  seam.os->Release(memory);
}

}  // namespace
