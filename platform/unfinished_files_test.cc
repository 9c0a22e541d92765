#include "platform/unfinished_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SmallTable = UnfinishedFiles<char, 2, 8>;

std::string Entry(std::intptr_t folder, std::intptr_t file, const char* name) {
  return std::to_string(folder) + ":" + std::to_string(file) + ":" + name;
}

// The end of the process: what it removes.
std::vector<std::string> Removed(SmallTable& table) {
  std::vector<std::string> names;
  table.RemoveAll(
      [&](std::intptr_t folder, std::intptr_t file, const char* name) {
        names.push_back(Entry(folder, file, name));
      },
      [] {});
  return names;
}

// A slot holds a file until the same folder and name free it; a full table
// or a name too long for a slot remembers nothing more, and nothing else
// goes.
TEST(UnfinishedFilesTest, SlotsAreTakenAndFreedByFolderAndName) {
  SmallTable table;
  EXPECT_TRUE(table.Remember(3, 10, "a.tmp"));
  EXPECT_TRUE(table.Remember(4, 11, "a.tmp"));
  EXPECT_FALSE(table.Remember(3, 12, "b.tmp"));  // full
  table.Forget(3, "a.tm");                       // another name
  table.Forget(5, "a.tmp");                      // another folder
  table.Forget(3, "a.tmpx");                     // another name
  EXPECT_EQ(table.Count(), 2);
  table.Forget(3, "a.tmp");
  EXPECT_EQ(table.Count(), 1);
  EXPECT_FALSE(table.Remember(3, 12, "12345678"));  // no room for its end
  EXPECT_TRUE(table.Remember(3, 12, "1234567"));
  EXPECT_EQ(Removed(table),
            (std::vector<std::string>{"3:12:1234567", "4:11:a.tmp"}));
}

// A file being made when the end begins is waited for and removed with the
// others; once the end has begun no file may be made.
TEST(UnfinishedFilesTest, TheEndWaitsForAFileBeingMade) {
  SmallTable table;
  ASSERT_TRUE(table.Remember(3, 10, "a.tmp"));
  ASSERT_TRUE(table.StartMaking());
  int pauses = 0;
  std::vector<std::string> names;
  table.RemoveAll(
      [&](std::intptr_t folder, std::intptr_t file, const char* name) {
        names.push_back(Entry(folder, file, name));
      },
      [&] {
        // The other thread makes its file meanwhile.
        if (++pauses == 3) {
          table.Remember(4, 11, "b.tmp");
          table.DoneMaking();
        }
      });
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(names, (std::vector<std::string>{"3:10:a.tmp", "4:11:b.tmp"}));
  EXPECT_FALSE(table.StartMaking());
}

// A thread stopped while it makes a file holds the end up only so long.
TEST(UnfinishedFilesTest, TheEndWaitsOnlySoLong) {
  SmallTable table;
  ASSERT_TRUE(table.StartMaking());
  int pauses = 0;
  EXPECT_TRUE(Removed(table).empty());
  table.RemoveAll([](std::intptr_t, std::intptr_t, const char*) {},
                  [&] { ++pauses; });
  EXPECT_GT(pauses, 0);
  EXPECT_LE(pauses, 1000);
}

}  // namespace
