#include "html/site_frame.h"

#include <gtest/gtest.h>

#include <string>

#include "html/html_page.h"

namespace {

TEST(SiteFrameTest, LanguageTags) {
  const struct {
    const char* key;
    const char* tag;
  } cases[] = {
      {"english", "en"},
      {"russian", "ru"},
      {"ukrainian", "uk"},
      {"belarusian", "be"},
      {"polish", "pl"},
      {"german", "de"},
      {"czech", "cs"},
      {"spanish", "es"},
      {"italian", "it"},
      {"french", "fr"},
      {"hungarian", "hu"},
      // Unknown, or as the file writes it before its key is made: no tag.
      {"klingon", ""},
      {"English", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageTag(c.key), c.tag) << c.key;
  }
  EXPECT_EQ(WordsFor("ru").topics, "\xD0\xA2\xD0\xB5\xD0\xBC\xD1\x8B");
  EXPECT_EQ(WordsFor("uk").topics, "Topics");
  EXPECT_EQ(WordsFor("").topics, "Topics");
}

TEST(SiteFrameTest, TitleIsThePluginAndTheTopic) {
  SitePage site;
  site.plugin = "Plugin";
  site.topics = {{"Contents", "Plugin"}, {"Use", "How to use"}, {"X", ""}};
  EXPECT_EQ(SitePageTitle(site, 0), "Plugin");
  EXPECT_EQ(SitePageTitle(site, 1), "Plugin \xE2\x80\x94 How to use");
  EXPECT_EQ(SitePageTitle(site, 2), "Plugin");
  EXPECT_EQ(SitePageTitle(site, 7), "Plugin");
}

// A code page 866 help file in a site's frame: its UTF-8 page, the
// panel's texts as they are, the text's through the page's conversion.
TEST(SiteFrameTest, APageInTheSitesFrame) {
  // "Тема" in code page 866 and in UTF-8.
  const std::string cp866 = "\x92\xA5\xAC\xA0";
  const std::string utf8 = "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0";
  const std::string help = "@Contents\r\n  text\r\n@" + cp866 + "\r\n$ " +
                           cp866 + "\r\n  more\r\n@Last\r\n$ Last\r\n";
  SitePage site;
  site.root = "../";
  site.siteName = "Site <1>";
  site.plugin = "Plug & in";
  site.lang = "ru";
  site.topics = {{"Contents", "Contents"}, {utf8, utf8}, {"Last", "Last"}};
  site.contents = 0;
  site.languages = {{"English", "PlugEng.htm", ""}};
  ConvertOptions options;
  options.layout = PageLayout::kFar;
  options.utf8Page = true;
  options.site = &site;
  const std::string page =
      ConvertHelpText(help, TextLine("in/x.hlf"), nullptr, options);

  EXPECT_EQ(page.rfind("<!DOCTYPE html>\r\n<html lang=\"ru\">\r\n", 0), 0u);
  EXPECT_NE(page.find("<title>Plug &amp; in \xE2\x80\x94 Contents</title>"),
            std::string::npos);
  EXPECT_EQ(page.find("in/x.hlf"), std::string::npos);
  EXPECT_NE(page.find("<link rel=\"stylesheet\" href=\"../site.css\">"),
            std::string::npos);
  EXPECT_EQ(page.find("custom.css"), std::string::npos);
  // The page's own rules only: the canvas's widths.
  const std::string style = page.substr(
      page.find("<style>"), page.find("</style>") - page.find("<style>"));
  EXPECT_NE(style.find(".far { max-width: 78ch}"), std::string::npos);
  EXPECT_EQ(style.find("sticky"), std::string::npos);
  // The panel: the index, the search from the site's root, the languages,
  // the topics with the first marked.
  EXPECT_NE(page.find("<a class=\"site-name\" href=\"../index.html\">"
                      "Site &lt;1&gt;</a>"),
            std::string::npos);
  EXPECT_NE(page.find("data-root=\"../\""), std::string::npos);
  EXPECT_NE(page.find("<script src=\"../search.js\" defer></script>"),
            std::string::npos);
  EXPECT_NE(page.find("<li><a href=\"PlugEng.htm\">English</a></li>"),
            std::string::npos);
  EXPECT_NE(page.find("<li><a href=\"#Contents\" data-topic=\"0\" "
                      "aria-current=\"true\">Contents</a></li>"),
            std::string::npos);
  EXPECT_NE(page.find("<li><a href=\"#" + utf8 + "\" data-topic=\"1\">" + utf8 +
                      "</a></li>"),
            std::string::npos);
  EXPECT_LT(page.find("</nav>"), page.find("<main class=\"far\">"));
  // The Contents topic of no title is headed by the plugin's name.
  EXPECT_NE(page.find("<a name=\"Contents\"></a>\r\n<div class=\"top1\"><div>"
                      "Plug &amp; in</div>"),
            std::string::npos);
  // Each topic's steps, UTF-8 through the page's conversion as references.
  const size_t first = page.find("<nav class=\"steps\">");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(page.find("rel=\"next\" href=\"#%D0%A2%D0%B5%D0%BC%D0%B0\">"
                      "&#1057;"),
            std::string::npos);
  EXPECT_NE(page.find("rel=\"prev\" href=\"#Contents\""), std::string::npos);
  EXPECT_NE(page.find("rel=\"next\" href=\"#Last\""), std::string::npos);
  size_t steps = 0;
  for (size_t at = first; at != std::string::npos;
       at = page.find("<nav class=\"steps\">", at + 1)) {
    ++steps;
  }
  EXPECT_EQ(steps, 3u);
  const std::string foot =
      "</main>\r\n" + std::string(SiteScript()) + "</body>\r\n</html>\r\n";
  ASSERT_GE(page.size(), foot.size());
  EXPECT_EQ(page.substr(page.size() - foot.size()), foot);
}

}  // namespace
