// Program-wide state and constants shared by the two passes, the line
// markup and the page frame.
#ifndef VELLOMAR_CONVERT_SHARED_H_
#define VELLOMAR_CONVERT_SHARED_H_

#include "text/text_file.h"
#include "text/text_line.h"

constexpr const char* kProgramTitle = "Vellomar";
constexpr const char* kVersionText = "Version 1.0 (25.10.02)";

// A colour digit's value is its position here, less one.
constexpr const char* kHexDigits = "0123456789ABCDEF";

// One flag for each pair of a background and a foreground colour digit.
// flags[row][column]: row is the foreground digit's value, column the
// background digit's value.
struct ColorPairTable {
  bool flags[16][16];
};

// The help file and the page. The driver opens and closes both; the passes
// borrow them.
extern TextFile hlfFile;
extern TextFile htmFile;
extern ColorPairTable colorPairTable;
// The character that introduces a colour code; NUL while none is known.
extern char colorMarker;
// The first command-line argument as the driver received it, before any
// ".hlf" was added: the page's title.
extern TextLine pageTitle;

void ClearColorPairs(ColorPairTable& table);
// The value of a colour digit, "a" to "f" counting as "A" to "F"; -1 for
// any other character.
int ColorDigitValue(char c);
// The marker an option line names: the character after its first "=", or
// NUL when the line has no "=" or the "=" is its last character.
char MarkerOfOptionLine(const TextLine& line);
// True for a line that contains "CtrlColorChar", in exactly this case.
bool IsOptionLine(const TextLine& line);

#endif  // VELLOMAR_CONVERT_SHARED_H_
