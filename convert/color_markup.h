// The colour codes of a line: "\1F" and the colour end, and FAR 3's true
// colours, read from the line markup's view and written as spans.
#ifndef VELLOMAR_CONVERT_COLOR_MARKUP_H_
#define VELLOMAR_CONVERT_COLOR_MARKUP_H_

#include <cstring>

#include "convert/color_codes.h"
#include "convert/line_markup.h"
#include "convert/scan_line.h"
#include "text/text_writer.h"

// What follows a colour marker: a colour end ("-"), a colour code (two
// digits), or a true colour, "(" with a foreground and a background part
// and perhaps two more, ignored, up to ")". Its length is 0 for none; a
// code comes with its span's opening tag.
struct ColorMarkup {
  enum Kind { kNone, kEnd, kCode, kDropped } kind = kNone;
  int length = 0;
  char tag[kColorTagCapacity];
  int tagLength = 0;
};

// A true colour at q, the "(": apart from the codes of two digits, which are
// many, so that reading those stays short.
void ReadTrueColor(const ScanLine& s, int q, ColorMarkup& markup);

// Into markup, which the caller keeps from code to code so that nothing of
// it is copied.
inline void ReadColorMarkup(const ScanLine& s, int q, ColorMarkup& markup) {
  markup.kind = ColorMarkup::kNone;
  markup.length = 0;
  char first = s.At(q);
  if (first == '-') {
    markup.kind = ColorMarkup::kEnd;
    markup.length = 1;
  } else if (ColorDigitValue(first) >= 0 && ColorDigitValue(s.At(q + 1)) >= 0) {
    markup.kind = ColorMarkup::kCode;
    markup.length = 2;
    std::memcpy(markup.tag, "<span class=cXY>", 16);
    markup.tag[13] = first;
    markup.tag[14] = s.At(q + 1);
    markup.tagLength = 16;
  } else if (first == '(') {
    ReadTrueColor(s, q, markup);
  }
}

// A colour code or end: the colour span open so far closes; a code opens
// its own and is the colour in force from here on, an end leaves none.
void WriteColorMarkup(TextWriter& page, LineMarkup& line,
                      const ColorMarkup& color, bool* colorSpan);

#endif  // VELLOMAR_CONVERT_COLOR_MARKUP_H_
