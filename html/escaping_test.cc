#include "html/escaping.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

TEST(WriteEscapedTest, Table) {
  struct Case {
    std::string text;
    std::string help;     // help text, control bytes as references
    std::string raw;      // help text, control bytes as they are
    std::string outside;  // text from outside the help file
    std::string address;  // an address from the command line
  };
  const std::string k300(300, 'x');
  const std::vector<Case> cases = {
      {"", "", "", "", ""},
      {"plain text", "plain text", "plain text", "plain text", "plain text"},
      {"a < b & \"c\"", "a &lt; b & &quot;c&quot;", "a &lt; b & &quot;c&quot;",
       "a &lt; b &amp; &quot;c&quot;", "a &lt; b &amp; &quot;c&quot;"},
      // "&" stays in help text, so a reference written there stays one.
      {"&amp; &lt;", "&amp; &lt;", "&amp; &lt;", "&amp;amp; &amp;lt;",
       "&amp;amp; &amp;lt;"},
      // Runs longer than a vector step, with a reference at each end.
      {"<" + k300 + ">", "&lt;" + k300 + "&gt;", "&lt;" + k300 + "&gt;",
       "&lt;" + k300 + "&gt;", "&lt;" + k300 + "&gt;"},
      // Control bytes stand for their code page 866 glyphs, NUL for
      // nothing, TAB for itself.
      {std::string("\0<\x80\xFF", 4), "&lt;\x80\xFF", "&lt;\x80\xFF",
       "&lt;\x80\xFF", "&lt;\x80\xFF"},
      {"\x01\t\x1A\x7F\x1F", "&#9786;\t&#8594;&#8962;&#9660;",
       "\x01\t\x1A\x7F\x1F", "&#9786;\t&#8594;&#8962;&#9660;",
       "&#9786;\t&#8594;&#8962;&#9660;"},
      {"\x18\x19\x1A\x1B", "&#8593;&#8595;&#8594;&#8592;", "\x18\x19\x1A\x1B",
       "&#8593;&#8595;&#8594;&#8592;", "&#8593;&#8595;&#8594;&#8592;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::pair<const Escapes*, std::string> variants[] = {
        {&kHelpEscapes, c.help},
        {&kHelpRawEscapes, c.raw},
        {&kOutsideEscapes, c.outside},
        {&kAddressEscapes, c.address}};
    for (const auto& [escapes, expected] : variants) {
      PageCapture page;
      WriteEscaped(page.file(), c.text, *escapes);
      WriteEscapedDensely(page.file(), c.text, *escapes);
      EXPECT_EQ(page.Finish(), expected + expected);
      std::string appended;
      AppendEscaped(appended, c.text, *escapes);
      EXPECT_EQ(appended, expected);
    }
  }
}

// Straight into the page buffer, or the long way round where the buffer is
// nearly full: the same bytes, and help text without "<", ">" or the double
// quote the same through the search for control bytes.
TEST(WriteEscapedTest, EveryWayGivesTheSameBytes) {
  std::mt19937 random(3);
  const std::string alphabet("<>\"&abc \x01\x1A\t\0", 12);
  for (int round = 0; round < 500; ++round) {
    std::string text(static_cast<size_t>(random() % 300), 'x');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string expected;
    AppendEscaped(expected, text, kHelpEscapes);
    PageCapture page;
    WriteEscaped(page.file(), text, kHelpEscapes);
    WriteEscapedDensely(page.file(), text, kHelpEscapes);
    EXPECT_EQ(page.Finish(), expected + expected);
    // A buffer of 100 bytes has no room for the worst case.
    std::string written;
    StringSink sink(&written);
    TextWriter small;
    BindWriting(small, sink, Line("small"));
    std::vector<char> buffer(100);
    SetBuffer(small, buffer.data(), 100);
    WriteEscaped(small, text, kHelpEscapes);
    WriteEscapedDensely(small, text, kHelpEscapes);
    Close(small);
    EXPECT_EQ(written, expected + expected);
    std::string help = text;
    for (char& c : help) {
      if (c == '<' || c == '>' || c == '"') c = 'y';
    }
    std::string helpExpected;
    AppendEscaped(helpExpected, help, kHelpEscapes);
    PageCapture helpPage;
    WriteHelpText(helpPage.file(), help, kHelpEscapes);
    EXPECT_EQ(helpPage.Finish(), helpExpected);
  }
}

TEST(EscapesTest, OnlyTheseBytesAreWrittenOtherwise) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const bool markup = c == '<' || c == '>' || c == '"';
    const bool control =
        (byte < 32 && byte != 9 && byte != 10 && byte != 13) || byte == 127;
    EXPECT_EQ(IsEscaped(kHelpEscapes, c), markup || control) << byte;
    EXPECT_EQ(IsEscaped(kHelpRawEscapes, c), markup || byte == 0) << byte;
    EXPECT_EQ(IsEscaped(kOutsideEscapes, c),
              markup || control || c == '&' || c == '\n' || c == '\r')
        << byte;
    EXPECT_EQ(IsEscaped(kAddressEscapes, c), markup || control || c == '&')
        << byte;
  }
}

}  // namespace
