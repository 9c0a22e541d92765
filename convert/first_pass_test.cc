#include "convert/first_pass.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// Each flagged pair as its background digit followed by its foreground digit.
std::set<std::string> FlaggedPairs(const ColorPairTable& table) {
  std::set<std::string> pairs;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      if (table.flags[row][column]) {
        pairs.insert(std::string{kHexDigits[column], kHexDigits[row]});
      }
    }
  }
  return pairs;
}

TEST(ScanHelpTest, Table) {
  struct Case {
    const char* name;
    std::string help;
    char marker;
    std::set<std::string> pairs;
  };
  const std::string option = ".Options CtrlColorChar=\\\r\n";
  const std::vector<Case> cases = {
      {"either case, one flag", option + "x\\1F y\\1f\r\n", '\\', {"1F"}},
      {"background first", option + "\\1E\r\n", '\\', {"1E"}},
      {"the example line",
       option + "Normal \\1Fwhite on blue\\- and \\e0black on yellow\r\n",
       '\\',
       {"1F", "E0"}},
      {"no digits or too near the end",
       option + "\\- \\G1 \\1G \\1\r\nab\\1\r\n\\\r\n",
       '\\',
       {}},
      {"equal digits", option + "\\77", '\\', {"77"}},
      {"a doubled marker counts through its second",
       option + "\\\\1F\r\n",
       '\\',
       {"1F"}},
      {"a third digit is text", option + "\\1F2\r\n", '\\', {"1F"}},
      {"digits are not skipped", option + "\\1\\2F\r\n", '\\', {"2F"}},
      {"markup is not known here",
       option + "~\\3A~@t@ #\\4B# @+\\5C\r\n",
       '\\',
       {"3A", "4B", "5C"}},
      {"codes before the option line are not counted",
       "\\12\r\n" + option + "\\34\r\n",
       '\\',
       {"34"}},
      {"the option line counts for nothing", option, '\\', {}},
      {"the option line's own codes count",
       "CtrlColorChar=% %1F\r\n",
       '%',
       {"1F"}},
      {"no option line", "\\1F\r\n@T\r\n\\2E\r\n", '\0', {}},
      {"option line in a topic's text",
       "@T\r\n\\1F\r\nCtrlColorChar=\\\r\n\\2E",
       '\\',
       {"2E"}},
      {"the first option line wins",
       "CtrlColorChar=%\r\nCtrlColorChar=\\\r\n%1F \\2E\r\n",
       '%',
       {"1F"}},
      {"lines naming no marker are passed by",
       "CtrlColorChar\r\nCtrlColorChar=\r\n%1F\r\nCtrlColorChar=%\r\n%2E",
       '%',
       {"2E"}},
      {"the option name is case-sensitive",
       "ctrlcolorchar=\\\r\n\\1F\r\n",
       '\0',
       {}},
      {"empty file", "", '\0', {}},
      // The text ends at the final SUB, before the marker it would name.
      {"a marker that is the final SUB",
       "x\x1A"
       "1F CtrlColorChar=\x1A\r\n\x1A",
       '\0',
       {}},
      {"a SUB marker inside the text",
       "CtrlColorChar=\x1A\r\n\x1A"
       "1F.",
       '\x1A',
       {"1F"}},
      // Past the first buffer the lines go as stretches; a lone CR ends a
      // stretch, and a code at a buffer's end still counts.
      {"codes far into the file, after a lone CR",
       option + std::string(100000, 'x') + "\r\na\rb\\3C\r\n" +
           std::string(65536 - 3, 'y') + "\\4D\r\n" + std::string(60000, 'z') +
           "\\5E",
       '\\',
       {"3C", "4D", "5E"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpText help(c.help);
    const HelpFacts facts = ScanHelp(help.file());
    EXPECT_EQ(facts.colorMarker, c.marker);
    EXPECT_EQ(FlaggedPairs(facts.colorPairs), c.pairs);
  }
}

// A file that begins with a byte order mark, or is well-formed UTF-8 with a
// character beyond ASCII, is UTF-8; any other is code page 866.
TEST(ScanHelpTest, DecidesTheEncodingFromTheWholeFile) {
  struct Case {
    const char* what;
    std::string help;
    TextEncoding encoding;
  };
  const std::string mark = "\xEF\xBB\xBF";
  const std::string far = std::string(100000, 'a') + "\r\n";
  const std::vector<Case> cases = {
      {"empty", "", TextEncoding::kCp866},
      {"ASCII", "@T\r\ntext\r\n", TextEncoding::kCp866},
      {"a mark", mark + "@T\r\n", TextEncoding::kUtf8},
      {"a mark and ill-formed bytes", mark + "@T\r\n\xFF", TextEncoding::kUtf8},
      {"a mark alone", mark, TextEncoding::kUtf8},
      {"UTF-8 without a mark", "@T\r\nЖ\r\n", TextEncoding::kUtf8},
      {"UTF-8 far into the file", far + "Ж", TextEncoding::kUtf8},
      {"ill-formed far into the file", "Ж" + far + "\xD0",
       TextEncoding::kCp866},
      {"code page 866", "@T\r\n\x91\xAF\xE0\xA0\xA2\xAA\xA0\r\n",
       TextEncoding::kCp866},
      {"a mark in the middle", "x" + mark, TextEncoding::kUtf8},
      // A SUB in the middle is a character: what follows it counts.
      {"ill-formed bytes after a SUB in the middle", "Ж\x1A\xFF",
       TextEncoding::kCp866},
      {"a final SUB, then line ends", "Ж\x1A\r\n\x1A", TextEncoding::kUtf8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HelpText help(c.help);
    EXPECT_EQ(ScanHelp(help.file()).encoding, c.encoding);
  }
}

// The scan reads to the file's end, whatever stands there, so that nothing
// of the file escapes the encoding's decision.
TEST(ScanHelpTest, ReadsToTheEnd) {
  for (const std::string& bytes :
       {std::string("first\r\n.Options CtrlColorChar=\\\r\nlast"),
        std::string("\\1F\r\nCtrlColorChar=\\\r\n") + std::string(200000, 'x') +
            "\r\n\\2E",
        std::string("")}) {
    SCOPED_TRACE(bytes.substr(0, 40));
    HelpText help(bytes);
    ScanHelp(help.file());
    EXPECT_TRUE(AtEnd(help.file()));
  }
}

// The header's language line: its first field names the language, the
// second is its own name; none after the first topic.
TEST(ScanHelpTest, LearnsTheLanguageOfTheHeader) {
  struct Case {
    std::string help;
    std::string language;
    std::string name;
  };
  const std::string far = std::string(70000, 'x') + "\r\n";
  const std::vector<Case> cases = {
      {".Language=English,English\r\n@Contents\r\n", "English", "English"},
      {".Language=Russian,Russian (\x90\xE3\xE1\xE1\xAA\xA8\xA9)\r\n@C\r\n",
       "Russian", "Russian (\x90\xE3\xE1\xE1\xAA\xA8\xA9)"},
      {".Language=German\r\n@C\r\n", "German", "German"},
      {"@C\r\n.Language=English,English\r\n", "", ""},
      {".Options CtrlColorChar=\\\r\n" + far +
           ".Language=Czech,Cesky\r\n@C\r\n",
       "Czech", "Cesky"},
      {"@A\r\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help.substr(0, 40));
    HelpText help(c.help);
    const HelpFacts facts = ScanHelp(help.file());
    EXPECT_EQ(facts.language, c.language);
    EXPECT_EQ(facts.languageName, c.name);
  }
}

// Every topic of a new name with the number of its first line and its
// first title line as written, in the first lines and in the stretches of
// whole lines read past the first buffer alike.
TEST(ScanHelpTest, LearnsEachTopicsLineAndTitle) {
  const std::string far = std::string(70000, 'x') + "\r\n";
  struct Topic {
    std::string name;
    long line;
    std::string title;
  };
  struct Case {
    std::string help;
    std::vector<Topic> topics;
  };
  const std::vector<Case> cases = {
      {"@Contents\r\n$ #Plugin# help\r\n$Second\r\n",
       {{"Contents", 1, "$ #Plugin# help"}}},
      // Alias lines may stand between a topic line and its title; a later
      // topic of the same name is the first one.
      {"@Other\r\n$Not this\r\n@Contents\r\n@A=Contents\r\n$ This\r\n"
       "@Other\r\n$Again\r\n",
       {{"Other", 1, "$Not this"}, {"Contents", 3, "$ This"}}},
      // Any other line between ends the chance; a short "@" line in the
      // header ends nothing and counts as a line.
      {"@\r\n@T\r\n@??mark\r\n$late\r\n@U\r\nno title\r\n",
       {{"T", 2, ""}, {"U", 5, ""}}},
      // A lone CR is dropped, ending no line, as the reader reads it.
      {"a\rb\r\n@T\r\n$t\r\n", {{"T", 2, "$t"}}},
      // Past the first buffer: lines counted in whole stretches.
      {".Options CtrlColorChar=\\\r\n" + far +
           "h\r\n@Contents\r\n"
           "$\\1FColoured\\-\r\ntext\r\ntext\r\n@Two\r\n@B=Two\r\n$2\r\n",
       {{"Contents", 4, "$\\1FColoured\\-"}, {"Two", 8, "$2"}}},
      // The text's final SUB ends the last title.
      {"@T\r\n$Title\x1A\x1A\r\n", {{"T", 1, "$Title"}}},
      {"@T\r\n$Title\x1A\x1A x\r\n", {{"T", 1, "$Title\x1A\x1A x"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help.substr(0, 60));
    HelpText help(c.help);
    const TopicNames names = ScanHelp(help.file()).topics;
    ASSERT_EQ(names.topics.size(), c.topics.size());
    ASSERT_EQ(names.topicLines.size(), c.topics.size());
    ASSERT_EQ(names.titleLines.size(), c.topics.size());
    for (size_t i = 0; i < c.topics.size(); ++i) {
      EXPECT_EQ(names.topics[i], c.topics[i].name);
      EXPECT_EQ(names.topicLines[i], c.topics[i].line) << c.topics[i].name;
      EXPECT_EQ(names.titleLines[i], c.topics[i].title) << c.topics[i].name;
    }
  }
}

}  // namespace

namespace {

// The header's option lines, up to and with the topic line that ends the
// header, the last of each kind winning; none of the text after it.
TEST(ScanHelpTest, LearnsTheHeadersOptions) {
  const std::string far = std::string(70000, 'x') + "\r\n";
  struct Case {
    std::string help;
    bool markerSet;
    char marker;
    int tabSize;
    std::string startPosition;
    std::string pluginContents;
  };
  const std::vector<Case> cases = {
      {"@T\r\n", false, '\0', 8, "", ""},
      {".Options CtrlColorChar=\\\r\n.Options CtrlColorChar=%\r\n@T\r\n"
       ".Options CtrlColorChar=!\r\n",
       true, '%', 8, "", ""},
      // The line that ends the header counts; an option line that names no
      // marker sets none.
      {".Options CtrlColorChar=\\\r\n@T CtrlColorChar=#\r\n", true, '#', 8, "",
       ""},
      {".Options CtrlColorChar=\r\n@T\r\n", true, '\0', 8, "", ""},
      {".Options TabSize=4\r\n.Options CtrlStartPosChar=^<wrap> \r\n"
       ".PluginContents=My plugin \r\n.PluginContents=Second\r\n@T\r\n",
       false, '\0', 4, "^<wrap>", "My plugin"},
      {".Options TabSize=17\r\n@T\r\n", false, '\0', 8, "", ""},
      // Past the first buffer, in whole stretches of lines.
      {far + ".Options TabSize=2\r\n.Options CtrlColorChar=~\r\n@T\r\n"
             ".Options TabSize=3\r\n",
       true, '~', 2, "", ""},
      // The text's final SUB ends the marker's line before its marker.
      {".Options CtrlColorChar=\x1A\x1A", true, '\0', 8, "", ""},
      {".Options CtrlColorChar=\x1A\x1A x", true, '\x1A', 8, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help.substr(c.help.size() > 200 ? 70002 : 0, 80));
    HelpText help(c.help);
    const HeaderOptions header = ScanHelp(help.file()).header;
    EXPECT_EQ(header.markerSet, c.markerSet);
    EXPECT_EQ(header.marker, c.marker);
    EXPECT_EQ(header.tabSize, c.tabSize);
    EXPECT_EQ(header.startPosition, c.startPosition);
    EXPECT_EQ(header.pluginContents, c.pluginContents);
  }
}

}  // namespace
