#include "app/driver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "tests/test_support.h"
#include "text/failure.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;


TEST(MakeFileNamesTest, Table) {
  struct Case {
    std::string argument;
    std::string hlf;
    std::string htm;
  };
  const std::string k254(254, 'n');
  const Case cases[] = {
      {"RarEze", "RarEze.hlf", "RarEze.htm"},
      {"RarEze.hlf", "RarEze.hlf", "RarEze.htm"},
      {"a.b.c", "a.b.c", "a.b.htm"},
      // The search for "." covers directory parts too.
      {"old.dir/help", "old.dir/help", "old.htm"},
      {"abc.", "abc.", "abc.htm"},
      {".hidden", ".hidden", ".htm"},
      // Both results are cut at 255.
      {k254, k254 + ".", k254 + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    TextLine hlf(c.argument);
    TextLine htm("previous");
    MakeFileNames(htm, hlf);
    EXPECT_EQ(std::string(View(hlf)), c.hlf);
    EXPECT_EQ(std::string(View(htm)), c.htm);
  }
}

TEST(FileExistsTest, OnlyFilesThatOpenForReadingAndWriting) {
  std::string present = TempPath("present");
  WriteBytes(present, "x");
  std::string missing = TempPath("missing");
  EXPECT_TRUE(FileExists(SystemPlatform(), TextLine(present)));
  EXPECT_FALSE(FileExists(SystemPlatform(), TextLine(missing)));
  EXPECT_FALSE(FileExists(SystemPlatform(), TextLine("")));
  // A directory cannot be opened for writing, so it counts as absent.
  EXPECT_FALSE(FileExists(SystemPlatform(), TextLine(present.substr(0, present.rfind('/')))));
  EXPECT_EQ(ReadBytes(present), "x");
  // The test never creates the file.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

struct RefusedRemoveCase {
  const char* what;
  // May make a link, and gives the name to delete.
  std::function<std::string(const ScratchFolder&)> name;
};

TEST(RemovePageTest, RefusesTheHelpFileUnderAnyName) {
  const std::vector<RefusedRemoveCase> cases = {
      {"the same path",
       [](const ScratchFolder& d) { return d / "help.hlf"; }},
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
  };
  for (const RefusedRemoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string path = folder / "help.hlf";
    WriteBytes(path, "@Contents\r\ntext\r\n");
    FileStream help(SystemPlatform());
    ASSERT_EQ(help.Open(Line(path), OpenMode::kRead), 0);
    const std::string name = c.name(folder);
    EXPECT_EQ(FailureCode([&] {
                RemovePage(SystemPlatform(), Line(name), help.Identity());
              }),
              kErrorBusy);
    EXPECT_EQ(ReadBytes(path), "@Contents\r\ntext\r\n");
    help.Close();
  }
}

TEST(RemovePageTest, DeletesAnyOtherFileAndReportsAMissingOne) {
  ScratchFolder folder;
  const std::string help = folder / "help.hlf";
  const std::string page = folder / "page.htm";
  WriteBytes(help, "h");
  WriteBytes(page, "p");
  FileStream stream(SystemPlatform());
  ASSERT_EQ(stream.Open(Line(help), OpenMode::kRead), 0);
  RemovePage(SystemPlatform(), Line(page), stream.Identity());
  EXPECT_FALSE(fs::exists(page));
  EXPECT_EQ(FailureCode([&] {
              RemovePage(SystemPlatform(), Line(page), stream.Identity());
            }),
            ENOENT);
  stream.Close();
}

}  // namespace
