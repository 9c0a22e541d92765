/*
 * Arms faults by operation number and checks how the file procedures and the allocator report
 * them. Where a failure ends the run, the action happens in a death test's child, which must exit
 * with the armed code and print the failure line; the parent then checks the bytes left on disk.
 * Where a failure is only a return value, the test stays in its own process and disarms the seam
 * itself.
 */
#include "text/fault_seam.h"

#include <errno.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"
#include "text/failure.h"
#include "text/platform.h"
#include "text/text_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageBuffer = 65528;

TextLine Line(const std::string& bytes) { return TextLine(std::string_view(bytes)); }

// Seeds 0, 1 and 7 give a different byte at every position (seed 0 starts 0, 1, 2 and seed 7
// starts 7, 8, 9), so a buffer written over another shows in the comparison.
std::string Pattern(size_t n, int seed) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i + seed) % 253);
  return bytes;
}

// The anchors leave no room for other output around the line; the file's name may be anything
// without CR or LF.
std::string FailureLine(int code, const char* operation) {
  return "^Runtime error " + std::to_string(code) + " at " + operation +
         " [^\r\n]*\r\n$";
}

// A death test's child inherits the parent's count; faults are armed
// relative to it.
void ArmNext(long n, int code) { ArmFault(FaultOperationCount() + n, code); }

// Creates the page with its buffer of 65528 bytes and writes its first
// buffer, which goes out whole. Runs in the child; a page that is not
// exactly one buffer long by then ends the child with status 1.
void StartPage(TextFile& page, const std::string& path) {
  // Static, so the memory is still there when the caller goes on writing to page after this
  // function returns.
  static char buffer[kPageBuffer];
  Create(page, Line(path));
  SetBuffer(page, buffer, kPageBuffer);
  Write(page, std::string_view(Pattern(kPageBuffer, 0)));
  // Status 1 is none of the codes the callers expect, so a wrong start cannot pass for the armed
  // fault.
  if (fs::file_size(path) != static_cast<uintmax_t>(kPageBuffer)) _exit(1);
}

TEST(FaultSeamDeathTest, AFailedSecondBufferLeavesExactlyTheFirst) {
  const std::string path = TempPath("page");
  EXPECT_EXIT(
      {
        TextFile page;
        StartPage(page, path);
        ArmNext(1, 28);
        Write(page, std::string_view(Pattern(kPageBuffer, 1)));
      },
      ::testing::ExitedWithCode(28), FailureLine(28, "Write"));
  EXPECT_EQ(ReadBytes(path), Pattern(kPageBuffer, 0));
  fs::remove(path);
}

struct CloseFaultCase {
  const char* what;
  long operation;  // after the last write: 1 the final write-out, 2 the close
  int code;
  // Length of the expected page, a prefix of both patterns together: 65528 when the last 100 bytes
  // are lost, 65628 when they went out before the close failed.
  size_t onDisk;
};

// The 100 bytes do not fill the buffer, so they wait for Close, which then performs two
// operations; a failure of either is reported under its name.
TEST(FaultSeamDeathTest, CloseReportsAFailureAfterClosing) {
  const std::vector<CloseFaultCase> cases = {
      {"the final write-out fails", 1, ENOSPC, kPageBuffer},
      {"the close fails", 2, EIO, kPageBuffer + 100},
  };
  for (const CloseFaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("close");
    EXPECT_EXIT(
        {
          TextFile page;
          StartPage(page, path);
          Write(page, std::string_view(Pattern(100, 7)));
          ArmNext(c.operation, c.code);
          Close(page);
        },
        ::testing::ExitedWithCode(c.code), FailureLine(c.code, "Close"));
    EXPECT_EQ(ReadBytes(path),
              (Pattern(kPageBuffer, 0) + Pattern(100, 7)).substr(0, c.onDisk));
    fs::remove(path);
  }
}

