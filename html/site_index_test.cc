#include "html/site_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "html/search_box.h"

namespace {

IndexTopic Topic(const std::string& title) {
  IndexTopic topic;
  topic.title = title;
  topic.address = "A/Help.htm#" + title;
  return topic;
}

std::vector<std::string> NamesInOrder(const std::vector<IndexTopic>& topics) {
  std::vector<std::string> names;
  for (size_t i : AlphabeticalOrder(topics)) names.push_back(topics[i].title);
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
  english.lang = "en";
  english.fileName = "AlphaEng.hlf";
  english.address = "A/AlphaEng.htm";
  english.title = "Alpha & <Beta>";
  english.topics = {Topic("Contents"), Topic("Zed"), Topic("Lonely")};
  IndexFile untitled;
  untitled.fileName = "Plain.hlf";
  untitled.address = "Plain.htm";
  IndexFolder root;
  root.files = {untitled};
  IndexFolder folder;
  folder.path = "A";
  folder.files = {english};
  const std::string page =
      SiteIndexPage({"My site", "en", false}, {root, folder});

  // HTML5 in UTF-8, readable on a phone, in the site's language, its style
  // the site's; nothing to fetch but site.css and the search's script.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n<html lang=\"en\">\r\n", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, "
                      "initial-scale=1\">"),
            std::string::npos);
  EXPECT_NE(page.find("<title>My site</title>"), std::string::npos);
  EXPECT_EQ(page.find("<link"), page.rfind("<link"));
  EXPECT_NE(page.find("<link rel=\"stylesheet\" href=\"site.css\">"),
            std::string::npos);
  EXPECT_EQ(page.find("custom.css"), std::string::npos);
  EXPECT_EQ(page.find("<style"), std::string::npos);
  std::string box;
  AppendSearchBox(box, "", "Search");
  const size_t boxAt = page.find(box);
  ASSERT_NE(boxAt, std::string::npos);
  EXPECT_LT(page.find("</h1>"), boxAt);
  EXPECT_EQ(page.find("src="), page.rfind("src="));
  // Texts escaped; a file without a title is named by its file.
  EXPECT_NE(page.find("<h3><a href=\"A/AlphaEng.htm\">Alpha &amp; &lt;Beta&gt;"
                      "</a></h3>"),
            std::string::npos);
  EXPECT_NE(page.find("<section lang=\"en\">"), std::string::npos);
  EXPECT_NE(page.find("<h3><a href=\"Plain.htm\">Plain.hlf</a></h3>"),
            std::string::npos);
  EXPECT_NE(page.find("<h2>A</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Top folder</h2>"), std::string::npos);
  EXPECT_NE(page.find("<summary>Topics A to Z</summary>"), std::string::npos);
  // The topics in file order, then A to Z, none marked.
  const size_t ordered = page.find("<ol>");
  const size_t sorted = page.find("<ul>");
  ASSERT_NE(ordered, std::string::npos);
  ASSERT_NE(sorted, std::string::npos);
  auto at = [&](const std::string& topic, size_t from) {
    return page.find(
        "<li><a href=\"A/Help.htm#" + topic + "\">" + topic + "</a></li>",
        from);
  };
  EXPECT_LT(at("Contents", ordered), at("Zed", ordered));
  EXPECT_LT(at("Zed", ordered), at("Lonely", ordered));
  EXPECT_LT(at("Lonely", sorted), at("Zed", sorted));
  EXPECT_NE(at("Lonely", sorted), std::string::npos);
  // The root folder comes first, as given.
  EXPECT_LT(page.find("Plain.htm"), page.find("AlphaEng.htm"));
  EXPECT_EQ(page.substr(page.size() - 9), "</html>\r\n");
}

