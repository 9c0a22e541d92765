#include "convert/color_scan.h"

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
    for (int p = 1; p <= Length(line) - 2; ++p) {
      if (CharAt(line, p) != colorMarker) continue;
      int background = ColorDigitValue(CharAt(line, p + 1));
      int foreground = ColorDigitValue(CharAt(line, p + 2));
      if (background >= 0 && foreground >= 0) {
        colorPairTable.flags[foreground][background] = true;
      }
    }
  }
  Reopen(hlfFile);
}
