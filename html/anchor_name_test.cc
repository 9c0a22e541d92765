/*
 * Checks both sides of the length limit: names that stay as they are, and longer ones replaced by
 * a number or a hash. The boundary cases are built from kLongestAnchor, so they move with it.
 */
#include "html/anchor_name.h"

#include <gtest/gtest.h>

#include <string>

TEST(AnchorNameTest, NamesUpToTheLimitAreTheirOwnAnchors) {
  const std::string longest(kLongestAnchor, 'x');
  const std::string over(kLongestAnchor + 1, 'x');
  struct Case {
    std::string name;
    int index;
    std::string topic;
    std::string alias;
  } cases[] = {
      {"Contents", 0, "Contents", "Contents"},
      {"", 3, "", ""},
      {longest, 7, longest, longest},
      {over, 0, "topic-1", "alias-1"},
      {over, 41, "topic-42", "alias-42"},
      {std::string(65000, '\x01'), 2, "topic-3", "alias-3"},
  };
  for (const Case& c : cases) {
    std::string storage;
    EXPECT_EQ(TopicAnchorName(c.name, c.index, &storage), c.topic)
        << c.name.size();
    EXPECT_EQ(AliasAnchorName(c.name, c.index, &storage), c.alias)
        << c.name.size();
  }
}

TEST(AnchorNameTest, LongInnerAnchorsGoByTheirHash) {
  std::string storage;
  EXPECT_EQ(InnerAnchorName("part", &storage), "part");
  const std::string a(300, 'a');
  std::string b = a;
  // A difference in the last byte alone shows that the hash reads to the end of the name.
  b.back() = 'b';
  // The copy is needed because the view points into storage, which the next call for a long name
  // overwrites.
  std::string first(InnerAnchorName(a, &storage));
  EXPECT_EQ(first.size(), 7u + 16u);
  EXPECT_EQ(first.substr(0, 7), "anchor-");
  // The same name, the same anchor; another name, another.
  EXPECT_EQ(InnerAnchorName(a, &storage), first);
  EXPECT_NE(InnerAnchorName(b, &storage), first);
}
