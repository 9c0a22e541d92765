#include "html/html_writer.h"

#include <array>
#include <cstring>

#include "text/byte_scan.h"

namespace {

constexpr char kHexDigitChars[] = "0123456789ABCDEF";

// The longest reference.
constexpr int kLongestReference = 7;

// Each byte as it is written, padded to eight bytes, so that a byte takes
// one copy of eight and a step of its length, with no branch.
struct Expansion {
  char bytes[8];
  int length;
};
// For a page whose control bytes the sink shows as glyphs (raw), and for
// any other.
std::array<Expansion, 256> MakeExpansions(bool raw) {
  std::array<Expansion, 256> expansions{};
  for (int b = 0; b < 256; ++b) {
    std::string_view reference = b == '<'   ? "&lt;"
                                 : b == '>' ? "&gt;"
                                 : b == '"' ? "&quot;"
                                 : raw      ? std::string_view()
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
}
const std::array<Expansion, 256> kExpansions = MakeExpansions(false);
const std::array<Expansion, 256> kRawExpansions = MakeExpansions(true);

const std::array<Expansion, 256>& ExpansionsFor(const TextWriter& page) {
  return page.controlsAsGlyphs ? kRawExpansions : kExpansions;
}

}  // namespace

void WriteHelpText(TextWriter& page, std::string_view text) {
  const char* bytes = text.data();
  int left = static_cast<int>(text.size());
  while (left > 0) {
    const int run = FindControlByte(bytes, left, BestScanWidth());
    Write(page, std::string_view(bytes, static_cast<size_t>(run)));
    if (run == left) return;
    const char c = bytes[run];
    if (c == '\t' || (page.controlsAsGlyphs && c != '\0')) {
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
  const std::array<Expansion, 256>& expansions = ExpansionsFor(page);
  size_t run = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const Expansion& e = expansions[static_cast<unsigned char>(text[i])];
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
  const std::array<Expansion, 256>& expansions = ExpansionsFor(page);
  if (char* out = RoomFor(page, size * kLongestReference + 8)) {
    for (char c : text) {
      const Expansion& e = expansions[static_cast<unsigned char>(c)];
      std::memcpy(out, e.bytes, 8);
      out += e.length;
    }
    Commit(page, out);
    return;
  }
  for (char c : text) {
    const Expansion& e = expansions[static_cast<unsigned char>(c)];
    const std::string_view reference(e.bytes, static_cast<size_t>(e.length));
    if (e.length != 1 || e.bytes[0] != c) {
      Write(page, reference);
    } else if (c != '\0') {
      Write(page, c);
    }
  }
}

void WriteUtf8Text(TextWriter& page, std::string_view text, bool viaCp866) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '&') {
      Write(page, "&amp;");
    } else if (NeedsEscaping(text[i])) {
      Write(page, CharacterReference(text[i]));
    } else if (b < 0x80 || !viaCp866) {
      Write(page, text[i]);
    } else {
      // A whole sequence as one reference; a stray byte as itself.
      const int size = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      unsigned code = size == 1 ? b : b & (0x3F >> (size - 1));
      int k = 1;
      for (; k < size && i + k < text.size() &&
             (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
           ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
      if (size == 1 || k < size) {
        Write(page, "&#65533;");  // no character: the replacement one
        continue;
      }
      char reference[16];
      int length = 0;
      char digits[10];
      int count = 0;
      for (; code > 0; code /= 10)
        digits[count++] = static_cast<char>('0' + code % 10);
      reference[length++] = '&';
      reference[length++] = '#';
      while (count > 0) reference[length++] = digits[--count];
      reference[length++] = ';';
      Write(page, std::string_view(reference, static_cast<size_t>(length)));
      i += static_cast<size_t>(size - 1);
    }
  }
}

void WriteUtf8Address(TextWriter& page, std::string_view address,
                      bool viaCp866) {
  if (!viaCp866) {
    Write(page, address);
    return;
  }
  for (char c : address) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      Write(page, c);
      continue;
    }
    const char escaped[3] = {'%', kHexDigitChars[b >> 4],
                             kHexDigitChars[b & 0xF]};
    Write(page, std::string_view(escaped, 3));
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
