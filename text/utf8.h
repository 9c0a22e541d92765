// UTF-8, as far as the program reads it: telling a UTF-8 help file from a
// code page 866 one, cutting a line on a character's boundary, and decoding
// the characters of a typed name.
#ifndef VELLOMAR_TEXT_UTF8_H_
#define VELLOMAR_TEXT_UTF8_H_

// The byte order mark, U+FEFF, as UTF-8.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkLength = 3;

// Checks bytes handed over in pieces for well-formed UTF-8: no overlong
// form, no surrogate, nothing above U+10FFFF, no sequence cut short.
struct Utf8Check {
  bool valid = true;       // nothing ill-formed so far
  bool multiByte = false;  // at least one sequence of two or more bytes
  int needed = 0;          // continuation bytes still to come
  unsigned char low = 0x80;   // the range of the next continuation byte
  unsigned char high = 0xBF;
};

void FeedUtf8(Utf8Check& check, const char* bytes, int size);
// The bytes fed so far are well-formed UTF-8 and end on a character's
// boundary.
inline bool IsWellFormed(const Utf8Check& check) {
  return check.valid && check.needed == 0;
}

// The length of bytes[0 .. size) without an incomplete character at its
// end: a lead byte whose continuation bytes are missing goes, with the
// continuation bytes that did come.
int LengthOfWholeCharacters(const char* bytes, int size);

// The character at the start of bytes: its length (1 to 4) and its code
// point, or 0 when the bytes there are not a well-formed character.
int DecodeUtf8(const char* bytes, int size, unsigned* codePoint);

#endif  // VELLOMAR_TEXT_UTF8_H_
