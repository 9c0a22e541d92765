// Code page 866, as far as the program converts it: file names, and text
// for a console and from it.
#ifndef VELLOMAR_TEXT_CP866_H_
#define VELLOMAR_TEXT_CP866_H_

// The Unicode code point of a code page 866 byte; bytes below 128 are ASCII.
unsigned CodePointOf866(unsigned char byte);

// Writes the UTF-8 form of size code page 866 bytes to out, which must hold
// 3 * size + 1 bytes, and ends it with NUL; returns the UTF-8 length.
int Cp866ToUtf8(const char* text, int size, char* out);

// The code page 866 byte of a code point, or -1 when the code page lacks
// the character.
int Cp866ByteOf(unsigned codePoint);

#endif  // VELLOMAR_TEXT_CP866_H_
