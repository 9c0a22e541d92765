#include "convert/color_scan.h"

#include <cstring>

#include "convert/shared.h"
#include "text/text_file.h"

void ScanColors() {
  TextLine line;
  while (!AtEnd(hlfFile)) {
    ReadLine(hlfFile, line, kTextLineCapacity);
    // The first option line of the whole file wins here, wherever it
    // stands; its marker already counts for the pairs of its own line.
    if (colorMarker == '\0' && IsOptionLine(line)) {
      colorMarker = MarkerOfOptionLine(line);
    }
    if (colorMarker == '\0') continue;
    // The digits are not skipped: in "\\1F" the second marker still counts.
    const char* cells = line.cells;
    for (int p = 1; p <= Length(line) - 2; ++p) {
      // Most lines hold no marker at all: find the next one in one search.
      const void* next = std::memchr(cells + p - 1, colorMarker,
                                     static_cast<size_t>(Length(line) - 2 - p + 1));
      if (next == nullptr) break;
      p = static_cast<int>(static_cast<const char*>(next) - cells) + 1;
      int background = ColorDigitValue(CharAt(line, p + 1));
      int foreground = ColorDigitValue(CharAt(line, p + 2));
      if (background >= 0 && foreground >= 0) {
        colorPairTable.flags[foreground][background] = true;
      }
    }
  }
  Reopen(hlfFile);
}
