#include "text/letter_case.h"

#include <array>

namespace {

// Code page 866: A-Z, then А-П (80-8F) to а-п (A0-AF), Р-Я (90-9F) to р-я
// (E0-EF), and Ё Є Ї Ў (F0 F2 F4 F6) to the byte after each.
constexpr std::array<unsigned char, 256> kSmallCp866 = [] {
  std::array<unsigned char, 256> small{};
  for (int b = 0; b < 256; ++b) small[b] = static_cast<unsigned char>(b);
  for (int b = 'A'; b <= 'Z'; ++b)
    small[b] = static_cast<unsigned char>(b + 32);
  for (int b = 0x80; b <= 0x8F; ++b)
    small[b] = static_cast<unsigned char>(b + 0x20);
  for (int b = 0x90; b <= 0x9F; ++b)
    small[b] = static_cast<unsigned char>(b + 0x50);
  for (int b : {0xF0, 0xF2, 0xF4, 0xF6})
    small[b] = static_cast<unsigned char>(b + 1);
  return small;
}();

}  // namespace

void AppendLowerCase(std::string_view text, TextEncoding encoding,
                        std::string* out) {
  // A lower-case letter takes as many bytes as its capital: the room is known.
  const size_t at = out->size();
  out->resize(at + text.size());
  char* small = out->data() + at;
  if (encoding == TextEncoding::kCp866) {
    for (size_t i = 0; i < text.size(); ++i) {
      small[i] =
          static_cast<char>(kSmallCp866[static_cast<unsigned char>(text[i])]);
    }
    return;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    small[i] = static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
    // U+0400-U+043F are D0 80-BF: the capitals U+0400-U+040F (D0 80-8F)
    // become U+0450-U+045F (D1 90-9F), U+0410-U+041F (D0 90-9F) become
    // U+0430-U+043F (D0 B0-BF), U+0420-U+042F (D0 A0-AF) become
    // U+0440-U+044F (D1 80-8F).
    if (b != 0xD0 || i + 1 == text.size()) continue;
    const auto next = static_cast<unsigned char>(text[i + 1]);
    if (next < 0x80 || next > 0xAF) continue;
    if (next <= 0x8F) {
      small[i] = '\xD1';
      small[i + 1] = static_cast<char>(next + 0x10);
    } else if (next <= 0x9F) {
      small[i + 1] = static_cast<char>(next + 0x20);
    } else {
      small[i] = '\xD1';
      small[i + 1] = static_cast<char>(next - 0x20);
    }
    ++i;
  }
}
