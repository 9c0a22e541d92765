/*
 * Defines the state both passes share, and reads colour markers and digit values from single lines
 * and characters.
 */
#include "convert/shared.h"

TextFile hlfFile;
TextFile htmFile;
ColorPairTable colorPairTable;
char colorMarker = '\0';
TextLine pageTitle;

void ClearColorPairs(ColorPairTable& table) {
  for (auto& row : table.flags) {
    for (bool& flag : row) flag = false;
  }
}

int ColorDigitValue(char c) {
  char upper = UpperLatin(c);
  if (upper >= '0' && upper <= '9') return upper - '0';
  // For 'b', upper is 'B', giving 1 + 10 = 11.
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

char MarkerOfOptionLine(const TextLine& line) {
  // Positions count from 1: in "CtrlColorChar=#" equals is 14 and the marker is character 15.
  int equals = Find("=", line);
  // No "=", or "=" as the last character: the line names no marker.
  if (equals == 0 || equals == Length(line)) return '\0';
  return CharAt(line, equals + 1);
}

bool IsOptionLine(const TextLine& line) {
  static const TextLine kOptionName("CtrlColorChar");
  return Find(kOptionName, line) != 0;
}
