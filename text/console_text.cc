/*
 * Converts text between code page 866, UTF-8 and UTF-16, one character at a time. The functions
 * that take pieces keep an unfinished character in state the caller owns, a decoder or *high, so
 * the same state must go with each piece in order and then to the matching Finish function, which
 * writes one replacement for whatever still waits. ConvertsExactlyToCp866 takes a whole text
 * instead, and refuses it rather than replace anything.
 */
#include "text/console_text.h"

#include "text/cp866.h"

namespace {

constexpr unsigned kFirstSupplementary = 0x10000;
constexpr char16_t kHighSurrogateFirst = 0xD800;
constexpr char16_t kLowSurrogateFirst = 0xDC00;
constexpr char16_t kLowSurrogateLast = 0xDFFF;

int PutUtf16(unsigned codePoint, char16_t* out) {
  if (codePoint < kFirstSupplementary) {
    out[0] = static_cast<char16_t>(codePoint);
    return 1;
  }
  // U+1F600 leaves F600 here: its upper ten bits, 3D, give D83D, and its lower ten, 200, give
  // DE00.
  unsigned above = codePoint - kFirstSupplementary;
  out[0] = static_cast<char16_t>(kHighSurrogateFirst + (above >> 10));
  out[1] = static_cast<char16_t>(kLowSurrogateFirst + (above & 0x3FF));
  return 2;
}

char Cp866OrMissing(unsigned codePoint) {
  int byte = Cp866ByteOf(codePoint);
  return byte < 0 ? kMissingCharacter : static_cast<char>(byte);
}

bool IsHighSurrogate(char16_t unit) {
  return unit >= kHighSurrogateFirst && unit < kLowSurrogateFirst;
}

bool IsLowSurrogate(char16_t unit) {
  return unit >= kLowSurrogateFirst && unit <= kLowSurrogateLast;
}

}  // namespace

int Cp866ToUtf16(const char* text, int size, char16_t* out) {
  for (int i = 0; i < size; ++i) {
    out[i] = static_cast<char16_t>(
        CodePointOf866(static_cast<unsigned char>(text[i])));
  }
  return size;
}

int Utf8ToUtf16(Utf8Decoder& decoder, const char* bytes, int size,
                char16_t* out) {
  int n = 0;
  unsigned characters[2];
  for (int i = 0; i < size; ++i) {
    // One byte can yield two characters: an a after a lone D0 first ends the broken character as
    // U+FFFD, then stands for itself.
    int got =
        FeedUtf8Byte(decoder, static_cast<unsigned char>(bytes[i]), characters);
    for (int k = 0; k < got; ++k) n += PutUtf16(characters[k], out + n);
  }
  return n;
}

int FinishUtf8ToUtf16(Utf8Decoder& decoder, char16_t* out) {
  unsigned character;
  if (FinishUtf8(decoder, &character) == 0) return 0;
  return PutUtf16(character, out);
}

int Utf8ToCp866(Utf8Decoder& decoder, const char* bytes, int size, char* out) {
  int n = 0;
  unsigned characters[2];
  for (int i = 0; i < size; ++i) {
    int got =
        FeedUtf8Byte(decoder, static_cast<unsigned char>(bytes[i]), characters);
    for (int k = 0; k < got; ++k) out[n++] = Cp866OrMissing(characters[k]);
  }
  return n;
}

int FinishUtf8ToCp866(Utf8Decoder& decoder, char* out) {
  unsigned character;
  if (FinishUtf8(decoder, &character) == 0) return 0;
  // Whatever was cut short is no character, so its value is not looked up.
  out[0] = kMissingCharacter;
  return 1;
}

// A half kept from the piece before can add one byte to this piece's output, so out needs count +
// 1: with D83D waiting, the single unit b writes '?' and b.
int Utf16ToCp866(char16_t* high, const char16_t* units, int count, char* out) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    char16_t unit = units[i];
    if (IsLowSurrogate(unit)) {
      // A whole pair is a character beyond U+FFFF, which code page 866
      // lacks, and a lone second half is no character: '?' either way.
      *high = 0;
      out[n++] = kMissingCharacter;
      continue;
    }
    if (*high != 0) {
      out[n++] = kMissingCharacter;  // a first half with no second
      *high = 0;
    }
    if (IsHighSurrogate(unit)) {
      *high = unit;
    } else {
      out[n++] = Cp866OrMissing(unit);
    }
  }
  return n;
}

int FinishUtf16ToCp866(char16_t* high, char* out) {
  if (*high == 0) return 0;
  *high = 0;
  out[0] = kMissingCharacter;
  return 1;
}

bool ConvertsExactlyToCp866(std::string_view text, std::string* cp866) {
  Utf8Decoder decoder;
  std::string converted;
  bool beyondAscii = false;
  unsigned characters[2];
  for (char c : text) {
    int got = FeedUtf8Byte(decoder, static_cast<unsigned char>(c), characters);
    for (int k = 0; k < got; ++k) {
      if (characters[k] == kReplacementCharacter) return false;
      int byte = Cp866ByteOf(characters[k]);
      if (byte < 0) return false;
      if (byte >= 128) beyondAscii = true;
      converted.push_back(static_cast<char>(byte));
    }
  }
  unsigned rest;
  // Pure ASCII and empty text are turned down here too, and every false return leaves *cp866 as it
  // was.
  if (FinishUtf8(decoder, &rest) != 0 || !beyondAscii) return false;
  *cp866 = converted;
  return true;
}
