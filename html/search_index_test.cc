/*
 * Checks the search index from the inside out: string literals, collapsed and cut text, one file's
 * entry, then the whole script. JsString and SearchText wrap the appending functions so that a
 * case can compare a returned string, quotes included. A randomized test also holds the fast
 * copying of runs in AppendJsSearchText against a plain model that works piece by piece.
 */
#include "html/search_index.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "text/byte_stream.h"

namespace {

std::string JsString(const std::string& text) {
  std::string out;
  AppendJsString(out, text);
  return out;
}

std::string SearchText(const std::string& text,
                       size_t limit = kSearchTextLimit) {
  std::string out;
  AppendJsSearchText(out, text, limit);
  return out;
}

TEST(SearchIndexTest, StringsAreSafeInAScriptFileAndInAScriptElement) {
  struct Case {
    std::string text;
    std::string literal;
  };
  // The number of U+FFFD depends on how far a sequence could have been valid. E2 86 is a proper
  // start, so it gives one. After ED only 80 to 9F may follow, so ED A0 80 gives three, one for
  // each byte. The control-byte case passes its length, as it starts with a NUL that would
  // otherwise end the string.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"", "\"\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\Far\\", "\"C:\\\\Far\\\\\""},
      {"'single'", "\"'single'\""},
      // No end of the script element, no comment's start, whatever letter
      // case; ">" and "&" as they are.
      {"</script>", "\"\\u003C/script>\""},
      {"</SCRIPT", "\"\\u003C/SCRIPT\""},
      {"<!-- a && b", "\"\\u003C!-- a && b\""},
      // Line ends to JavaScript and control bytes.
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9"
       "c",
       "\"a\\u2028b\\u2029c\""},
      {"a\nb\rc\td", "\"a\\u000Ab\\u000Dc\\u0009d\""},
      {std::string("\x00\x01\x1F\x7F", 4), "\"\\u0000\\u0001\\u001F\\u007F\""},
      // Cyrillic, and characters of three and four bytes, as they are.
      {"\xD0\x81\xD1\x91 \xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0",
       "\"\xD0\x81\xD1\x91 \xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0\""},
      {"\xE2\x86\x92 \xF0\x9F\x98\x80", "\"\xE2\x86\x92 \xF0\x9F\x98\x80\""},
      // Ill-formed UTF-8 as U+FFFD, each part a browser would replace.
      {"a\xFF"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"\xD0", "\"\xEF\xBF\xBD\""},
      {"\xE2\x86"
       "x",
       "\"\xEF\xBF\xBD"
       "x\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(JsString(c.text), c.literal);
  }
}

