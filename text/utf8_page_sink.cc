#include "text/utf8_page_sink.h"

#include <array>

#include "text/cp866.h"

namespace {

// Each byte as UTF-8: up to three bytes and their count.
struct Utf8Bytes {
  char bytes[4];
  int length;
};

constexpr Utf8Bytes Encode(unsigned c) {
  Utf8Bytes out{};
  if (c < 0x80) {
    out.bytes[0] = static_cast<char>(c);
    out.length = 1;
  } else if (c < 0x800) {
    out.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    out.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    out.length = 2;
  } else {
    out.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    out.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    out.length = 3;
  }
  return out;
}

constexpr std::array<Utf8Bytes, 256> MakeTable(bool fromCp866) {
  std::array<Utf8Bytes, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const unsigned glyph = ControlGlyphOf866(byte);
    if (glyph != 0) {
      table[byte] = Encode(glyph);
    } else if (fromCp866) {
      table[byte] = Encode(CodePointOf866(byte));
    } else {
      table[byte] = Utf8Bytes{{static_cast<char>(b)}, 1};
    }
  }
  return table;
}

// Made by the compiler: nothing runs for them at the process's start.
constexpr std::array<Utf8Bytes, 256> kFromCp866 = MakeTable(true);
constexpr std::array<Utf8Bytes, 256> kFromUtf8 = MakeTable(false);

}  // namespace

int Utf8PageSink::Write(const char* bytes, int size) {
  const std::array<Utf8Bytes, 256>& table = fromCp866_ ? kFromCp866 : kFromUtf8;
  // Pieces that fit the room of a text of their own, converted in place.
  char piece[3 * 1024];
  int length = 0;
  for (int i = 0; i < size; ++i) {
    const Utf8Bytes& utf8 = table[static_cast<unsigned char>(bytes[i])];
    for (int k = 0; k < utf8.length; ++k) piece[length++] = utf8.bytes[k];
    // Keeps room for the longest entry: at 3069 bytes three are still free, at 3070 the piece goes
    // out.
    if (length > static_cast<int>(sizeof piece) - 3) {
      ::Write(page_, std::string_view(piece, static_cast<size_t>(length)));
      length = 0;
    }
  }
  ::Write(page_, std::string_view(piece, static_cast<size_t>(length)));
  // A failure of the page's writer ends the run before this line, so there is no code to pass on.
  return 0;
}
