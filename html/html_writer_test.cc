#include "html/html_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

TEST(WriteEscapedTest, Table) {
  struct Case {
    std::string text;
    std::string written;
  };
  const std::string k300(300, 'x');
  const std::vector<Case> cases = {
      {"", ""},
      {"plain text", "plain text"},
      {"a < b & \"c\"", "a &lt; b & &quot;c&quot;"},
      {"<<>>\"\"", "&lt;&lt;&gt;&gt;&quot;&quot;"},
      // "&" stays, so a reference of the help text stays one.
      {"&amp; &lt;", "&amp; &lt;"},
      // Runs longer than a vector step, with a reference at each end.
      {"<" + k300 + ">", "&lt;" + k300 + "&gt;"},
      // Control bytes stand for their code page 866 glyphs, NUL for
      // nothing, TAB for itself.
      {std::string("\0<\x80\xFF", 4), "&lt;\x80\xFF"},
      {"\x01\t\x1A\x7F\x1F", "&#9786;\t&#8594;&#8962;&#9660;"},
      {"\x18\x19\x1A\x1B", "&#8593;&#8595;&#8594;&#8592;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PageCapture page;
    WriteEscaped(page.file(), c.text);
    EXPECT_EQ(page.Finish(), c.written);
  }
}

// Straight into the page buffer, or the long way round where the buffer is
// nearly full or the page goes to a console: the same bytes.
TEST(WriteEscapedTest, EveryWayGivesTheSameBytes) {
  std::mt19937 random(3);
  const std::string alphabet("<>\"&abc \x01\x1A\t\0", 12);
  for (int round = 0; round < 500; ++round) {
    std::string text(static_cast<size_t>(random() % 300), 'x');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string expected;
    for (char c : text) {
      std::string_view reference = CharacterReference(c);
      if (reference.empty()) {
        reference = kGlyphReferences[static_cast<unsigned char>(c)];
      }
      if (c == '\0') continue;
      expected +=
          reference.empty() ? std::string(1, c) : std::string(reference);
    }
    PageCapture page;
    WriteEscaped(page.file(), text);
    WriteEscapedDensely(page.file(), text);
    EXPECT_EQ(page.Finish(), expected + expected);
    // A buffer of 100 bytes has no room for the worst case.
    std::string written;
    StringSink sink(&written);
    TextWriter small;
    BindWriting(small, sink, Line("small"));
    std::vector<char> buffer(100);
    SetBuffer(small, buffer.data(), 100);
    WriteEscaped(small, text);
    WriteEscapedDensely(small, text);
    Close(small);
    EXPECT_EQ(written, expected + expected);
  }
}

TEST(CharacterReferenceTest, OnlyThreeBytesHaveOne) {
  for (int byte = 0; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    std::string expected = c == '<'   ? "&lt;"
                           : c == '>' ? "&gt;"
                           : c == '"' ? "&quot;"
                                      : "";
    EXPECT_EQ(std::string(CharacterReference(c)), expected) << byte;
    EXPECT_EQ(NeedsEscaping(c), !expected.empty()) << byte;
  }
}

TEST(WriteAnchorTest, EscapesTheNameAsLinkTargetsAre) {
  PageCapture page;
  WriteAnchor(page.file(), "A&B <\"x\"> ");
  EXPECT_EQ(page.Finish(), "<a name=\"A&B &lt;&quot;x&quot;&gt; \">");
}

TEST(TagsTest, EachTagAsThePageHasIt) {
  PageCapture page;
  TextWriter& file = page.file();
  WriteTitleSpanStart(file);
  WriteCenteredSpanStart(file);
  WriteHighlightStart(file);
  WriteColorSpanStart(file, '1', 'f');
  WriteSpanEnd(file);
  WriteLinkStart(file, false);
  WriteLinkText(file);
  WriteLinkEnd(file);
  WriteLinkStart(file, true);
  EXPECT_EQ(page.Finish(),
            "<span class=\"top1\"><span class=\"center1\">"
            "<span class=\"high1\"><span class=c1f></span>"
            "<a class=\"link1\" href=\"#\"></a><a class=\"link1\" href=\"");
}

}  // namespace