TEST(SearchIndexTest, TextToSearchHasItsBlanksCollapsed) {
  const std::string rule = "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80";  // ───
  struct Case {
    std::string text;
    std::string literal;
  };
  // A rule between two line ends still leaves one space, since blanks and box characters only mark
  // that a space is due. It is written with the next kept character, so nothing is left at either
  // end.
  const Case cases[] = {
      {"  one\n\n two\t three  \n", "\"one two three\""},
      {"a\xC2\xA0"
       "b",
       "\"a b\""},
      {"text\n" + rule + "\nmore", "\"text more\""},
      {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 box \xE2\x96\x88", "\"box\""},
      {"\n\n", "\"\""},
      // Escaped as any string.
      {"a \"b\" </script>", "\"a \\\"b\\\" \\u003C/script>\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SearchText(c.text), c.literal);
  }
}

TEST(SearchIndexTest, TextToSearchIsCutAtItsLimitOnACharacter) {
  // "Тема тема": four Cyrillic letters of two bytes each, a blank, four.
  const std::string text =
      "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0 \xD1\x82\xD0\xB5\xD0\xBC\xD0\xB0";
  // The text has 8 + 1 + 8 = 17 bytes. A limit of 16 falls inside the last letter and drops back
  // to 15, and 14 drops back to 13 in the same way. At 10 the cut falls inside the fifth letter,
  // and the space before it goes too, which leaves 8.
  EXPECT_EQ(SearchText(text, 17), "\"" + text + "\"");
  EXPECT_EQ(SearchText(text, 16), "\"" + text.substr(0, 15) + "\"");
  EXPECT_EQ(SearchText(text, 15), "\"" + text.substr(0, 15) + "\"");
  EXPECT_EQ(SearchText(text, 14), "\"" + text.substr(0, 13) + "\"");
  // The blank counts with the letter after it.
  EXPECT_EQ(SearchText(text, 10), "\"" + text.substr(0, 8) + "\"");
  // The first letter alone needs two bytes, so only the quotes remain.
  EXPECT_EQ(SearchText(text, 1), "\"\"");
}

// The runs copied whole give what a character at a time gives: text made
// of pieces, each one character (or one ill-formed byte), against the
// collapsing done piece by piece.
TEST(SearchIndexTest, TextToSearchIsTheSameAsCharacterByCharacter) {
  // blank says whether the piece counts as a separator in text to search.
  struct Piece {
    std::string bytes;
    bool blank;
  };
  // The pieces cover what a run may hold, what ends it and what needs escaping. C2 A0 and C2 A9
  // share a lead byte, but only the first is a blank. FF can neither begin nor continue a
  // sequence, so the pieces decode the same joined in any order as they do alone.
  const Piece pieces[] = {
      {"a", false},
      {"Z", false},
      {"7", false},
      {" ", true},
      {"\t", true},
      {"\n", true},
      {"\xC2\xA0", true},
      {"\xE2\x94\x80", true},
      {"\xE2\x96\x88", true},
      {"\xD0\xB6", false},
      {"\xD0\x81", false},
      {"\xC3\xA9", false},
      {"\xE2\x86\x92", false},
      {"\xF0\x9F\x98\x80", false},
      {"\"", false},
      {"\\", false},
      {"<", false},
      {"\x01", false},
      {"\x7F", false},
      {"\xE2\x80\xA8", false},
      {"\xFF", false},
      {"\xC2\xA9", false},
  };
  // A fixed seed, so that every run tries the same texts and a failure can be repeated.
  std::mt19937 random(27);
  for (int round = 0; round < 3000; ++round) {
    std::vector<const Piece*> chosen(random() % 24);
    for (const Piece*& piece : chosen) {
      piece = &pieces[random() % std::size(pieces)];
    }
    // Limits of 0 to 39 against texts of up to 23 pieces, so some texts are cut and others are
    // kept whole.
    const size_t limit = random() % 40;
    std::string text;
    for (const Piece* piece : chosen) text += piece->bytes;
    std::string expected = "\"";
    size_t kept = 0;
    bool blank = false;
    for (const Piece* piece : chosen) {
      if (piece->blank) {
        // A blank before anything is kept leaves no space. One after it is only remembered, and is
        // lost if no other piece follows.
        blank = kept > 0;
        continue;
      }
      std::string literal;
      AppendJsString(literal, piece->bytes);
      // Counted before escaping: "<" is one byte although its literal takes six. FF counts as
      // three, the length of the U+FFFD that replaces it.
      const size_t length =
          (piece->bytes == "\xFF" ? 3 : piece->bytes.size()) + (blank ? 1 : 0);
      // Ends at the first piece that does not fit, even if a shorter one comes later.
      if (kept + length > limit) break;
      if (blank) expected += ' ';
      blank = false;
      // Without the quotes the piece's own literal has.
      expected += literal.substr(1, literal.size() - 2);
      kept += length;
    }
    expected += '"';
    SCOPED_TRACE(text);
    SCOPED_TRACE(limit);
    // ASSERT rather than EXPECT, so that one fault is not reported for thousands of rounds.
    ASSERT_EQ(SearchText(text, limit), expected);
  }
}

TEST(SearchIndexTest, AnEntryNamesItsFileAndEachTopic) {
  SearchFile file{"Alpha/Alpha%20Eng.htm", "Alpha Eng.hlf", "Alpha \"plugin\"",
                  "English"};
  std::vector<PlainTopic> topics(3);
  // The fields are name, anchor, title and text, in that order.
  topics[0] = {"Contents", "Contents", " Main\n help\n", "Some\ntext\n"};
  // No title: the topic goes by its name.
  topics[1] = {"Keys", "Keys", "", "F1 </script>\n"};
  // A title of blanks alone counts as none, so the 300-letter name is shown in its place while the
  // anchor stays "topic-3".
  topics[2] = {std::string(300, 'L'), "topic-3", " \n", ""};
  EXPECT_EQ(SearchIndexEntry(file, topics),
            "{\"page\":\"Alpha/Alpha%20Eng.htm\",\"file\":\"Alpha Eng.hlf\","
            "\"title\":\"Alpha \\\"plugin\\\"\",\"language\":\"English\","
            "\"topics\":[\n"
            "[\"Contents\",\"Main help\",\"Some text\"],\n"
            "[\"Keys\",\"Keys\",\"F1 \\u003C/script>\"],\n"
            "[\"topic-3\",\"" +
                std::string(300, 'L') + "\",\"\"]]}");
  // With no topics the brackets close at once, with no line break between them.
  EXPECT_EQ(SearchIndexEntry(file, {}).substr(
                SearchIndexEntry(file, {}).find("\"topics\"")),
            "\"topics\":[]}");
}

TEST(SearchIndexTest, TheScriptSetsOneGlobalOfEveryEntry) {
  // No entry, one and two: enough to show that the comma stands only between entries. The entries
  // are not real objects, as the writer passes them on unchanged.
  for (const std::vector<std::string_view>& entries :
       {std::vector<std::string_view>{}, std::vector<std::string_view>{"{1}"},
        std::vector<std::string_view>{"{1}", "{2}"}}) {
    std::string script;
    StringSink sink(&script);
    TextWriter out;
    BindWriting(out, sink, TextLine("index"));
    // Smaller than the script's opening text, so the output has to pass through the buffer in
    // several parts.
    std::vector<char> buffer(64);
    SetBuffer(out, buffer.data(), 64);
    WriteSearchIndex(out, entries);
    // Must come before script is read, or the end of the output could still be in the buffer.
    Close(out);
    // The mark of UTF-8 first; one line of comment.
    ASSERT_EQ(script.rfind("\xEF\xBB\xBF//", 0), 0u);
    const size_t line = script.find('\n');
    // Without a line end, line + 1 would wrap round to 0 and the comparison would start at the
    // comment.
    ASSERT_NE(line, std::string::npos);
    std::string expected = "window.vellomarSearch={\"files\":[";
    for (size_t i = 0; i < entries.size(); ++i) {
      expected += i > 0 ? ",\n" : "\n";
      expected += entries[i];
    }
    expected += "\n]};\n";
    // The first line names the program and its version, so it is left out and a new version does
    // not break the test.
    EXPECT_EQ(script.substr(line + 1), expected);
  }
}

}  // namespace
