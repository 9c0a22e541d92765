// Code page 866, as far as the program converts it: file names, and text
// for a console and from it.
#ifndef VELLOMAR_TEXT_CP866_H_
#define VELLOMAR_TEXT_CP866_H_

// The Unicode code point of a code page 866 byte; bytes below 128 are ASCII.
unsigned CodePointOf866(unsigned char byte);

// The glyph that FAR shows for a control byte of code page 866: 01 the
// smiling face U+263A ... 1A the arrow U+2192 ..., 7F the house U+2302; 0
// for the bytes that have none here: NUL, TAB, LF and CR, and every byte
// that is no control byte.
constexpr unsigned ControlGlyphOf866(unsigned char byte) {
  // Bytes 00 to 1F; TAB, LF and CR stay what they are.
  constexpr unsigned short kControlGlyphs[32] = {
      0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
      0x25D8, 0,      0,      0x2642, 0x2640, 0,      0x266B, 0x263C,
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
  };
  if (byte == 0x7F) return 0x2302;
  return byte < 32 ? kControlGlyphs[byte] : 0;
}

// Writes the UTF-8 form of size code page 866 bytes to out, which must hold
// 3 * size + 1 bytes, and ends it with NUL; returns the UTF-8 length.
int Cp866ToUtf8(const char* text, int size, char* out);

// The code page 866 byte of a code point, or -1 when the code page lacks
// the character.
int Cp866ByteOf(unsigned codePoint);

#endif  // VELLOMAR_TEXT_CP866_H_
