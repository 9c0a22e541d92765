#include "text/byte_scan.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VELLOMAR_HAVE_SSE2 1
#endif

int FindFirstOfFive(const char* bytes, int length, char a, char b, char c,
                    char d, char e) {
  int i = 0;
#ifdef VELLOMAR_HAVE_SSE2
  // Sixteen bytes at a time: lines are short, and a library search per
  // special byte costs more in calls than it saves.
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const __m128i vc = _mm_set1_epi8(c);
  const __m128i vd = _mm_set1_epi8(d);
  const __m128i ve = _mm_set1_epi8(e);
  for (; i + 16 <= length; i += 16) {
    __m128i chunk =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, va), _mm_cmpeq_epi8(chunk, vb)),
        _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, vc), _mm_cmpeq_epi8(chunk, vd)),
            _mm_cmpeq_epi8(chunk, ve)));
    int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return i + std::countr_zero(static_cast<unsigned>(mask));
  }
#endif
  for (; i < length; ++i) {
    char x = bytes[i];
    if (x == a || x == b || x == c || x == d || x == e) return i;
  }
  return length;
}
