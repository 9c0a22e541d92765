#include "convert/color_codes.h"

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
