// The colour marker and the colour digits, as the help text writes them.
#ifndef VELLOMAR_CONVERT_COLOR_CODES_H_
#define VELLOMAR_CONVERT_COLOR_CODES_H_

#include <string_view>

// The value of a colour digit, "a" to "f" counting as "A" to "F"; -1 for
// any other character.
int ColorDigitValue(char c);

// True for a line that contains "CtrlColorChar", in exactly this case.
bool IsOptionLine(std::string_view line);
// The marker an option line names: the character after its first "=", or
// NUL when the line has no "=" or the "=" is its last character.
char MarkerOfOptionLine(std::string_view line);

#endif  // VELLOMAR_CONVERT_COLOR_CODES_H_
