#include "app/driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/test_support.h"

namespace {

TEST(MakeFileNamesTest, Table) {
  struct Case {
    std::string argument;
    std::string hlf;
    std::string htm;
  };
  // With 254 characters one place is left of the 255, so only the dot of each extension fits and
  // both names come out equal.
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
    // Old content shows that the page name is replaced, not appended to.
    TextLine htm("previous");
    MakeFileNames(htm, hlf);
    EXPECT_EQ(std::string(View(hlf)), c.hlf);
    EXPECT_EQ(std::string(View(htm)), c.htm);
  }
}

TEST(FileExistsTest, WritableNamesThatAreNoFolder) {
  std::string present = TempPath("present");
  WriteBytes(present, "x");
  std::string missing = TempPath("missing");
  EXPECT_TRUE(FileExists(SystemPlatform(), TextLine(present)));
#ifndef _WIN32
  // A FIFO is a page like any other, and asking never opens it (an open
  // for writing would wait here for a reader).
  std::string fifo = TempPath("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  EXPECT_TRUE(FileExists(SystemPlatform(), TextLine(fifo)));
  std::remove(fifo.c_str());
#endif
  EXPECT_FALSE(FileExists(SystemPlatform(), TextLine(missing)));
  EXPECT_FALSE(FileExists(SystemPlatform(), TextLine("")));
  // A folder is no page to replace: its open fails, with no question.
  EXPECT_FALSE(FileExists(SystemPlatform(),
                          TextLine(present.substr(0, present.rfind('/')))));
  EXPECT_EQ(ReadBytes(present), "x");
  // The test never creates the file.
  EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(AsksForUsageTest, OnlyTheFourOptionsExactly) {
  struct Case {
    std::string argument;
    bool usage;
  };
  const Case cases[] = {
      {"-h", true},         {"--help", true},      {"-?", true},
      {"/?", true},         {"--help.hlf", false}, {"-H", false},
      {"--HELP", false},    {"-help", false},      {"/h", false},
      {"--version", false}, {"-", false},          {"h", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(AsksForUsage(Line(c.argument)), c.usage);
  }
}

TEST(NamesHelpFileTest, EndsInDotHlfInAnyLetterCase) {
  struct Case {
    std::string name;
    bool helpFile;
  };
  const Case cases[] = {
      {"b.hlf", true},      {"b.HLF", true},          {"B.HlF", true},
      {".hlf", true},       {"dir/Sample.hlf", true}, {"b.htm", false},
      {"b.hlf.htm", false}, {"hlf", false},           {"b.hlf ", false},
      {"bhlf", false},      {"b.hl", false},          {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NamesHelpFile(Line(c.name)), c.helpFile);
  }
}

}  // namespace
