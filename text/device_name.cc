/*
 * Tells whether a name, or the last part of a path, is a Windows device name:
 * PathNamesWindowsDevice cuts off the folders and drive, then IsWindowsDeviceName compares the
 * lower-cased stem.
 */
#include "text/device_name.h"

#include <string>

#include "text/byte_stream.h"
#include "text/letter_case.h"

bool IsWindowsDeviceName(std::string_view name) {
  // The name up to its first dot, without the blanks Windows drops.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string small;
  AppendLowerCase(name, TextEncoding::kCp866, &small);
  if (small == "con" || small == "prn" || small == "aux" || small == "nul") {
    return true;
  }
  return small.size() == 4 &&
         (small.compare(0, 3, "com") == 0 || small.compare(0, 3, "lpt") == 0) &&
         small[3] >= '1' && small[3] <= '9';
}

bool PathNamesWindowsDevice(std::string_view path) {
  // A path that ends in a separator, such as "sub/", leaves an empty name, which matches no
  // device.
  const size_t last = path.find_last_of("/\\:");
  return IsWindowsDeviceName(
      last == std::string_view::npos ? path : path.substr(last + 1));
}
