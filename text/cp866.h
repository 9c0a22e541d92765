// Code page 866, as far as the program converts it: file names only.
#ifndef VELLOMAR_TEXT_CP866_H_
#define VELLOMAR_TEXT_CP866_H_

// The Unicode code point of a code page 866 byte; bytes below 128 are ASCII.
unsigned CodePointOf866(unsigned char byte);

// Writes the UTF-8 form of size code page 866 bytes to out, which must hold
// 3 * size + 1 bytes, and ends it with NUL; returns the UTF-8 length.
int Cp866ToUtf8(const char* text, int size, char* out);

#endif  // VELLOMAR_TEXT_CP866_H_
