#include "html/html_writer.h"

#include <array>
#include <cstring>

#include "text/byte_scan.h"

namespace {

// The longest reference, and how many bytes after a character to escape are
// escaped one by one before the next search.
constexpr int kLongestReference = 6;
constexpr int kDenseStretch = 32;

// Each byte as it is written, padded to eight bytes, so that a byte takes
// one copy of eight and a step of its length, with no branch.
struct Expansion {
  char bytes[8];
  int length;
};
constexpr std::array<Expansion, 256> kExpansions = [] {
  std::array<Expansion, 256> expansions{};
  for (int b = 0; b < 256; ++b) {
    std::string_view reference = b == '<'   ? "&lt;"
                                 : b == '>' ? "&gt;"
                                 : b == '"' ? "&quot;"
                                            : "";
    Expansion& e = expansions[static_cast<size_t>(b)];
    if (reference.empty()) {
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

void WriteEscaped(TextWriter& page, std::string_view text) {
  const char* bytes = text.data();
  int left = static_cast<int>(text.size());
  while (left > 0) {
    int run = FindFirstOfFive(bytes, left, '<', '>', '"', '<', '<');
    Write(page, std::string_view(bytes, static_cast<size_t>(run)));
    if (run == left) return;
    // Text that needs escaping at all tends to need it often.
    const int dense = left - run < kDenseStretch ? left - run : kDenseStretch;
    WriteEscapedDensely(page, std::string_view(bytes + run,
                                               static_cast<size_t>(dense)));
    bytes += run + dense;
    left -= run + dense;
  }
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
    if (reference.empty()) {
      Write(page, c);
    } else {
      Write(page, reference);
    }
  }
}

void WriteAnchor(TextWriter& page, std::string_view name) {
  Write(page, "<a name=\"");
  WriteEscaped(page, name);
  Write(page, "\">");
}

