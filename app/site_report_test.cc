/*
 * Checks which file tells that a topic lacks translations, at which line, and in which words. Help
 * texts are built in memory, scanned and put in a Site. BuildSite then runs before the first call
 * to AddUntranslatedFindings, which is asked file by file with one shared list of written flags.
 * AddSiteFindingText turns each finding into a line of text, and the tests compare whole lists of
 * lines, so a topic told twice or in another order fails too.
 */
#include "app/site_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/finding_text.h"
#include "app/findings_report.h"
#include "app/site_model.h"
#include "convert/first_pass.h"
#include "tests/test_support.h"

namespace {

// "Тема" in code page 866 and in UTF-8.
const std::string kTema866 = "\x92\xA5\xAC\xA0";
const std::string kTemaUtf8 = "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0";

// One help file of a folder "A" of translations: its own language "Lang<i>"
// and its topics, each on two lines ("@Name", "$ title") after the
// language's line.
struct HelpFile {
  std::vector<std::string> topics;
  bool utf8 = false;
  bool written = true;
};

std::string HelpTextOf(size_t i, const HelpFile& file) {
  std::string text = file.utf8 ? "\xEF\xBB\xBF" : "";
  // The index makes each language different, since two files of one language in a folder are not
  // translations of each other. Findings name the part after the comma, such as Lang1.
  text +=
      ".Language=L" + std::to_string(i) + ",Lang" + std::to_string(i) + "\n";
  for (const std::string& topic : file.topics) {
    text += "@" + topic + "\n$ t\n";
  }
  return text;
}

// The site of the files, then every file's findings of a topic that
// translations lack as "H<i>.hlf:LINE: text" in English, in the files'
// order.
std::vector<std::string> UntranslatedLines(const std::vector<HelpFile>& files) {
  Site site;
  std::vector<bool> written;
  for (size_t i = 0; i < files.size(); ++i) {
    SiteFile file;
    file.name = "A/H" + std::to_string(i) + ".hlf";
    file.folder = "A";
    // Folder and page name as separate parts, the form in which a site keeps a page's place.
    file.page = {"A", "H" + std::to_string(i) + ".htm"};
    HelpText text(HelpTextOf(i, files[i]));
    file.facts = ScanHelp(text.file());
    file.scanned = true;
    // Files and flags are appended together, so index i means the same file in both.
    site.files.push_back(std::move(file));
    written.push_back(files[i].written);
  }
  BuildSite(site);
  PageCapture capture;
  std::vector<std::string> lines;
  for (size_t i = 0; i < site.files.size(); ++i) {
    // A file skipped here still counts as having its topics; its flag in written is what lets a
    // later file tell them.
    if (!written[i]) continue;
    std::vector<SiteFinding> findings;
    AddUntranslatedFindings(site, i, written, &findings);
    for (const SiteFinding& finding : findings) {
      EXPECT_EQ(finding.kind, SiteFindingKind::kUntranslated);
      // A new line for each finding, as the text collects in it. The tests read line.text and not
      // what reaches the capture.
      OutputLine line{capture.file(), false, Language::kEnglish, std::string()};
      // The topic's name is in the bytes of its own file, so that file's encoding goes with it.
      AddSiteFindingText(line, finding, site.files[i].facts.encoding);
      lines.push_back(site.files[i].name + ":" + std::to_string(finding.line) +
                      ": " + line.text);
    }
  }
  return lines;
}

// count files, those in `having` with the one topic "X", the others with
// none.
std::vector<HelpFile> TopicIn(size_t count, const std::vector<size_t>& having) {
  std::vector<HelpFile> files(count);
  // The order of the indices has no effect: {3, 1} and {1, 3} give the same files.
  for (size_t i : having) files[i].topics = {"X"};
  return files;
}

TEST(UntranslatedTest, EachTopicOnceNamingTheFewerLanguages) {
  struct Case {
    const char* what;
    std::vector<HelpFile> files;
    std::vector<std::string> lines;
  };
  // One file lacking the topic is named with its language. With more, the shorter side is listed:
  // of five files, two lacking are named, but with three lacking the two that have it are named
  // and the rest counted.
  const Case cases[] = {
      {"two languages, one lacking: the file and its language",
       {{{"Both", "Only"}}, {{"Both"}}},
       {"A/H0.hlf:4: topic \"Only\" is not translated: missing in file "
        "\"A/H1.hlf\" (Lang1)"}},
      {"two languages, each with a topic of its own",
       {{{"Mine"}}, {{"Yours"}}},
       {"A/H0.hlf:2: topic \"Mine\" is not translated: missing in file "
        "\"A/H1.hlf\" (Lang1)",
        "A/H1.hlf:2: topic \"Yours\" is not translated: missing in file "
        "\"A/H0.hlf\" (Lang0)"}},
      {"five, one lacking: told by the first that has it",
       TopicIn(5, {1, 2, 3, 4}),
       {"A/H1.hlf:2: topic \"X\" is not translated: missing in file "
        "\"A/H0.hlf\" (Lang0)"}},
      {"five, two lacking: both named",
       TopicIn(5, {0, 2, 4}),
       {"A/H0.hlf:2: topic \"X\" is not translated into: Lang1, Lang3"}},
      {"five, three lacking: the two that have it, the others counted",
       TopicIn(5, {3, 1}),
       {"A/H1.hlf:2: topic \"X\" is only in Lang1, Lang3; other languages "
        "that lack it: 3"}},
      {"five, four lacking",
       TopicIn(5, {4}),
       {"A/H4.hlf:2: topic \"X\" is only in Lang4; other languages that "
        "lack it: 4"}},
      {"five, none lacking", TopicIn(5, {0, 1, 2, 3, 4}), {}},
      {"the same name in code page 866 and in UTF-8 is one topic",
       {{{kTema866}}, {{kTemaUtf8}, true}, {{"Other"}}},
       {"A/H0.hlf:2: topic \"" + kTema866 +
            "\" is not translated: missing in file \"A/H2.hlf\" (Lang2)",
        "A/H2.hlf:2: topic \"Other\" is only in Lang2; other languages that "
        "lack it: 2"}},
      {"names compare exactly: another letter case is another topic",
       {{{"Case"}}, {{"case"}}},
       {"A/H0.hlf:2: topic \"Case\" is not translated: missing in file "
        "\"A/H1.hlf\" (Lang1)",
        "A/H1.hlf:2: topic \"case\" is not translated: missing in file "
        "\"A/H0.hlf\" (Lang0)"}},
      {"a file whose findings are not written leaves the topic to the next",
       {{{"X"}, false, false}, {{"X"}}, {{}}},
       {"A/H1.hlf:2: topic \"X\" is not translated: missing in file "
        "\"A/H2.hlf\" (Lang2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UntranslatedLines(c.files), c.lines);
  }
}

TEST(UntranslatedTest, ATopicInOneOfTwoHundredLanguages) {
  // Every file has Contents; file 150 alone has "Rare", file 7 alone lacks
  // "Common".
  std::vector<HelpFile> files(200);
  for (size_t i = 0; i < files.size(); ++i) {
    files[i].topics = {"Contents"};
    if (i != 7) files[i].topics.push_back("Common");
    if (i == 150) files[i].topics.push_back("Rare");
  }
  EXPECT_EQ(UntranslatedLines(files),
            (std::vector<std::string>{
                "A/H0.hlf:4: topic \"Common\" is not translated: missing in "
                "file \"A/H7.hlf\" (Lang7)",
                "A/H150.hlf:6: topic \"Rare\" is only in Lang150; other "
                "languages that lack it: 199"}));
}

// The files leave their folder empty and so still share one, which makes them a group. Only file 2
// has the topic, so it is the one asked.
TEST(UntranslatedTest, RussianTextsOfTheNewCase) {
  std::vector<HelpFile> files = TopicIn(3, {2});
  Site site;
  for (size_t i = 0; i < files.size(); ++i) {
    SiteFile file;
    file.name = "H" + std::to_string(i) + ".hlf";
    HelpText text(HelpTextOf(i, files[i]));
    file.facts = ScanHelp(text.file());
    file.scanned = true;
    site.files.push_back(std::move(file));
  }
  BuildSite(site);
  std::vector<SiteFinding> findings;
  AddUntranslatedFindings(site, 2, {true, true, true}, &findings);
  // Stops the test here unless there is exactly one finding, as findings[0] is read below.
  ASSERT_EQ(findings.size(), 1u);
  PageCapture capture;
  OutputLine line{capture.file(), false, Language::kRussian, std::string()};
  // The topic's name is plain ASCII, the same bytes in either encoding; the expected Russian words
  // are in code page 866.
  AddSiteFindingText(line, findings[0], TextEncoding::kCp866);
  // "тема "X" есть только на языках: Lang2; других языков, где её нет: 2"
  EXPECT_EQ(line.text,
            "\xE2\xA5\xAC\xA0 \"X\" \xA5\xE1\xE2\xEC \xE2\xAE\xAB\xEC\xAA\xAE "
            "\xAD\xA0 \xEF\xA7\xEB\xAA\xA0\xE5: Lang2; \xA4\xE0\xE3\xA3\xA8"
            "\xE5 \xEF\xA7\xEB\xAA\xAE\xA2, \xA3\xA4\xA5 \xA5\xF1 \xAD\xA5"
            "\xE2: 2");
}

}  // namespace
