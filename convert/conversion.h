// The state of one conversion of a help file into a page, which the colour
// scan, the topic converter and the line markup share. The entry points
// (convert.h) create it; nothing of it is program-wide, so a conversion runs
// as well on files as in memory.
#ifndef VELLOMAR_CONVERT_CONVERSION_H_
#define VELLOMAR_CONVERT_CONVERSION_H_

#include <string_view>

#include "html/page_frame.h"
#include "text/text_file.h"
#include "text/text_line.h"

// Each line of the help file is read into storage of this size; the rest of
// a longer line is skipped by the reading rules.
constexpr int kHelpLineCapacity = 255;

struct Conversion {
  Conversion(TextFile& helpFile, TextFile& pageFile, const TextLine& pageTitle)
      : help(helpFile), page(pageFile), title(pageTitle) {}

  TextFile& help;  // open for reading; read once by each pass
  TextFile& page;  // open for writing
  // The first command-line argument as typed, before any ".hlf" was added.
  TextLine title;
  // Flagged by the colour scan, read by the page head.
  ColorPairTable colorPairs = {};
  // The character that introduces a colour code; NUL while none is known.
  char colorMarker = '\0';
  // Set while the line being converted began with the centring mark.
  bool lineCentered = false;
  // The line last read from the help file.
  int length = 0;
  char line[kHelpLineCapacity];
};

// The next line of the help file into the conversion's line.
void ReadHelpLine(Conversion& conversion);
inline std::string_view CurrentLine(const Conversion& conversion) {
  return std::string_view(conversion.line,
                          static_cast<size_t>(conversion.length));
}

#endif  // VELLOMAR_CONVERT_CONVERSION_H_
