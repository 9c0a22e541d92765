#include "convert/color_codes.h"

int ColorDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsOptionLine(std::string_view line) {
  return line.find("CtrlColorChar") != std::string_view::npos;
}

char MarkerOfOptionLine(std::string_view line) {
  size_t equals = line.find('=');
  // No "=", or "=" as the last character: the line names no marker.
  if (equals == std::string_view::npos || equals + 1 == line.size()) {
    return '\0';
  }
  return line[equals + 1];
}
