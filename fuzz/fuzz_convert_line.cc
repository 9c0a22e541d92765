// Arbitrary lines through the line parser and the page's renderer, one after
// the other with the state the line markup carries from one line to the next
// (the colour in force, the centred flag). The first byte is the colour marker
// (NUL: none known); the rest are the lines, separated by LF, each without its
// CR bytes and cut at the line limit, like every line the passes read.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "convert/line_markup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/markup_check.h"
#include "fuzz/model.h"
#include "html/html_page.h"
#include "text/byte_stream.h"
#include "text/text_line.h"
#include "text/text_writer.h"

namespace {

// What goes on from line to line: the rules (the marker) and the state.
struct LineMarkup {
  LineRules rules;
  LineState state;
};

// The line parsed and rendered into a page in memory with the markup's
// state as it stands; returns what it wrote.
std::string Convert(LineMarkup& markup, std::string_view text,
                    ScanWidth width = BestScanWidth()) {
  static LineParse parse;
  static char pageBuffer[kOutputBufferSize];
  static TextWriter page;
  std::string written;
  StringSink sink(&written);
  BindWriting(page, sink, TextLine("page"));
  SetBuffer(page, pageBuffer, kOutputBufferSize);
  markup.rules.scanWidth = width;
  WithoutFailure([&] {
    WriteLineHtml(page, ParseLine(markup.rules, markup.state, text, parse),
                  LineHtml());
    Close(page);
  });
  return written;
}

// The opening tag of the colour in force, empty for none.
std::string ColorOf(const LineMarkup& markup) {
  if (!markup.state.colorInForce) return std::string();
  static char pageBuffer[64];
  static TextWriter page;
  std::string written;
  StringSink sink(&written);
  BindWriting(page, sink, TextLine("colour"));
  SetBuffer(page, pageBuffer, sizeof pageBuffer);
  WithoutFailure([&] {
    WriteColorStart(page, markup.state.color);
    Close(page);
  });
  return written;
}

// A line in which no rule but the last one can match, and no byte is one
// the page writes otherwise (a control byte as its glyph, NUL not at all):
// its HTML is the line itself, or with a colour in force the line inside
// that colour's span.
bool IsPlainText(std::string_view line, char marker) {
  if (!line.empty() && line[0] == '^') return false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    unsigned char code = static_cast<unsigned char>(c);
    if ((code < 32 && c != '\t') || code == 127) return false;
    if (c == '~' || c == '#' || c == '<' || c == '>' || c == '"') return false;
    if (marker != '\0' && c == marker) return false;
    if ((c == '@' || c == '\\') && i + 1 < line.size() && line[i + 1] == c) {
      return false;
    }
  }
  return true;
}

// One line with the state the lines before it left; the model follows in
// its own state.
void CheckLine(LineMarkup& markup, std::string_view text, bool* modelCentered,
               std::string* modelColor) {
  const std::string colorBefore(ColorOf(markup));
  FUZZ_EXPECT_EQUAL(*modelColor, colorBefore, text);

  // the centred flag belongs to the last non-empty line: an empty one leaves
  // it as it was, whichever way it stood, and the colour in force too.
  if (text.empty()) {
    for (bool before : {false, true}) {
      markup.state.centered = before;
      FUZZ_CHECK(Convert(markup, text).empty(), "an empty line writes nothing");
      FUZZ_CHECK(markup.state.centered == before,
                 "an empty line keeps the centred flag");
      FUZZ_CHECK(ColorOf(markup) == colorBefore,
                 "an empty line keeps the colour in force");
    }
    return;
  }

  // Every width of the search for rule starts gives the same bytes and
  // leaves the same state, from the same state.
  const LineMarkup before = markup;
  markup.state.centered =
      text[0] != '^';  // the opposite of what the call must set
  const std::string html = Convert(markup, text);
  for (ScanWidth width : {ScanWidth::kPlain, ScanWidth::kSse2}) {
    if (!CanScan(width)) continue;
    LineMarkup again = before;
    FUZZ_EXPECT_EQUAL(html, Convert(again, text, width), text);
    FUZZ_CHECK(ColorOf(again) == ColorOf(markup), text);
  }

  FUZZ_CHECK(markup.state.centered == (text[0] == '^'), text);
  if (IsPlainText(text, markup.rules.marker)) {
    const std::string expected =
        colorBefore.empty() ? std::string(text)
                            : colorBefore + std::string(text) + "</span>";
    FUZZ_EXPECT_EQUAL(expected, html, text);
  }
  std::string foreign = ForeignMarkup(html, TopicTags::kRefused);
  FUZZ_CHECK(foreign.empty(), foreign);
  // Every span and link the line opens it closes; a colour in force opens
  // the line, inside its centring.
  std::string unclosed = UnclosedAtLineEnd(html);
  FUZZ_CHECK(unclosed.empty(), unclosed);
  const std::string_view kCenter = "<span class=\"center1\">";
  bool opensCentered = html.compare(0, kCenter.size(), kCenter) == 0;
  FUZZ_CHECK(opensCentered == (text[0] == '^'), html);
  FUZZ_CHECK(html.find(kCenter, 1) == std::string::npos, html);
  const size_t colorAt = opensCentered ? kCenter.size() : 0;
  FUZZ_CHECK(html.compare(colorAt, colorBefore.size(), colorBefore) == 0, html);

  FUZZ_EXPECT_EQUAL(
      model::ConvertLine(text, markup.rules.marker, modelCentered, modelColor),
      html, text);
  FUZZ_CHECK(*modelCentered == markup.state.centered, text);
  FUZZ_EXPECT_EQUAL(*modelColor, ColorOf(markup), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static LineMarkup markup;
  SetMarker(markup.rules, static_cast<char>(data[0]));
  markup.state.colorInForce = false;
  markup.state.centered = false;
  bool modelCentered = false;
  std::string modelColor;

  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (true) {
    const size_t lf = rest.find('\n');
    // Reading drops every CR.
    std::string text;
    for (char c : rest.substr(0, lf)) {
      if (c != '\r') text += c;
    }
    if (text.size() > static_cast<size_t>(kHelpLineCapacity)) {
      text.resize(static_cast<size_t>(kHelpLineCapacity));
    }
    CheckLine(markup, text, &modelCentered, &modelColor);
    if (lf == std::string_view::npos) break;
    rest.remove_prefix(lf + 1);
  }
  return 0;
}