// The words of the site's language, its tag; the author's style sheet
// linked after the site's.
TEST(SiteIndexPageTest, RussianWordsAndTheAuthorsStyle) {
  IndexFolder root;
  root.files.resize(1);
  root.files[0].fileName = "Help.hlf";
  root.files[0].address = "Help.htm";
  root.files[0].topics = {Topic("A")};
  const std::string page = SiteIndexPage({"S", "ru", true}, {root});
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n<html lang=\"ru\">\r\n", 0), 0u);
  // "Темы от А до Я", "Поиск", "Папка сайта".
  EXPECT_NE(page.find("\xD0\xA2\xD0\xB5\xD0\xBC\xD1\x8B \xD0\xBE\xD1\x82 "
                      "\xD0\x90 \xD0\xB4\xD0\xBE \xD0\xAF"),
            std::string::npos);
  EXPECT_NE(
      page.find("placeholder=\"\xD0\x9F\xD0\xBE\xD0\xB8\xD1\x81\xD0\xBA\""),
      std::string::npos);
  EXPECT_NE(page.find("<h2>\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 "),
            std::string::npos);
  EXPECT_EQ(page.find("Topics"), std::string::npos);
  const size_t site = page.find("href=\"site.css\"");
  const size_t custom = page.find("href=\"custom.css\"");
  ASSERT_NE(custom, std::string::npos);
  EXPECT_LT(site, custom);
}

TEST(SiteIndexPageTest, TheLanguagesPageLinksEachTopicInEachLanguage) {
  LanguagesGroup group;
  group.anchor = "g1";
  group.plugin = "Plug & <Co>";
  group.files = {{"English", "en", "PlugEng.htm"}, {"Klingon", "", "Kl.htm"}};
  group.topics = {
      {"g1-t1", "Contents", {{"English", "en", "PlugEng.htm#Contents"}}},
      {"g1-t2",
       "A <b>",
       {{"English", "en", "PlugEng.htm#B"}, {"Klingon", "", "Kl.htm#B"}}}};
  LanguagesGroup sub = group;
  sub.anchor = "g2";
  sub.folder = "Sub/Dir";
  sub.topics.clear();
  const std::string page =
      SiteLanguagesPage({"My site", "ru", true}, {group, sub});
  // The index's frame in the site's words, its style sheets and search.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n<html lang=\"ru\">\r\n", 0), 0u);
  EXPECT_NE(page.find("<link rel=\"stylesheet\" href=\"custom.css\">"),
            std::string::npos);
  std::string box;
  AppendSearchBox(box, "", "\xD0\x9F\xD0\xBE\xD0\xB8\xD1\x81\xD0\xBA");
  EXPECT_NE(page.find(box), std::string::npos);
  EXPECT_NE(page.find("<p class=\"about\"><a href=\"index.html\">My site"
                      "</a></p>"),
            std::string::npos);
  // Each group at its id, the top folder named in the site's words.
  EXPECT_NE(page.find("<section id=\"g1\">\r\n<h2>\xD0\x9F\xD0\xB0\xD0\xBF"
                      "\xD0\xBA\xD0\xB0 \xD1\x81\xD0\xB0\xD0\xB9\xD1\x82"
                      "\xD0\xB0 \xC2\xB7 Plug &amp; &lt;Co&gt;</h2>\r\n"
                      "<p><a href=\"PlugEng.htm\" lang=\"en\">English</a> "
                      "\xC2\xB7 <a href=\"Kl.htm\">Klingon</a></p>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("<section id=\"g2\">\r\n<h2>Sub/Dir \xC2\xB7 "),
            std::string::npos);
  // Each topic at its id, its title escaped, a link per language.
  EXPECT_NE(page.find("<li id=\"g1-t1\">Contents: <a href=\"PlugEng.htm"
                      "#Contents\" lang=\"en\">English</a></li>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("<li id=\"g1-t2\">A &lt;b&gt;: <a href=\"PlugEng.htm#B\" "
                      "lang=\"en\">English</a> \xC2\xB7 <a href=\"Kl.htm#B\">"
                      "Klingon</a></li>\r\n"),
            std::string::npos);
  EXPECT_EQ(page.find("g2-t"), std::string::npos);
  EXPECT_TRUE(page.ends_with("</body>\r\n</html>\r\n"));
}

}  // namespace