// The seam is armed between setUp and action, so whatever setUp counts does not shift the number
// in operation.
struct OperationCase {
  const char* what;
  std::function<void(const std::string&)> setUp;  // in the child, unarmed
  long operation;  // which operation of the action fails
  std::function<void(const std::string&)> action;
  // May name an inner step rather than the procedure called: AtEnd's refill reports ReadLine.
  const char* reportedAs;
};

TEST(FaultSeamDeathTest, EachFileOperationCanBeMadeToFail) {
  static TextFile file;
  const std::vector<OperationCase> cases = {
      {"open for reading", [](const std::string&) {}, 1,
       [](const std::string& p) { OpenRead(file, Line(p)); }, "OpenRead"},
      {"create", [](const std::string&) {}, 1,
       [](const std::string& p) { Create(file, Line(p + "-new")); }, "Create"},
      {"the read behind ReadLine",
       [](const std::string& p) { OpenRead(file, Line(p)); }, 1,
       [](const std::string&) {
         TextLine line;
         ReadLine(file, line, 255);
       },
       "ReadLine"},
      {"the refill behind AtEnd",
       [](const std::string& p) { OpenRead(file, Line(p)); }, 1,
       [](const std::string&) { AtEnd(file); }, "ReadLine"},
      {"the look-up before a remove", [](const std::string&) {}, 1,
       [](const std::string& p) { RemoveFile(Line(p)); }, "RemoveFile"},
      {"the remove", [](const std::string&) {}, 2,
       [](const std::string& p) { RemoveFile(Line(p)); }, "RemoveFile"},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = TempPath("operation");
    WriteBytes(path, "line\r\n");
    EXPECT_EXIT(
        {
          c.setUp(path);
          ArmNext(c.operation, EACCES);
          c.action(path);
        },
        ::testing::ExitedWithCode(EACCES), FailureLine(EACCES, c.reportedAs));
    // The file must be unchanged in every case, after both failed removes too.
    EXPECT_EQ(ReadBytes(path), "line\r\n");
    fs::remove(path);
  }
}

TEST(FaultSeamTest, AFailedOpenCanBeAnAnswer) {
  const std::string path = TempPath("answer");
  WriteBytes(path, "line\n");
  TextFile file;
  ArmNext(1, EACCES);
  EXPECT_EQ(TryOpenRead(file, Line(path)), EACCES);
  EXPECT_EQ(file.state, FileState::kClosed);
  EXPECT_EQ(TryOpenRead(file, Line(path)), 0);  // only the armed one fails
  ArmFault(0, 0);
  // A failed expectation does not stop the test, so the file is closed only if the second open
  // worked.
  if (file.state != FileState::kClosed) Close(file);
  fs::remove(path);
}

TEST(FaultSeamTest, StrikesOnlyTheArmedOperation) {
  char* memory[3] = {nullptr, nullptr, nullptr};
  ArmNext(2, kErrorNoMemory);
  int results[3];
  for (int i = 0; i < 3; ++i) results[i] = PlatformAllocate(16, &memory[i]);
  ArmFault(0, 0);
  EXPECT_EQ(results[0], 0);
  EXPECT_EQ(results[1], kErrorNoMemory);
  EXPECT_EQ(results[2], 0);
  // The second allocation was the one made to fail, so only the first and third are released.
  PlatformRelease(memory[0]);
  PlatformRelease(memory[2]);
}

TEST(FaultSeamTest, CountsEveryOperationAndZeroDisarms) {
  const long before = FaultOperationCount();
  // Armed for the very next operation, then disarmed: the allocation must succeed and still be
  // counted.
  ArmFault(before + 1, kErrorNoMemory);
  ArmFault(0, 0);
  char* memory = nullptr;
  EXPECT_EQ(PlatformAllocate(kPageBuffer, &memory), 0);
  ASSERT_NE(memory, nullptr);
  PlatformRelease(memory);
  EXPECT_EQ(FaultOperationCount(), before + 1);
}

}  // namespace
