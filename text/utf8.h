// UTF-8, as far as the program reads it: telling a UTF-8 help file from a
// code page 866 one, cutting a line on a character's boundary, and decoding
// the characters of a typed name or of text for a console.
#ifndef VELLOMAR_TEXT_UTF8_H_
#define VELLOMAR_TEXT_UTF8_H_

// The byte order mark, U+FEFF, as UTF-8.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr int kByteOrderMarkLength = 3;

// Checks bytes handed over in pieces for well-formed UTF-8: no overlong
// form, no surrogate, nothing above U+10FFFF, no sequence cut short.
struct Utf8Check {
  bool valid = true;         // nothing ill-formed so far
  bool multiByte = false;    // at least one sequence of two or more bytes
  int needed = 0;            // continuation bytes still to come
  unsigned char low = 0x80;  // the range of the next continuation byte
  unsigned char high = 0xBF;
};

void FeedUtf8(Utf8Check& check, const char* bytes, int size);
// The same without the sixteen-byte steps, which the tests compare it with.
void FeedUtf8Plainly(Utf8Check& check, const char* bytes, int size);
// The bytes fed so far are well-formed UTF-8 and end on a character's
// boundary.
inline bool IsWellFormed(const Utf8Check& check) {
  return check.valid && check.needed == 0;
}

// The length of bytes[0 .. size) without an incomplete character at its
// end: a lead byte whose continuation bytes are missing goes, with the
// continuation bytes that did come.
int LengthOfWholeCharacters(const char* bytes, int size);

// The character that stands for an ill-formed part of UTF-8.
constexpr unsigned kReplacementCharacter = 0xFFFD;

// Decodes UTF-8 handed over a byte at a time, so a character cut between
// two reads or two writes is completed by the next.
struct Utf8Decoder {
  int needed = 0;            // continuation bytes still to come
  unsigned value = 0;        // the bits of the character so far
  unsigned char low = 0x80;  // the range of the next continuation byte
  unsigned char high = 0xBF;
};

// Feeds one byte; writes the characters it completes to out and returns
// how many (0, 1 or 2). A sequence that the byte breaks off gives one
// kReplacementCharacter and the byte starts anew; a byte that cannot start
// a character gives one too. So n bytes give at most n + 1 characters.
int FeedUtf8Byte(Utf8Decoder& decoder, unsigned char byte, unsigned out[2]);
// At the end of the text: a character still incomplete gives one
// kReplacementCharacter in *out; returns 0 or 1. The decoder starts afresh.
int FinishUtf8(Utf8Decoder& decoder, unsigned* out);

#endif  // VELLOMAR_TEXT_UTF8_H_
