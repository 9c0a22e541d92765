// One arbitrary line through ConvertLine. The first byte is the colour
// marker (NUL: none known), the rest is the line, cut at 255 like every
// line the passes read.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "convert/line_markup.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/markup_check.h"
#include "fuzz/model.h"
#include "text/byte_stream.h"
#include "text/text_writer.h"
#include "text/text_line.h"

namespace {

// ConvertLine into a page in memory, starting from the centring flag given;
// returns what it wrote and leaves the flag in *centered.
std::string Convert(std::string_view text, char marker, bool* centered,
                    ScanWidth width = BestScanWidth()) {
  static char pageBuffer[kOutputBufferSize];
  static TextWriter page;
  std::string written;
  StringSink sink(&written);
  BindWriting(page, sink, TextLine("page"));
  SetBuffer(page, pageBuffer, kOutputBufferSize);
  static LineMarkup markup;
  SetMarker(markup, marker);
  markup.scanWidth = width;
  markup.centered = *centered;
  WithoutFailure([&] {
    ConvertLine(markup, text, page);
    Close(page);
  });
  *centered = markup.centered;
  return written;
}

// A line in which no rule but the last one can match, and no byte is one
// the page writes otherwise (a control byte as its glyph, NUL not at all):
// its HTML is the line itself.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char marker = static_cast<char>(data[0]);
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (text.size() > static_cast<size_t>(kHelpLineCapacity)) {
    text = text.substr(0, kHelpLineCapacity);
  }

  // the centred flag belongs to the last non-empty line: an empty one leaves
  // it as it was, whichever way it stood.
  if (text.empty()) {
    for (bool before : {false, true}) {
      bool centered = before;
      FUZZ_CHECK(Convert(text, marker, &centered).empty(),
                 "an empty line writes nothing");
      FUZZ_CHECK(centered == before, "an empty line keeps the centred flag");
    }
    return 0;
  }

  bool centered = text[0] != '^';  // the opposite of what the call must set
  const std::string html = Convert(text, marker, &centered);

  FUZZ_CHECK(centered == (text[0] == '^'), text);
  if (IsPlainText(text, marker)) {
    FUZZ_EXPECT_EQUAL(std::string(text), html, text);
  }
  std::string foreign = ForeignMarkup(html, TopicTags::kRefused);
  FUZZ_CHECK(foreign.empty(), foreign);
  // Every span and link the line opens it closes.
  std::string unclosed = UnclosedAtLineEnd(html);
  FUZZ_CHECK(unclosed.empty(), unclosed);
  const std::string_view kCenter = "<span class=\"center1\">";
  bool opensCentered = html.compare(0, kCenter.size(), kCenter) == 0;
  FUZZ_CHECK(opensCentered == (text[0] == '^'), html);
  FUZZ_CHECK(html.find(kCenter, 1) == std::string::npos, html);
  if (opensCentered) {
    FUZZ_CHECK(html.size() >= kCenter.size() + 7 &&
                   html.compare(html.size() - 7, 7, "</span>") == 0,
               html);
  }

  // Every width of the search for rule starts gives the same bytes.
  for (ScanWidth width : {ScanWidth::kPlain, ScanWidth::kSse2}) {
    if (!CanScan(width)) continue;
    bool again = centered;
    FUZZ_EXPECT_EQUAL(html, Convert(text, marker, &again, width), text);
  }

  bool modelCentered = false;
  std::string modelColor;
  FUZZ_EXPECT_EQUAL(model::ConvertLine(text, marker, &modelCentered, &modelColor), html,
                    text);
  return 0;
}
