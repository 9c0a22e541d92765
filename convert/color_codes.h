// The colour marker and the colour digits, as the help text writes them.
#ifndef VELLOMAR_CONVERT_COLOR_CODES_H_
#define VELLOMAR_CONVERT_COLOR_CODES_H_

#include <array>
#include <string_view>

// The colour digits, in the order of their values.
constexpr const char* kHexDigits = "0123456789ABCDEF";
constexpr int kColorCount = 16;

// One flag for each pair of a background and a foreground colour digit
// that the help text uses. flags[row][column]: the row is the foreground
// digit's value, the column the background digit's value.
struct ColorPairTable {
  bool flags[kColorCount][kColorCount];
};

// The value of each byte as a colour digit, "a" to "f" counting as "A" to
// "F"; -1 for any other byte.
inline constexpr std::array<signed char, 256> kColorDigitValues = [] {
  std::array<signed char, 256> values{};
  for (int b = 0; b < 256; ++b) {
    values[static_cast<size_t>(b)] =
        b >= '0' && b <= '9'   ? static_cast<signed char>(b - '0')
        : b >= 'A' && b <= 'F' ? static_cast<signed char>(b - 'A' + 10)
        : b >= 'a' && b <= 'f' ? static_cast<signed char>(b - 'a' + 10)
                               : static_cast<signed char>(-1);
  }
  return values;
}();

// The value of a colour digit, "a" to "f" counting as "A" to "F"; -1 for
// any other character. Asked at every colour code, twice in each pass.
inline int ColorDigitValue(char c) {
  return kColorDigitValues[static_cast<unsigned char>(c)];
}

// True for a line that contains "CtrlColorChar", in exactly this case.
bool IsOptionLine(std::string_view line);
// The marker an option line names: the character after its first "=", or
// NUL when the line has no "=" or the "=" is its last character.
char MarkerOfOptionLine(std::string_view line);

#endif  // VELLOMAR_CONVERT_COLOR_CODES_H_
