#include "convert/color_markup.h"

#include <cstdint>

namespace {

// A part of a true-colour code, [from, to): empty (no colour, -1), "T" and
// hex digits (the low 24 bits, direct), or hex digits v, a console colour:
// with the bit kDefaultColor the console's default (no colour, -1, and
// *isDefault), else the index v & 0xFF. False for a part of any other form.
bool ReadColorPart(const MarkedLine& s, int from, int to, std::int32_t* value,
                   bool* direct, bool* isDefault) {
  constexpr std::uint32_t kDefaultColor = 0x800000;
  *value = -1;
  *direct = false;
  if (from == to) return true;
  *direct = s.cells[from] == 'T';
  if (*direct) ++from;
  if (from == to) return false;
  // Higher digits shift out: neither the 24 bits of a true colour nor the
  // default bit and index of a console colour depend on them.
  std::uint32_t bits = 0;
  for (int q = from; q < to; ++q) {
    const int digit = ColorDigitValue(s.cells[q]);
    if (digit < 0) return false;
    bits = ((bits << 4) | static_cast<std::uint32_t>(digit)) & 0xFFFFFF;
  }
  if (!*direct && (bits & kDefaultColor) != 0) {
    *isDefault = true;
    return true;
  }
  *value = static_cast<std::int32_t>(*direct ? bits : bits & 0xFF);
  return true;
}

}  // namespace

__attribute__((noinline)) void ReadTrueColor(const MarkedLine& s, int q,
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
  RunColor color;
  color.code = false;
  bool isDefault = false;
  if (!ReadColorPart(s, parts[0], parts[1] - 1, &color.trueForeground,
                     &color.foregroundDirect, &isDefault)) {
    return;
  }
  if (count >= 2 &&
      !ReadColorPart(s, parts[1], parts[2] - 1, &color.trueBackground,
                     &color.backgroundDirect, &isDefault)) {
    return;
  }
  markup.length = at + 1 - q;
  if (color.trueForeground < 0 && color.trueBackground < 0) {
    // Nothing named changes nothing; the console's default colours alone
    // are no colour at all: the colour in force ends.
    markup.kind = isDefault ? ColorMarkup::kEnd : ColorMarkup::kDropped;
    return;
  }
  markup.kind = ColorMarkup::kCode;
  markup.color = color;
}

void AddColorMarkup(LineParse& parse, LineState& state,
                    const ColorMarkup& color) {
  if (color.kind == ColorMarkup::kDropped) return;
  state.colorInForce = color.kind == ColorMarkup::kCode;
  if (state.colorInForce) {
    state.color = color.color;
    Run& run = parse.runs.emplace_back();
    run.kind = RunKind::kColor;
    run.color = color.color;
  } else {
    AddMark(parse, RunKind::kColorEnd);
  }
}
