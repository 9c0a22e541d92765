#include "html/html_writer.h"

#include <array>

#include "text/byte_scan.h"

namespace {

// The reference for each byte; empty for the bytes that stand for
// themselves.
constexpr std::array<std::string_view, 256> kReferences = [] {
  std::array<std::string_view, 256> references{};
  references['<'] = "&lt;";
  references['>'] = "&gt;";
  references['"'] = "&quot;";
  return references;
}();

}  // namespace

std::string_view CharacterReference(char c) {
  return kReferences[static_cast<unsigned char>(c)];
}

void WriteEscaped(TextFile& page, std::string_view text) {
  const char* bytes = text.data();
  int left = static_cast<int>(text.size());
  while (left > 0) {
    int run = FindFirstOfFive(bytes, left, '<', '>', '"', '<', '<');
    Write(page, std::string_view(bytes, static_cast<size_t>(run)));
    if (run == left) return;
    Write(page, CharacterReference(bytes[run]));
    bytes += run + 1;
    left -= run + 1;
  }
}

void WriteAnchor(TextFile& page, std::string_view name) {
  Write(page, "<a name=\"");
  WriteEscaped(page, name);
  Write(page, "\">");
}

void WriteTitleSpanStart(TextFile& page) {
  Write(page, "<span class=\"top1\">");
}

void WriteCenteredSpanStart(TextFile& page) {
  Write(page, "<span class=\"center1\">");
}

void WriteHighlightStart(TextFile& page) {
  Write(page, "<span class=\"high1\">");
}

void WriteColorSpanStart(TextFile& page, char background, char foreground) {
  Write(page, "<span class=c");
  Write(page, background);
  Write(page, foreground);
  Write(page, '>');
}

void WriteSpanEnd(TextFile& page) { Write(page, "</span>"); }

void WriteLinkStart(TextFile& page, bool outsideAddress) {
  Write(page, "<a class=\"link1\" href=\"");
  if (!outsideAddress) Write(page, '#');
}

void WriteLinkText(TextFile& page) { Write(page, "\">"); }

void WriteLinkEnd(TextFile& page) { Write(page, "</a>"); }
