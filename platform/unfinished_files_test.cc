#include "platform/unfinished_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SmallTable = UnfinishedFiles<char, 2, 8>;

std::vector<std::string> Remembered(SmallTable& table) {
  std::vector<std::string> names;
  table.RemoveAll(
      [&](std::intptr_t folder, std::intptr_t file, const char* name) {
        names.push_back(std::to_string(folder) + ":" + std::to_string(file) +
                        ":" + name);
      });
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
  EXPECT_EQ(Remembered(table),
            (std::vector<std::string>{"3:10:a.tmp", "4:11:a.tmp"}));
  table.Forget(3, "a.tm");    // another name
  table.Forget(5, "a.tmp");   // another folder
  table.Forget(3, "a.tmpx");  // another name
  EXPECT_EQ(table.Count(), 2);
  table.Forget(3, "a.tmp");
  EXPECT_EQ(Remembered(table), (std::vector<std::string>{"4:11:a.tmp"}));
  EXPECT_FALSE(table.Remember(3, 12, "12345678"));  // no room for its end
  EXPECT_TRUE(table.Remember(3, 12, "1234567"));
  EXPECT_EQ(Remembered(table),
            (std::vector<std::string>{"3:12:1234567", "4:11:a.tmp"}));
  table.Forget(4, "a.tmp");
  table.Forget(3, "1234567");
  EXPECT_EQ(table.Count(), 0);
  EXPECT_TRUE(Remembered(table).empty());
}

}  // namespace
