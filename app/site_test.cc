#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/site_model.h"
#include "app/site_refusals.h"
#include "convert/first_pass.h"
#include "tests/test_support.h"

namespace {

// "Тема" in code page 866 and in UTF-8.
const std::string kTema866 = "\x92\xA5\xAC\xA0";
const std::string kTemaUtf8 = "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0";

TEST(SitePathTest, NormalPath) {
  struct Case {
    std::string base;
    std::string relative;
    std::string expected;
  };
  const Case cases[] = {
      {"plugins/Alpha", "..\\Beta\\", "plugins/Beta"},
      {"plugins/Alpha", "../Beta/", "plugins/Beta"},
      {"plugins\\Alpha", "FMP\\AddressBook\\", "plugins/Alpha/FMP/AddressBook"},
      {"plugins/Alpha", "", "plugins/Alpha"},
      {"plugins/Alpha", ".", "plugins/Alpha"},
      {"plugins/./Alpha//", "x/./y/..", "plugins/Alpha/x"},
      // Above the folder the paths start from: kept, so that two such
      // paths still compare.
      {"Alpha", "../../Beta", "../Beta"},
      {"", "..", ".."},
      {"", "", ""},
      // Absolute: a root takes no "..", and an absolute path stands alone.
      {"/usr/share", "../../../far", "/far"},
      {"plugins", "/opt/far/", "/opt/far"},
      {"plugins", "\\Far\\Plugins", "/Far/Plugins"},
      {"C:\\Far\\Plugins\\A", "..\\B\\", "C:/Far/Plugins/B"},
      {"plugins", "D:\\Other\\", "D:/Other"},
      // A folder whose name only looks like a drive stays a folder, however
      // often the path is normalised.
      {"", "./c:", "./c:"},
      {"", "a/../c:/b", "./c:/b"},
      {"./c:", "", "./c:"},
      {"./c:/b", "..", "./c:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base + " + " + c.relative);
    EXPECT_EQ(NormalPath(c.base, c.relative), c.expected);
  }
}

TEST(SitePathTest, NamesOfFilesAndPages) {
  EXPECT_EQ(FolderOfPath("plugins/Alpha/AlphaEng.hlf"), "plugins/Alpha");
  EXPECT_EQ(FolderOfPath("plugins\\AlphaEng.hlf"), "plugins");
  EXPECT_EQ(FolderOfPath("AlphaEng.hlf"), "");
  EXPECT_EQ(FolderOfPath("/AlphaEng.hlf"), "/");
  EXPECT_EQ(NameOfPath("plugins\\Alpha/AlphaEng.hlf"), "AlphaEng.hlf");
  EXPECT_EQ(PageNameOf("Help.hlf"), "Help.htm");
  EXPECT_EQ(PageNameOf("Help.HLF"), "Help.htm");
  EXPECT_EQ(PageNameOf("a.b.c"), "a.b.htm");
  EXPECT_EQ(PageNameOf("noextension"), "noextension.htm");

  struct Name {
    std::string name;
    bool help;
    bool farMain;
  };
  const Name names[] = {
      {"Help.hlf", true, false},       {"HELP.HLF", true, false},
      {"Help.Hlf", true, false},       {"Help.hlf.m4", false, false},
      {"Help.hl", false, false},       {"hlf", false, false},
      {"FarEng.hlf", true, true},      {"FarRus.hlf", true, true},
      {"fareng.HLF", true, true},      {"FARHUN.hlf", true, true},
      {"FarEng.hlf.m4", false, false}, {"Far.hlf", true, false},
      {"FarEngl.hlf", true, false},    {"Far1ng.hlf", true, false},
      {"MyFarEng.hlf", true, false},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(IsHelpFileName(n.name), n.help);
    EXPECT_EQ(IsFarMainHelpName(n.name), n.farMain);
  }
}

TEST(SitePathTest, RelativeAddress) {
  using Parts = std::vector<std::string>;
  struct Case {
    Parts from;
    Parts to;
    std::string expected;
  };
  const Case cases[] = {
      {{}, {"Help.htm"}, "Help.htm"},
      {{"Alpha"}, {"Alpha", "AlphaRus.htm"}, "AlphaRus.htm"},
      {{"Alpha"}, {"Beta", "BetaEng.htm"}, "../Beta/BetaEng.htm"},
      {{"A", "B", "C"}, {"A", "X.htm"}, "../../X.htm"},
      {{}, {"A", "B", "X.htm"}, "A/B/X.htm"},
      // A folder and a page of one name are told apart by their place.
      {{"A"}, {"A.htm"}, "../A.htm"},
      {{"A", "A"}, {"A", "B", "A.htm"}, "../B/A.htm"},
      // Everything but letters, digits and "-._~" as %XX, code page 866
      // names in UTF-8.
      {{}, {"My Help", "a#b%c&d?.htm"}, "My%20Help/a%23b%25c%26d%3F.htm"},
      {{}, {kTema866 + ".htm"}, "%D0%A2%D0%B5%D0%BC%D0%B0.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(RelativeAddress(c.from, c.to), c.expected);
  }
}

// Pages and folders of a site are compared without letter case, Latin and
// Cyrillic alike, so that no two share a name on a file system that
// ignores it.
TEST(SitePathTest, PageKeyIgnoresLetterCase) {
  const std::vector<std::string> upper{"Plug", "HELP.htm"};
  const std::vector<std::string> lower{"plug", "help.htm"};
  EXPECT_EQ(PageKey(upper, 2), PageKey(lower, 2));
  EXPECT_EQ(PageKey(upper, 1), "plug");
  EXPECT_EQ(PageKey(upper, 2), "plug/help.htm");
  // "Тема.htm" and "тема.htm", code page 866.
  EXPECT_EQ(PageKey({kTema866 + ".htm"}, 1),
            PageKey({"\xE2\xA5\xAC\xA0.htm"}, 1));
  EXPECT_NE(PageKey({"Plug", "A.htm"}, 2), PageKey({"Plug", "B.htm"}, 2));
}

TEST(SiteLanguageTest, ChooseByLanguage) {
  const std::vector<std::string> languages = {"russian", "english", "german",
                                              "russian", "",        "english"};
  struct Case {
    std::vector<int> candidates;
    std::string language;
    int expected;
  };
  const Case cases[] = {
      // The same language, the first of it.
      {{0, 1, 2, 3}, "russian", 0},
      {{1, 2, 3}, "russian", 3},
      {{0, 1, 2}, "german", 2},
      // Else English.
      {{0, 1, 2}, "polish", 1},
      {{0, 2, 5}, "polish", 5},
      // Else the first found.
      {{2, 0, 3}, "polish", 2},
      // A file without a language of its own takes English too.
      {{0, 1}, "", 1},
      {{4, 0}, "", 4},
      {{}, "russian", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " " + std::to_string(c.candidates.size()));
    EXPECT_EQ(ChooseByLanguage(c.candidates, languages, c.language),
              c.expected);
  }
}

TEST(SiteLanguageTest, AreTranslations) {
  const std::vector<std::string> languages = {"english", "russian", "english",
                                              "", "german"};
  EXPECT_TRUE(AreTranslations({0, 1}, languages));
  EXPECT_TRUE(AreTranslations({0, 1, 4}, languages));
  // Two of one language: which would the other link to?
  EXPECT_FALSE(AreTranslations({0, 1, 2}, languages));
  // A file without a language is no translation.
  EXPECT_FALSE(AreTranslations({0, 3}, languages));
  EXPECT_FALSE(AreTranslations({0}, languages));
  EXPECT_FALSE(AreTranslations({}, languages));
}

TEST(SiteLanguageTest, LanguageKeyIgnoresLetterCase) {
  HelpFacts english;
  english.language = "ENGLISH";
  HelpFacts russian866;
  russian866.language = "\x90\xE3\xE1\xE1\xAA\xA8\xA9";  // "Русский"
  HelpFacts russianUtf8;
  russianUtf8.encoding = TextEncoding::kUtf8;
  russianUtf8.language =
      "\xD1\x80\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9";
  EXPECT_EQ(LanguageKey(english), "english");
  EXPECT_EQ(LanguageKey(russian866), LanguageKey(russianUtf8));
  EXPECT_EQ(LanguageKey(HelpFacts()), "");
}

TEST(SiteLinkTest, SplitOtherFileTarget) {
  struct Case {
    std::string target;
    bool split;
    std::string folder;
    std::string topic;
  };
  const Case cases[] = {
      {"<FMP\\AddressBook\\>Topic", true, "FMP\\AddressBook\\", "Topic"},
      {"<../Beta/>Setup", true, "../Beta/", "Setup"},
      // A module names its folder.
      {"<..\\Beta\\Beta.dll>Setup", true, "..\\Beta", "Setup"},
      {"<Beta.dll>Setup", true, "", "Setup"},
      {"<..\\Beta\\>", true, "..\\Beta\\", ""},
      {"<..\\Beta\\", false, "", ""},
      {":Topic", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    std::string_view folder;
    std::string_view topic;
    ASSERT_EQ(SplitOtherFileTarget(c.target, &folder, &topic), c.split);
    if (!c.split) continue;
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(topic, c.topic);
  }
}

HelpFacts FactsOf(const std::string& help) {
  HelpText text(help);
  return ScanHelp(text.file());
}

// The lines of the topics as the first pass counts the topics, and the
// title of the one that is Contents.
TEST(SiteIndexTest, TopicLinesAndTheContentsTitle) {
  struct Case {
    std::string help;
    std::vector<long> lines;
    std::string title;
  };
  const Case cases[] = {
      {"@Contents\r\n$ #Main#\r\ntext\r\n@Other\r\n$Other title",
       {1, 4},
       "Main"},
      // A header first; "@" alone never ends it; an alias between the topic
      // and its title.
      {".Language=English\n@\n@Intro\n$Intro\n@Contents\n@Start=Contents\n"
       "$ The contents\n",
       {3, 5},
       "The contents"},
      // A byte order mark before the first topic line; the last line has no
      // line end.
      {"\xEF\xBB\xBF@Contents\n$ Title", {1}, "Title"},
      // No Contents: the first topic, whose title is told.
      {"@First\n$ First title\n@Second\n", {1, 3}, "First title"},
      // A topic without a title is named by its name.
      {"@Contents\n\n$ not a title\n", {1}, "Contents"},
      // Another letter case is Contents too.
      {"@Intro\n$ Intro\n@CONTENTS\n$ Upper\n", {1, 3}, "Upper"},
      // A name that came before is the same topic: its first line counts.
      {"@Contents\n$ First\n@Other\n@Contents\n$ Second\n@Last\n",
       {1, 3, 6},
       "First"},
      {"no topic at all\n", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    const HelpFacts facts = FactsOf(c.help);
    EXPECT_EQ(facts.topics.topicLines, c.lines);
    EXPECT_EQ(facts.topics.topicLines.size(), facts.topics.topics.size());
    EXPECT_EQ(ContentsTitle(facts), c.title);
  }
}

// A site of help files held in memory, each given its folder and page.
struct SiteBuilder {
  Site site;
  int Add(const std::string& name, const std::string& folder,
          std::vector<std::string> page, const std::string& help) {
    SiteFile file;
    file.name = name;
    file.folder = folder;
    file.page = std::move(page);
    file.facts = FactsOf(help);
    file.scanned = true;
    site.files.push_back(std::move(file));
    return static_cast<int>(site.files.size()) - 1;
  }
};

std::string English(const std::string& body) {
  return ".Language=English,English\n" + body;
}
std::string Russian(const std::string& body) {
  return ".Language=Russian,Russian (\x90\xE3\xE1\xE1\xAA\xA8\xA9)\n" + body;
}

TEST(SiteLinkTest, LinksAcrossFilesFindTheFileAndTheTopic) {
  SiteBuilder b;
  const int alphaEng =
      b.Add("in/Alpha/AlphaEng.hlf", "in/Alpha", {"Alpha", "AlphaEng.htm"},
            English("@Contents\n$ Alpha\n@Options\n"));
  const int alphaRus =
      b.Add("in/Alpha/AlphaRus.hlf", "in/Alpha", {"Alpha", "AlphaRus.htm"},
            Russian("@Contents\n$ Alpha\n"));
  const int betaEng =
      b.Add("in/Beta/BetaEng.hlf", "in/Beta", {"Beta", "BetaEng.htm"},
            English("@Contents\n@Setup\n@Setup??part\n"
                    "@Other=Setup\n"));
  // UTF-8, with a Cyrillic topic.
  const int betaRus = b.Add(
      "in/Beta/BetaRus.hlf", "in/Beta", {"Beta", "BetaRus.htm"},
      "\xEF\xBB\xBF" + Russian("@Contents\n@Setup\n@" + kTemaUtf8 + "\n"));
  const int german =
      b.Add("in/Gamma/GammaGer.hlf", "in/Gamma", {"Gamma", "GammaGer.htm"},
            ".Language=German,Deutsch\n@Contents\n");
  const int farEng = b.Add("FarEng.hlf", "", {"FarEng.htm"},
                           English("@Contents\n@FileMasks\n"));
  const int farRus = b.Add("FarRus.hlf", "", {"FarRus.htm"},
                           Russian("@Contents\n@FileMasks\n"));
  BuildSite(b.site);
  struct Case {
    int from;
    std::string target;
    CrossOutcome outcome;
    int file;
    std::string address;
  };
  const Case cases[] = {
      // "\" or "/", from the linking file's folder, the same language.
      {alphaEng, "<..\\Beta\\>Setup", CrossOutcome::kResolved, betaEng,
       "../Beta/BetaEng.htm#Setup"},
      {alphaRus, "<../Beta/>Setup", CrossOutcome::kResolved, betaRus,
       "../Beta/BetaRus.htm#Setup"},
      // A module names its folder; a folder's letter case may differ.
      {alphaEng, "<..\\beta\\Beta.dll>Setup", CrossOutcome::kResolved, betaEng,
       "../Beta/BetaEng.htm#Setup"},
      // No German there: English; no English either: the first found.
      {german, "<..\\Beta\\>Setup", CrossOutcome::kResolved, betaEng,
       "../Beta/BetaEng.htm#Setup"},
      {alphaRus, "<..\\Gamma\\>Contents", CrossOutcome::kResolved, german,
       "../Gamma/GammaGer.htm#Contents"},
      // The topic by the rules inside a file: an alias, another letter
      // case, a far2l anchor; none named is Contents.
      {alphaEng, "<..\\Beta\\>Other", CrossOutcome::kResolved, betaEng,
       "../Beta/BetaEng.htm#Setup"},
      {alphaEng, "<..\\Beta\\>SETUP", CrossOutcome::kResolved, betaEng,
       "../Beta/BetaEng.htm#Setup"},
      {alphaEng, "<..\\Beta\\>Setup??part", CrossOutcome::kResolved, betaEng,
       "../Beta/BetaEng.htm#Setup??part"},
      {alphaEng, "<..\\Beta\\>", CrossOutcome::kResolved, betaEng,
       "../Beta/BetaEng.htm#Contents"},
      // A code page 866 name in a UTF-8 file, and the anchor in UTF-8.
      {alphaRus, "<..\\Beta\\>" + kTema866, CrossOutcome::kResolved, betaRus,
       "../Beta/BetaRus.htm#" + kTemaUtf8},
      // A missing topic goes to Contents, and says so.
      {alphaEng, "<..\\Beta\\>Nowhere", CrossOutcome::kNoTopic, betaEng,
       "../Beta/BetaEng.htm#Contents"},
      {alphaEng, "<..\\Delta\\>Setup", CrossOutcome::kNoFile, -1, ""},
      {alphaEng, "<..\\Beta\\Setup", CrossOutcome::kNoFile, -1, ""},
      // FAR's main help in the linking file's language, else English.
      {alphaEng, ":FileMasks", CrossOutcome::kResolved, farEng,
       "../FarEng.htm#FileMasks"},
      {alphaRus, ":FileMasks", CrossOutcome::kResolved, farRus,
       "../FarRus.htm#FileMasks"},
      {german, ":FileMasks", CrossOutcome::kResolved, farEng,
       "../FarEng.htm#FileMasks"},
      {farRus, ":Contents", CrossOutcome::kResolved, farRus,
       "FarRus.htm#Contents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(b.site.files[static_cast<size_t>(c.from)].name + " " +
                 c.target);
    const CrossLink link = ResolveCrossLink(b.site, c.from, c.target);
    EXPECT_EQ(link.outcome, c.outcome);
    EXPECT_EQ(link.file, c.file);
    EXPECT_EQ(link.address, c.address);
  }
  EXPECT_EQ(ResolveCrossLink(b.site, alphaEng, "<..\\Delta\\>Setup").folder,
            "in/Delta");
}

TEST(SiteLinkTest, MainHelpGivenOrMissing) {
  SiteBuilder b;
  const int plugin =
      b.Add("Plugin.hlf", "", {"Plugin.htm"}, Russian("@Contents\n"));
  const int main =
      b.Add("Main.hlf", "", {"Main.htm"}, English("@Contents\n@Keys\n"));
  b.Add("FarRus.hlf", "", {"FarRus.htm"}, Russian("@Contents\n@Keys\n"));
  // --main-help names a help file of the site: it wins over the language.
  b.site.mainHelpFile = main;
  BuildSite(b.site);
  EXPECT_EQ(ResolveCrossLink(b.site, plugin, ":Keys").address, "Main.htm#Keys");

  SiteBuilder none;
  const int alone =
      none.Add("Plugin.hlf", "", {"Plugin.htm"}, English("@Contents\n"));
  BuildSite(none.site);
  EXPECT_EQ(ResolveCrossLink(none.site, alone, ":Keys").outcome,
            CrossOutcome::kNoMainHelp);
}

TEST(SiteLanguageTest, TranslationsLinkTheSameTopicOnly) {
  SiteBuilder b;
  const int eng = b.Add("A/Eng.hlf", "A", {"A", "Eng.htm"},
                        English("@Contents\n@Only\n@Both\n@case\n"));
  const int rus = b.Add("A/Rus.hlf", "A", {"A", "Rus.htm"},
                        Russian("@Contents\n@Both\n@Case\n"));
  // Two English files in one folder: neither has translations.
  const int one =
      b.Add("B/One.hlf", "B", {"B", "One.htm"}, English("@Contents\n"));
  const int two =
      b.Add("B/Two.hlf", "B", {"B", "Two.htm"}, English("@Contents\n"));
  const int three =
      b.Add("B/Three.hlf", "B", {"B", "Three.htm"}, Russian("@Contents\n"));
  BuildSite(b.site);
  auto links = [&](int from, const std::string& topic) {
    std::vector<LanguageLink> found;
    TranslationLinks(b.site, from, topic, &found);
    std::vector<std::string> text;
    for (const LanguageLink& link : found)
      text.push_back(link.label + " " + link.address);
    return text;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(links(eng, "Both"),
            Texts{"Russian (\xD0\xA0\xD1\x83\xD1\x81\xD1\x81"
                  "\xD0\xBA\xD0\xB8\xD0\xB9) Rus.htm"});
  EXPECT_EQ(links(rus, "Both"), Texts{"English Eng.htm"});
  EXPECT_EQ(links(eng, "Only"), Texts{});
  // The anchor is the name as this file spells it: another case is none.
  EXPECT_EQ(links(eng, "case"), Texts{});
  for (int file : {one, two, three})
    EXPECT_EQ(links(file, "Contents"), Texts{});
}

// A folder of `count` help files, each its own language, all of them with
// Contents and Both; the first `some` of them with Some too, and the last
// alone with Last. The first is Russian, so its page's words are.
struct LanguagesCase {
  size_t count;
  size_t some;
};
SiteBuilder ManyLanguages(const LanguagesCase& c) {
  SiteBuilder b;
  for (size_t i = 0; i < c.count; ++i) {
    const std::string n = std::to_string(i);
    std::string help = i == 0 ? ".Language=Russian,Russian\n"
                              : ".Language=Lang" + n + ",Language " + n + "\n";
    help += "@Contents\n@Both\n";
    if (i < c.some) help += "@Some\n";
    if (i + 1 == c.count) help += "@Last\n";
    b.Add("A/H" + n + ".hlf", "A", {"A", "H" + n + ".htm"}, help);
  }
  BuildSite(b.site);
  return b;
}

// Up to eight other languages a topic and the panel link each; beyond
// that one link, in the page's words, to the languages page's entry.
TEST(SiteLanguageTest, ManyLanguagesShareOneLink) {
  // "Все языки" in UTF-8.
  const std::string all =
      "\xD0\x92\xD1\x81\xD0\xB5 "
      "\xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB8";
  using Texts = std::vector<std::string>;
  struct Case {
    LanguagesCase files;
    int from;
    std::string topic;
    Texts links;  // label, address and anchor; the first only when many
    size_t count;
    bool grouped;
  };
  const Case cases[] = {
      // Nine files: eight others each, linked one by one.
      {{9, 9}, 0, "Both", {"Language 1 H1.htm "}, 8, false},
      {{9, 9}, 1, "Both", {"Russian H0.htm "}, 8, false},
      // Ten: nine others, one link to the topic's entry.
      {{10, 10}, 0, "Both", {all + " ../languages.html g1-t2"}, 1, true},
      {{10, 10}, 3, "Some", {"All languages ../languages.html g1-t3"}, 1, true},
      // In a folder of ten, a topic eight others have keeps its links.
      {{10, 9}, 0, "Some", {"Language 1 H1.htm "}, 8, true},
      // The entry of a topic only a later file has comes after the first's.
      {{10, 10}, 9, "Last", {}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files.count) + " " + c.topic);
    const SiteBuilder b = ManyLanguages(c.files);
    std::vector<LanguageLink> found;
    TranslationLinks(b.site, c.from, c.topic, &found);
    ASSERT_EQ(found.size(), c.count);
    if (!c.links.empty()) {
      EXPECT_EQ(found[0].label + " " + found[0].address + " " + found[0].anchor,
                c.links[0]);
    }
    const SitePage page = SitePageOf(b.site, c.from);
    if (c.grouped) {
      ASSERT_EQ(b.site.languageGroups.size(), 1u);
      EXPECT_EQ(b.site.languageGroups[0].topics,
                (Texts{"Contents", "Both", "Some", "Last"}));
      ASSERT_EQ(page.languages.size(), 1u);
      EXPECT_EQ(page.languages[0].address, "../languages.html");
      EXPECT_EQ(page.languages[0].anchor, "g1");
      EXPECT_EQ(page.languages[0].label,
                c.from == 0 ? all : std::string("All languages"));
    } else {
      EXPECT_TRUE(b.site.languageGroups.empty());
      ASSERT_EQ(page.languages.size(), c.files.count - 1);
      for (const LanguageLink& link : page.languages)
        EXPECT_EQ(link.anchor, "");
    }
  }
}

}  // namespace
