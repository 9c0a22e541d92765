/*
 * Turns code page 866 bytes into UTF-8, and finds the byte of a code point by searching the upper
 * half's table.
 */
#include "text/cp866.h"

int Cp866ToUtf8(const char* text, int size, char* out) {
  int n = 0;
  for (int i = 0; i < size; ++i) {
    unsigned c = CodePointOf866(static_cast<unsigned char>(text[i]));
    if (c < 0x80) {
      out[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
      out[n++] = static_cast<char>(0xC0 | (c >> 6));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out[n++] = static_cast<char>(0xE0 | (c >> 12));
      out[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  out[n] = '\0';
  return n;
}

int Cp866ByteOf(unsigned codePoint) {
  if (codePoint < 128) return static_cast<int>(codePoint);
  // U+0421, found at entry 17, gives 128 + 17 = 145, the byte 91.
  for (int i = 0; i < 128; ++i) {
    if (kCp866UpperHalf[i] == codePoint) return 128 + i;
  }
  return -1;
}
