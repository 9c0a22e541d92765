#include "text/utf8.h"

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The number of continuation bytes a lead byte announces, with the range
// its first continuation byte must lie in; -1 for a byte that cannot lead.
// The narrowed ranges after E0, ED, F0 and F4 keep out overlong forms,
// surrogates and code points above U+10FFFF.
int Announced(unsigned char lead, unsigned char* low, unsigned char* high) {
  *low = 0x80;
  *high = 0xBF;
  if (lead < 0x80) return 0;
  if (lead < 0xC2) return -1;
  if (lead < 0xE0) return 1;
  if (lead < 0xF0) {
    if (lead == 0xE0) *low = 0xA0;
    if (lead == 0xED) *high = 0x9F;
    return 2;
  }
  if (lead < 0xF5) {
    if (lead == 0xF0) *low = 0x90;
    if (lead == 0xF4) *high = 0x8F;
    return 3;
  }
  return -1;
}

// The bits of a lead byte that belong to the character, by the number of
// continuation bytes it announces.
constexpr unsigned kLeadMask[] = {0x7F, 0x1F, 0x0F, 0x07};

// Sixteen bytes at a time while they hold nothing but ASCII and
// well-formed two-byte characters, as most help files do, Russian ones
// among them; stops before the first block with any other byte, or with a
// sequence it does not accept, for the byte-by-byte check to judge.
// *leadPending tells that the last byte taken leads a two-byte character.
const unsigned char* SkipAsciiAndPairs(const unsigned char* at,
                                       const unsigned char* end,
                                       bool* multiByte, bool* leadPending) {
  int carry = 0;  // the last byte taken leads a two-byte character
#ifdef __SSE2__
  const __m128i topThree = _mm_set1_epi8(static_cast<char>(0xE0));
  const __m128i leadBits = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i topSeven = _mm_set1_epi8(static_cast<char>(0xFE));
  const __m128i topTwo = _mm_set1_epi8(static_cast<char>(0xC0));
  const __m128i continuationBits = _mm_set1_epi8(static_cast<char>(0x80));
  while (end - at >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int high = _mm_movemask_epi8(v);
    if (high == 0 && carry == 0) {
      at += 16;
      continue;
    }
    // C2 to DF lead a two-byte character; C0 and C1 only overlong forms.
    const int lead = _mm_movemask_epi8(
                         _mm_cmpeq_epi8(_mm_and_si128(v, topThree), leadBits)) &
                     ~_mm_movemask_epi8(
                         _mm_cmpeq_epi8(_mm_and_si128(v, topSeven), leadBits));
    const int continuation = _mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_and_si128(v, topTwo), continuationBits));
    // Any other byte above 7F, or a continuation byte that does not follow
    // a lead, or a lead that no continuation byte follows.
    if ((high & ~(lead | continuation)) != 0) break;
    if (continuation != (((lead << 1) | carry) & 0xFFFF)) break;
    if (lead != 0) *multiByte = true;
    carry = (lead >> 15) & 1;
    at += 16;
  }
#else
  (void)end;
  (void)multiByte;
#endif
  *leadPending = carry != 0;
  return at;
}

// Byte by byte, with long ASCII runs and runs of two-byte characters
// taken in one go; wide says whether sixteen-byte blocks of both go first.
void Feed(Utf8Check& check, const char* bytes, int size, bool wide) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = at + size;
  while (check.valid && at < end) {
    if (check.needed == 0) {
      if (wide) {
        bool leadPending = false;
        at = SkipAsciiAndPairs(at, end, &check.multiByte, &leadPending);
        if (leadPending) {
          // A two-byte lead ended the blocks: its continuation comes next.
          check.needed = 1;
          check.low = 0x80;
          check.high = 0xBF;
          continue;
        }
      }
      // Most of a help file is ASCII: thirty-two bytes at a time.
      while (end - at >= 32) {
        std::uint64_t words[4];
        std::memcpy(words, at, 32);
        if (((words[0] | words[1] | words[2] | words[3]) &
             0x8080808080808080ull) != 0) {
          break;
        }
        at += 32;
      }
      while (at < end && *at < 0x80) ++at;
      // Cyrillic and most other letters are two bytes: taken whole.
      while (end - at >= 2 && at[0] >= 0xC2 && at[0] <= 0xDF &&
             (at[1] & 0xC0) == 0x80) {
        check.multiByte = true;
        at += 2;
        while (at < end && *at < 0x80) ++at;
      }
      if (at == end || *at < 0x80) continue;
      unsigned char lead = *at++;
      int needed = Announced(lead, &check.low, &check.high);
      if (needed < 0) {
        check.valid = false;
      } else if (needed > 0) {
        check.needed = needed;
        check.multiByte = true;
      }
      continue;
    }
    unsigned char next = *at++;
    if (next < check.low || next > check.high) {
      check.valid = false;
      break;
    }
    check.low = 0x80;
    check.high = 0xBF;
    --check.needed;
  }
}

}  // namespace

void FeedUtf8(Utf8Check& check, const char* bytes, int size) {
  Feed(check, bytes, size, true);
}

void FeedUtf8Plainly(Utf8Check& check, const char* bytes, int size) {
  Feed(check, bytes, size, false);
}

int LengthOfWholeCharacters(const char* bytes, int size) {
  // The last lead byte stands at most three bytes from the end.
  for (int back = 1; back <= 4 && back <= size; ++back) {
    unsigned char c = static_cast<unsigned char>(bytes[size - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte
    unsigned char low;
    unsigned char high;
    int needed = Announced(c, &low, &high);
    if (needed > 0 && needed >= back) return size - back;
    return size;
  }
  return size;
}

int FeedUtf8Byte(Utf8Decoder& decoder, unsigned char byte, unsigned out[2]) {
  int n = 0;
  if (decoder.needed > 0) {
    if (byte >= decoder.low && byte <= decoder.high) {
      decoder.value = decoder.value << 6 | (byte & 0x3F);
      decoder.low = 0x80;
      decoder.high = 0xBF;
      if (--decoder.needed == 0) out[n++] = decoder.value;
      return n;
    }
    out[n++] = kReplacementCharacter;
    decoder = Utf8Decoder();
  }
  unsigned char low;
  unsigned char high;
  int needed = Announced(byte, &low, &high);
  if (needed < 0) {
    out[n++] = kReplacementCharacter;
  } else if (needed == 0) {
    out[n++] = byte;
  } else {
    decoder.needed = needed;
    decoder.value = byte & kLeadMask[needed];
    decoder.low = low;
    decoder.high = high;
  }
  return n;
}

int FinishUtf8(Utf8Decoder& decoder, unsigned* out) {
  bool incomplete = decoder.needed > 0;
  decoder = Utf8Decoder();
  if (!incomplete) return 0;
  *out = kReplacementCharacter;
  return 1;
}
