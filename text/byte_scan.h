// Searching a short run of bytes for the first of a few special ones: the
// inner loop of reading a line and of converting one.
#ifndef VELLOMAR_TEXT_BYTE_SCAN_H_
#define VELLOMAR_TEXT_BYTE_SCAN_H_

// The position (from 0) of the first of bytes[0 .. length) that equals one
// of the five, or length when none does. Repeat a byte to search for fewer.
// Reads nothing outside bytes[0 .. length).
int FindFirstOfFive(const char* bytes, int length, char a, char b, char c,
                    char d, char e);

#endif  // VELLOMAR_TEXT_BYTE_SCAN_H_
