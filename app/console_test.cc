#include "app/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// Standard output passes text on at every write, and closing a TextFile
// bound to it leaves the stream itself open.
TEST(ConsoleTest, StandardOutputPassesTextOnAndStaysOpen) {
  std::string path = TempPath("stdout");
  std::fflush(stdout);
  int saved = dup(1);
  ASSERT_GE(saved, 0);
  int target = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ASSERT_GE(target, 0);
  dup2(target, 1);
  close(target);

  std::string afterWrite;
  std::string afterChar;
  bool openAfterClose = false;
  {
    Console console(SystemPlatform());
    TextFile page;
    BindWriting(page, console.output, TextLine());
    Write(page, "prompt: ");
    afterWrite = ReadBytes(path);
    Close(page);
    openAfterClose = fcntl(1, F_GETFD) != -1;
    Write(console.out, 'x');
    afterChar = ReadBytes(path);
    WriteLineEnd(console.out);
  }

  dup2(saved, 1);
  close(saved);
  EXPECT_EQ(afterWrite, "prompt: ");
  EXPECT_EQ(afterChar, "prompt: x");
  EXPECT_TRUE(openAfterClose);
  EXPECT_EQ(ReadBytes(path), "prompt: x\r\n");
}

TEST(ConsoleTest, AnswersComeFromStandardInput) {
  std::string path = TempPath("stdin");
  WriteBytes(path, "answer\r\nsecond\r\n");
  int saved = dup(0);
  ASSERT_GE(saved, 0);
  int source = open(path.c_str(), O_RDONLY);
  ASSERT_GE(source, 0);
  dup2(source, 0);
  close(source);

  TextLine first;
  TextLine second;
  {
    Console console(SystemPlatform());
    ReadLine(console.in, first, 10);
    ReadLine(console.in, second, 10);
  }

  dup2(saved, 0);
  close(saved);
  EXPECT_EQ(std::string(View(first)), "answer");
  EXPECT_EQ(std::string(View(second)), "second");
}

}  // namespace
