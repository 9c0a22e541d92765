#include "html/site_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/search_box.h"

namespace {

IndexTopic Topic(const std::string& name, bool reached = true) {
  IndexTopic topic;
  topic.name = name;
  topic.address = "A/Help.htm#" + name;
  topic.reached = reached;
  return topic;
}

std::vector<std::string> NamesInOrder(const std::vector<IndexTopic>& topics) {
  std::vector<std::string> names;
  for (size_t i : AlphabeticalOrder(topics)) names.push_back(topics[i].name);
  return names;
}

// A to Z without letter case, Latin before Cyrillic as their codes go,
// and a tie kept apart by the names themselves, never by chance.
TEST(SiteIndexPageTest, AlphabeticalOrder) {
  // "Яблоко", "абв", "Борис" in UTF-8.
  const std::string ya = "\xD0\xAF\xD0\xB1\xD0\xBB\xD0\xBE\xD0\xBA\xD0\xBE";
  const std::string abv = "\xD0\xB0\xD0\xB1\xD0\xB2";
  const std::string boris = "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81";
  const std::vector<IndexTopic> topics = {
      Topic("beta"),  Topic(ya),    Topic("Alpha"), Topic(abv),
      Topic("alpha"), Topic(boris), Topic("Zeta"),  Topic("Contents")};
  EXPECT_EQ(NamesInOrder(topics),
            (std::vector<std::string>{"Alpha", "alpha", "beta", "Contents",
                                      "Zeta", abv, boris, ya}));
}

TEST(SiteIndexPageTest, ThePageListsFoldersFilesAndTopics) {
  IndexFile english;
  english.language = "English";
  english.fileName = "AlphaEng.hlf";
  english.address = "A/AlphaEng.htm";
  english.title = "Alpha & <Beta>";
  english.topics = {Topic("Contents"), Topic("Zed"), Topic("Lonely", false)};
  IndexFile untitled;
  untitled.fileName = "Plain.hlf";
  untitled.address = "Plain.htm";
  IndexFolder root;
  root.files = {untitled};
  IndexFolder folder;
  folder.path = "A";
  folder.files = {english};
  const std::string page = SiteIndexPage({root, folder});

  // HTML5 in UTF-8, readable on a phone; nothing to run or to fetch but
  // the search's script beside it, once, after the heading.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, "
                      "initial-scale=1\">"),
            std::string::npos);
  std::string box;
  AppendSearchBox(box, "");
  const size_t boxAt = page.find(box);
  ASSERT_NE(boxAt, std::string::npos);
  EXPECT_LT(page.find("</h1>"), boxAt);
  EXPECT_EQ(page.find("<script"), page.rfind("<script"));
  EXPECT_EQ(page.find("<script src=\"search.js\" defer></script>"),
            page.find("<script"));
  EXPECT_EQ(page.find("<link"), std::string::npos);
  EXPECT_EQ(page.find("src="), page.rfind("src="));
  EXPECT_NE(page.find(".vellomar-search-results mark{"), std::string::npos);
  // Texts escaped; a file without a title is named by its file.
  EXPECT_NE(page.find("<h3><a href=\"A/AlphaEng.htm\">Alpha &amp; &lt;Beta&gt;"
                      "</a></h3>"),
            std::string::npos);
  EXPECT_NE(page.find("<h3><a href=\"Plain.htm\">Plain.hlf</a></h3>"),
            std::string::npos);
  EXPECT_NE(page.find("<h2>A</h2>"), std::string::npos);
  // The topics in file order, then A to Z; the unreached one marked in both.
  const size_t ordered = page.find("<ol>");
  const size_t sorted = page.find("<ul>");
  ASSERT_NE(ordered, std::string::npos);
  ASSERT_NE(sorted, std::string::npos);
  auto at = [&](const std::string& topic, size_t from) {
    return page.find("#" + topic + "\">", from);
  };
  EXPECT_LT(at("Contents", ordered), at("Zed", ordered));
  EXPECT_LT(at("Zed", ordered), at("Lonely", ordered));
  EXPECT_LT(at("Lonely", sorted), at("Zed", sorted));
  size_t marks = 0;
  for (size_t p =
           page.find("<li class=\"unreached\"><a href=\"A/Help.htm#Lonely\">");
       p != std::string::npos;
       p = page.find("<li class=\"unreached\"><a href=\"A/Help.htm#Lonely\">",
                     p + 1)) {
    ++marks;
  }
  EXPECT_EQ(marks, 2u);
  EXPECT_EQ(page.find("<li class=\"unreached\"><a href=\"A/Help.htm#Zed"),
            std::string::npos);
  // The root folder comes first, as given.
  EXPECT_LT(page.find("Plain.htm"), page.find("AlphaEng.htm"));
  EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
}

}  // namespace
