/*
 * Checks the plain text of titles and of whole topics against small help files written inline.
 * TitleOf scans a file and asks for its first topic's title; TopicsOf runs both passes with
 * PlainText as the renderer. The cases therefore go through the real scanning and parsing, not
 * through runs built by hand.
 */
#include "html/plain_text.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/convert.h"
#include "convert/first_pass.h"
#include "tests/test_support.h"

namespace {

// The same four-letter word in both encodings: one byte a letter in CP866, two in UTF-8.
const std::string kTema866 = "\x92\xA5\xAC\xA0";
const std::string kTemaUtf8 = "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0";

// The title of the file's first topic, as the index shows it.
std::string TitleOf(const std::string& header, const std::string& title) {
  // header comes ahead of the first topic, since an options line or the UTF-8 mark has to stand at
  // the file's start.
  HelpText help(header + "@T\r\n" + title + "\r\ntext\r\n");
  return PlainTitle(ScanHelp(help.file()), 0);
}

TEST(PlainTitleTest, TheTitleAsThePageShowsItWithoutMarkup) {
  struct Case {
    std::string header;
    std::string title;
    std::string expected;
  };
  // The marker is a single backslash; the other one is C++ escaping.
  const std::string marker = ".Options CtrlColorChar=\\\r\n";
  const Case cases[] = {
      {"", "$ #Alpha plugin#", "Alpha plugin"},
      {"", "$^#Centred#  ", "Centred"},
      {"", "$\tTabbed", "Tabbed"},
      {"", "$ See ~Options~@Options@ here", "See Options here"},
      {"", "$ Go ~http://x.org/~@http://x.org/@", "Go http://x.org/"},
      {"", "$ a~~b @@ c \\\\ d", "a~b @ c \\ d"},
      {"", "$ a < b & \"c\"", "a < b & \"c\""},
      {marker, "$ \\1FBlue\\- text", "Blue text"},
      {marker, "$ \\(T00FF00:)Green", "Green"},
      // Without a marker a colour code is text.
      {"", "$ \\1FBlue", "\\1FBlue"},
      {"", "$ " + kTema866, kTemaUtf8},
      {"\xEF\xBB\xBF", "$ " + kTemaUtf8, kTemaUtf8},
      {"", "$", ""},
      // Not a title line: the topic has no title.
      {"", "text", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(TitleOf(c.header, c.title), c.expected);
  }
}

// With one topic only index 0 is valid; 1 is just past the end, and -1 must be caught as well.
TEST(PlainTitleTest, ATopicOutsideTheFactsHasNone) {
  HelpText help("@T\r\n$Title\r\n");
  const HelpFacts facts = ScanHelp(help.file());
  EXPECT_EQ(PlainTitle(facts, 0), "Title");
  EXPECT_EQ(PlainTitle(facts, 1), "");
  EXPECT_EQ(PlainTitle(facts, -1), "");
}

}  // namespace

namespace {

// Both passes through the plain text renderer.
std::vector<PlainTopic> TopicsOf(const std::string& help) {
  HelpText first(help);
  const HelpFacts facts = ScanHelp(first.file());
  // Each pass gets a HelpText of its own, so the second starts from the top whatever the first has
  // read.
  HelpText second(help);
  PlainText plain(facts);
  SecondPass(second.file(), facts, plain, nullptr);
  // Returned as a copy, as plain and the list inside it end with this function.
  return plain.topics();
}

// Only @Contents and @Keys begin topics; the rule, the inner anchor and the @K= alias do not,
// hence two. The file ends without a line end after #Bold#, so the LF expected there is the one
// Foot adds.
TEST(PlainTextTest, EachTopicsTitleAndTextWithoutMarkup) {
  const std::vector<PlainTopic> topics = TopicsOf(
      ".Options CtrlColorChar=\\\r\n"
      "header text is no topic's\r\n"
      "@Contents\r\n"
      "$ #Main# \\1Fhelp\\-\r\n"
      "$^Second title\r\n"
      "\r\n"
      " See ~the keys~@Keys@ and ~~tilde~~ <here> & \x92\xA5\xAC\xA0\r\n"
      "@=\r\n"
      "@??inside\r\n"
      "last\r\n"
      "@Keys\r\n"
      "@K=Keys\r\n"
      "#Bold#");
  // Stops here on a wrong count, as the lines below index both topics.
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].name, "Contents");
  EXPECT_EQ(topics[0].title, "Main help\nSecond title\n");
  std::string rule;
  for (int i = 0; i < 78; ++i) rule += "\xE2\x94\x80";  // "─"
  EXPECT_EQ(topics[0].text,
            " See the keys and ~tilde~ <here> & "
            "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0\n" +
                rule + "\nlast\n");
  EXPECT_EQ(topics[1].name, "Keys");
  EXPECT_EQ(topics[1].title, "");
  EXPECT_EQ(topics[1].text, "Bold\n");
}

}  // namespace

namespace {

TEST(PlainTextTest, EachTopicsAnchorAsItsPageHoldsIt) {
  // 300 letters are too many for an anchor, and the topic is the second in its file, so "topic-2"
  // is expected.
  const std::string longName(300, 'L');
  struct Case {
    std::string help;
    std::string anchor;
  };
  // The literal with \x1A is split before the b, which would otherwise be read as another hex
  // digit of the escape.
  const Case cases[] = {
      {"@Plain\r\n", "Plain"},
      {"@" + kTema866 + "\r\n", kTemaUtf8},
      {"\xEF\xBB\xBF@" + kTemaUtf8 + "\r\n", kTemaUtf8},
      // A name too long for an anchor goes by its number.
      {"@A\r\n@" + longName + "\r\n", "topic-2"},
      // A control byte as its glyph: 1A the arrow.
      {"@a\x1A"
       "b\r\n",
       "a\xE2\x86\x92"
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help);
    const std::vector<PlainTopic> topics = TopicsOf(c.help);
    ASSERT_FALSE(topics.empty());
    // The last topic is the one under test; the case of the long name has another before it.
    EXPECT_EQ(topics.back().anchor, c.anchor);
  }
}

}  // namespace
