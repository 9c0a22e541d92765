#include "html/html_writer.h"

#include <array>
#include <cstring>

#include "text/byte_scan.h"

namespace {

// The longest reference.
constexpr int kLongestReference = 7;

// Each byte as it is written, padded to eight bytes, so that a byte takes
// one copy of eight and a step of its length, with no branch.
struct Expansion {
  char bytes[8];
  int length;
};
const std::array<Expansion, 256> kExpansions = [] {
  std::array<Expansion, 256> expansions{};
  for (int b = 0; b < 256; ++b) {
    std::string_view reference = b == '<'   ? "&lt;"
                                 : b == '>' ? "&gt;"
                                 : b == '"' ? "&quot;"
                                            : kGlyphReferences[b];
    Expansion& e = expansions[static_cast<size_t>(b)];
    if (b == 0) {
      e.length = 0;  // NUL is dropped
    } else if (reference.empty()) {
      e.bytes[0] = static_cast<char>(b);
      e.length = 1;
    } else {
      for (size_t i = 0; i < reference.size(); ++i) e.bytes[i] = reference[i];
      e.length = static_cast<int>(reference.size());
    }
  }
  return expansions;
}();

}  // namespace

void WriteHelpText(TextWriter& page, std::string_view text) {
  const char* bytes = text.data();
  int left = static_cast<int>(text.size());
  while (left > 0) {
    const int run = FindControlByte(bytes, left, BestScanWidth());
    Write(page, std::string_view(bytes, static_cast<size_t>(run)));
    if (run == left) return;
    const char c = bytes[run];
    if (c == '\t') {
      Write(page, c);
    } else {
      Write(page, kGlyphReferences[static_cast<unsigned char>(c)]);
    }
    bytes += run + 1;
    left -= run + 1;
  }
}

void WriteEscaped(TextWriter& page, std::string_view text) {
  // Names and short texts: a run of bytes that stand for themselves goes in
  // one piece, each other byte through the table.
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Expansion& e = kExpansions[static_cast<unsigned char>(text[i])];
    if (e.length == 1 && e.bytes[0] == text[i]) continue;
    Write(page, text.substr(run, i - run));
    Write(page, std::string_view(e.bytes, static_cast<size_t>(e.length)));
    run = i + 1;
  }
  Write(page, text.substr(run));
}

void WriteEscapedDensely(TextWriter& page, std::string_view text) {
  // Room for the worst case, every byte a reference, and eight bytes over
  // for the last copy: then the text goes straight into the buffer.
  const int size = static_cast<int>(text.size());
  if (char* out = RoomFor(page, size * kLongestReference + 8)) {
    for (char c : text) {
      const Expansion& e = kExpansions[static_cast<unsigned char>(c)];
      std::memcpy(out, e.bytes, 8);
      out += e.length;
    }
    Commit(page, out);
    return;
  }
  for (char c : text) {
    std::string_view reference = CharacterReference(c);
    if (reference.empty()) reference = kGlyphReferences[static_cast<unsigned char>(c)];
    if (!reference.empty()) {
      Write(page, reference);
    } else if (c != '\0') {
      Write(page, c);
    }
  }
}

void WriteAnchor(TextWriter& page, std::string_view name) {
  Write(page, "<a name=\"");
  WriteEscaped(page, name);
  Write(page, "\">");
}

void WriteInnerAnchor(TextWriter& page, std::string_view topic,
                      std::string_view name) {
  Write(page, "<a name=\"");
  WriteEscaped(page, topic);
  Write(page, "??");
  WriteEscaped(page, name);
  Write(page, "\"></a>");
}

