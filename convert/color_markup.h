// The colour codes of a line: "\1F" and the colour end, and FAR 3's true
// colours, read from the parser's view of the line.
#ifndef VELLOMAR_CONVERT_COLOR_MARKUP_H_
#define VELLOMAR_CONVERT_COLOR_MARKUP_H_

#include "convert/color_codes.h"
#include "convert/marked_line.h"
#include "convert/runs.h"

// What follows a colour marker: a colour end ("-"), a colour code (two
// digits), or a true colour, "(" with a foreground and a background part
// and perhaps two more, ignored, up to ")"; a true colour of two empty
// parts is dropped, one that names only the console's default colours is
// a colour end. Its length is 0 for none.
struct ColorMarkup {
  enum Kind { kNone, kEnd, kCode, kDropped } kind = kNone;
  int length = 0;
  RunColor color;
};

// A true colour at q, the "(": apart from the codes of two digits, which are
// many, so that reading those stays short.
void ReadTrueColor(const MarkedLine& s, int q, ColorMarkup& markup);

// Into markup, which the caller keeps from code to code.
inline void ReadColorMarkup(const MarkedLine& s, int q, ColorMarkup& markup) {
  markup.kind = ColorMarkup::kNone;
  markup.length = 0;
  char first = s.At(q);
  if (first == '-') {
    markup.kind = ColorMarkup::kEnd;
    markup.length = 1;
  } else if (ColorDigitValue(first) >= 0 && ColorDigitValue(s.At(q + 1)) >= 0) {
    markup.kind = ColorMarkup::kCode;
    markup.length = 2;
    markup.color = RunColor();
    markup.color.background = first;
    markup.color.foreground = s.At(q + 1);
  } else if (first == '(') {
    ReadTrueColor(s, q, markup);
  }
}

// A colour code or end: the colour in force from here on, and its run.
void AddColorMarkup(LineParse& parse, LineState& state,
                    const ColorMarkup& color);

#endif  // VELLOMAR_CONVERT_COLOR_MARKUP_H_
