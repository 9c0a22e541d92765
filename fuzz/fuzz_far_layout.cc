// The conversion in FAR's layout of an arbitrary help file, in memory.
//
// Input: the first byte chooses the canvas (0: the browser wraps, on the
// default canvas; else fixed rows of 20 to 119 columns), the rest is the
// help file. Checked: the conversion ends without failure; every internal
// link of the page leads to an anchor of it; and every row the paragraph
// stage cuts fits its canvas, or has no blank to cut at before the edge
// (FAR's rule, kept whole).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "convert/convert.h"
#include "convert/first_pass.h"
#include "fuzz/fuzz_support.h"
#include "html/html_page.h"
#include "text/text_line.h"

namespace {

// Checks each row against the canvas.
class RowCheck final : public PageRenderer {
 public:
  RowCheck(int width, bool utf8, std::string_view help)
      : width_(width), utf8_(utf8), help_(help) {}
  void Head() override {}
  void AliasAnchor(std::string_view, int) override {}
  void TopicStart(std::string_view, int) override {}
  void TitleLine(const ParsedLine&, bool) override {}
  void TitleEnd(std::string_view, const std::vector<LanguageLink>&,
                bool) override {}
  void BodyLine(const ParsedLine&) override {}
  void Rule(std::string_view) override {}
  void InnerAnchor(std::string_view, int, std::string_view) override {}
  void LineEnd() override {}
  void Foot() override {}
  void EmptyRow() override {}
  void Row(const ParsedLine& row, const RowShape& shape) override {
    if (shape.preformatted) return;
    // The row's columns, and those before its first blank outside links.
    int columns = 0;
    int firstCut = -1;
    enum { kText, kTarget, kLinkText } where = kText;
    for (const Run& run : row) {
      switch (run.kind) {
        case RunKind::kLinkStart: where = kTarget; continue;
        case RunKind::kLinkText: where = kLinkText; continue;
        case RunKind::kLinkEnd: where = kText; continue;
        case RunKind::kPlain:
        case RunKind::kEscaped:
        case RunKind::kClippedReference: break;
        default: continue;
      }
      if (where == kTarget) continue;
      for (char c : run.text) {
        if (utf8_ && (static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        if (c == ' ' && where == kText && firstCut < 0) firstCut = columns;
        ++columns;
      }
    }
    const int limit = width_ - (shape.first ? 0 : shape.hanging);
    FUZZ_CHECK(columns < limit || firstCut < 0 || firstCut >= limit,
               "a row wider than its canvas that had a blank to cut at: " +
                   std::to_string(columns) + " columns, limit " +
                   std::to_string(limit) + "\n" + std::string(help_));
  }

 private:
  int width_;
  bool utf8_;
  std::string_view help_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int width = data[0] == 0 ? 0 : 20 + data[0] % 100;
  const std::string help(reinterpret_cast<const char*>(data + 1), size - 1);
  ConvertOptions options;
  options.layout = PageLayout::kFar;
  options.width = width;
  std::string page;
  WithoutFailure([&] {
    page = ConvertHelpText(help, TextLine("Fuzz.hlf"), nullptr, options);
  });
  // A file of no topic takes a link's target as it stands: only a page
  // with a topic has anchors to reach.
  const bool topics = page.find("class=\"top1\"") != std::string::npos;
  const std::set<std::string> names = AttributeValues(page, "name");
  for (const std::string& href : AttributeValues(page, "href")) {
    FUZZ_CHECK(!topics || href.empty() || href[0] != '#' ||
                   names.count(href.substr(1)) > 0,
               "a link to no anchor of the page: " + href + "\n" + help);
  }

  WithoutFailure([&] {
    const HelpFacts facts = ScanHelpText(help);
    // The reader holds its buffer inline: on the heap.
    auto again = std::make_unique<LineReader>();
    MemorySource second(help);
    BindReading(*again, second, TextLine("help"));
    RowCheck check(width > 0 ? width : kFarCanvasWidth,
                   facts.encoding == TextEncoding::kUtf8, help);
    SecondPass(*again, facts, check, nullptr, options);
  });
  return 0;
}
