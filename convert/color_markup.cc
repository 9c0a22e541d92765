#include "convert/color_markup.h"

#include "html/page_frame.h"

namespace {

// The hex digits' values, either case; -1 for any other byte.
int HexValue(char c) {
  return ColorDigitValue(c);
}

// A part of a true-colour code, [from, to): empty (no colour), "T" and hex
// digits (the low 24 bits, as RRGGBB), or hex digits (the palette's colour
// of the last digit's value). Writes the colour's "#RRGGBB" into colour;
// false for a part of any other form.
bool ReadColorPart(const ScanLine& s, int from, int to, char* colour,
                   bool* given) {
  *given = from < to;
  if (from == to) return true;
  const bool direct = s.cells[from] == 'T';
  if (direct) ++from;
  if (from == to) return false;
  std::uint32_t value = 0;
  for (int q = from; q < to; ++q) {
    const int digit = HexValue(s.cells[q]);
    if (digit < 0) return false;
    value = ((value << 4) | static_cast<std::uint32_t>(digit)) & 0xFFFFFF;
  }
  if (!direct) {
    std::memcpy(colour, kColorPalette[value & 0xF], 7);
    return true;
  }
  colour[0] = '#';
  for (int k = 0; k < 6; ++k) {
    colour[1 + k] = kHexDigits[(value >> (20 - 4 * k)) & 0xF];
  }
  return true;
}

// What follows a colour marker that stands just before q: a colour end
// ("-"), a colour code (two digits), or a true colour, "(" with a
// foreground and a background part and perhaps two more, ignored, up to
// ")". Its length is 0 for none; a code comes with its span's opening tag.

}  // namespace

__attribute__((noinline)) void ReadTrueColor(const ScanLine& s, int q,
                                             ColorMarkup& markup) {
  int parts[5];  // where each part begins; the end of the last after it
  int count = 0;
  int at = q + 1;
  parts[count++] = at;
  for (; at < s.n && s.cells[at] != ')'; ++at) {
    if (s.cells[at] != ':') continue;
    if (count == 4) return;  // a fifth part
    parts[count++] = at + 1;
  }
  if (at >= s.n) return;  // no ")" on the line
  parts[count] = at + 1;
  char foreground[7];
  char background[7];
  bool hasForeground = false;
  bool hasBackground = false;
  if (!ReadColorPart(s, parts[0], parts[1] - 1, foreground, &hasForeground)) {
    return;
  }
  if (count >= 2 &&
      !ReadColorPart(s, parts[1], parts[2] - 1, background, &hasBackground)) {
    return;
  }
  markup.length = at + 1 - q;
  if (!hasForeground && !hasBackground) {
    markup.kind = ColorMarkup::kDropped;
    return;
  }
  markup.kind = ColorMarkup::kCode;
  char* out = markup.tag;
  auto add = [&out](std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  };
  add("<span style=\"");
  if (hasForeground) {
    add("color:");
    add(std::string_view(foreground, 7));
  }
  if (hasBackground) {
    if (hasForeground) add(";");
    add("background-color:");
    add(std::string_view(background, 7));
  }
  add("\">");
  markup.tagLength = static_cast<int>(out - markup.tag);
}

void WriteColorMarkup(TextWriter& page, LineMarkup& line,
                      const ColorMarkup& color, bool* colorSpan) {
  if (color.kind == ColorMarkup::kDropped) return;
  if (*colorSpan) WriteSpanEnd(page);
  *colorSpan = color.kind == ColorMarkup::kCode;
  line.colorLength = color.kind == ColorMarkup::kCode ? color.tagLength : 0;
  if (*colorSpan) {
    std::memcpy(line.color, color.tag, static_cast<size_t>(color.tagLength));
    Write(page,
          std::string_view(color.tag, static_cast<size_t>(color.tagLength)));
  }
}
