/*
 * Searches runs of bytes for given values, sixteen or more at a time where the processor allows it
 * and one by one elsewhere. The public functions at the end pick between plain loops and vector
 * code: FindFirstOfFive by the width detected once for the process, the others by the width their
 * caller passes, which must be one that CanScan accepts. Only MarkBytes has AVX2 code; the other
 * searches run their SSE2 form for either vector width. The finders return the index of the first
 * match, or length when there is none, while MarkBytes sets one bit for each matching byte.
 */
#include "text/byte_scan.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
// Each vector function below names its own instruction set in a target attribute, so the rest of
// the program need not be built for AVX2; such a function may run only where the processor has
// that set.
#define VELLOMAR_X86 1
#include <immintrin.h>
#endif

namespace {

// Also finishes the SSE2 search, on the last bytes that do not fill a vector.
int FindFirstOfFivePlain(const char* bytes, int length, char a, char b, char c,
                         char d, char e) {
  for (int i = 0; i < length; ++i) {
    char x = bytes[i];
    if (x == a || x == b || x == c || x == d || x == e) return i;
  }
  return length;
}

// Byte i is bit i % 64 of word i / 64, so a match at byte 70 sets bit 6 of word 1. The words are
// cleared first, which leaves the bits past length at zero and makes an empty set mark nothing.
void MarkBytesPlain(const char* bytes, int length, const ByteSet& set,
                    std::uint64_t* marks) {
  std::memset(marks, 0, static_cast<size_t>(MarkWords(length)) * 8);
  if (set.count == 0) return;
  for (int i = 0; i < length; ++i) {
    for (int k = 0; k < set.count; ++k) {
      if (bytes[i] == set.bytes[k]) {
        marks[i / 64] |= std::uint64_t{1} << (i % 64);
        break;
      }
    }
  }
}

// The cast matters where char is signed: a byte such as 0xE4 would be negative there and pass for
// one below 0x20.
bool IsControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

int FindControlBytePlain(const char* bytes, int length) {
  for (int i = 0; i < length; ++i) {
    if (IsControl(bytes[i])) return i;
  }
  return length;
}

// A CR that is the last byte is judged by bytes[length], so one byte past the run must be
// readable.
int FindLoneCarriageReturnPlain(const char* bytes, int length) {
  for (int i = 0; i < length; ++i) {
    if (bytes[i] == '\r' && bytes[i + 1] != '\n') return i;
  }
  return length;
}

#ifdef VELLOMAR_X86

// Each search below marks 64-byte blocks of the bytes themselves; the last
// part of a longer run is marked as the 64 bytes that end it, overlapping
// the block before, and a run shorter than a block in overlapping parts of
// 32 or 16, so that nothing past the end is read and nothing is copied (a
// copy read back in wide loads would stall on every short line). The number of
// bytes in the set is a template argument, so that a search for two bytes makes
// two comparisons, not eight.
constexpr int kBlock = 64;

// Reads 64 bytes at any alignment. Each part of sixteen yields sixteen bits, shifted to its place,
// so that bit n stands for byte n: a match at byte 37 is bit 5 of part 2, and 32 + 5 = 37.
template <int kCount>
__attribute__((target("sse2"), always_inline)) inline std::uint64_t
MarkBlockSse2(const char* block, const __m128i* wanted) {
  std::uint64_t word = 0;
  for (int part = 0; part < 4; ++part) {
    __m128i chunk =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
    __m128i hits = _mm_cmpeq_epi8(chunk, wanted[0]);
    for (int k = 1; k < kCount; ++k) {
      hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, wanted[k]));
    }
    word |= static_cast<std::uint64_t>(
                static_cast<std::uint32_t>(_mm_movemask_epi8(hits)) & 0xFFFF)
            << (16 * part);
  }
  return word;
}

// The marks of sixteen bytes in the low sixteen bits; the caller shifts them to where the part
// begins.
template <int kCount>
__attribute__((target("sse2"), always_inline)) inline std::uint64_t
MarkPartSse2(const char* part, const __m128i* wanted) {
  __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(part));
  __m128i hits = _mm_cmpeq_epi8(chunk, wanted[0]);
  for (int k = 1; k < kCount; ++k) {
    hits = _mm_or_si128(hits, _mm_cmpeq_epi8(chunk, wanted[k]));
  }
  return static_cast<std::uint32_t>(_mm_movemask_epi8(hits)) & 0xFFFF;
}

// The marks of fewer than 64 bytes, the whole of a short line: sixteen at a
// time, the last sixteen overlapping those before them, so that nothing
// outside the bytes is read; fewer than sixteen one by one.
template <int kCount>
__attribute__((target("sse2"))) std::uint64_t MarkShortSse2(
    const char* bytes, int length, const __m128i* wanted) {
  if (length < 16) {
    std::uint64_t word = 0;
    for (int i = 0; i < length; ++i) {
      for (int k = 0; k < kCount; ++k) {
        // Each vector of wanted repeats one byte in all its lanes, so its lowest lane gives that
        // byte back.
        if (bytes[i] == static_cast<char>(_mm_cvtsi128_si32(wanted[k]))) {
          word |= std::uint64_t{1} << i;
          break;
        }
      }
    }
    return word;
  }
  std::uint64_t word = 0;
  int at = 0;
  for (; at + 16 <= length; at += 16) {
    word |= MarkPartSse2<kCount>(bytes + at, wanted) << at;
  }
  // For 20 bytes the loop marks 0 to 15, and this marks 4 to 19, shifted by 4. Bytes 4 to 15 are
  // marked twice with the same result, which the OR leaves unchanged.
  if (at < length) {
    word |= MarkPartSse2<kCount>(bytes + length - 16, wanted) << (length - 16);
  }
  return word;
}

template <int kCount>
__attribute__((target("sse2"))) void MarkBytesSse2(const char* bytes,
                                                   int length,
                                                   const ByteSet& set,
                                                   std::uint64_t* marks) {
  __m128i wanted[kCount];
  for (int k = 0; k < kCount; ++k) wanted[k] = _mm_set1_epi8(set.bytes[k]);
  const int whole = length / kBlock;
  for (int w = 0; w < whole; ++w) {
    marks[w] = MarkBlockSse2<kCount>(bytes + kBlock * w, wanted);
  }
  const int rest = length - kBlock * whole;
  // A length that is a multiple of 64 has no further word to write; for a length of 0 marks is not
  // touched at all.
  if (rest == 0) return;
  if (whole > 0) {
    // For 100 bytes, whole is 1 and rest is 36: the block read is bytes 36 to 99, and the shift by
    // 28 drops bytes 36 to 63, already in word 0, and brings byte 64 to bit 0. The bits above rest
    // become zero.
    marks[whole] = MarkBlockSse2<kCount>(bytes + length - kBlock, wanted) >>
                   (kBlock - rest);
    return;
  }
  marks[0] = MarkShortSse2<kCount>(bytes, length, wanted);
}

template <int kCount>
__attribute__((target("avx2"), always_inline)) inline std::uint64_t
MarkBlockAvx2(const char* block, const __m256i* wanted) {
  __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
  __m256i high =
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + 32));
  __m256i lowHits = _mm256_cmpeq_epi8(low, wanted[0]);
  __m256i highHits = _mm256_cmpeq_epi8(high, wanted[0]);
  for (int k = 1; k < kCount; ++k) {
    lowHits = _mm256_or_si256(lowHits, _mm256_cmpeq_epi8(low, wanted[k]));
    highHits = _mm256_or_si256(highHits, _mm256_cmpeq_epi8(high, wanted[k]));
  }
  // The masks go through an unsigned 32-bit type before they are widened: a match in byte 31 sets
  // the sign bit of the int, which would otherwise spread over the upper 32 bits.
  return static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(lowHits))) |
         static_cast<std::uint64_t>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(highHits)))
             << 32;
}

// The marks of 32 bytes, for runs of 32 to 63 that have no whole block.
template <int kCount>
__attribute__((target("avx2"), always_inline)) inline std::uint64_t
MarkHalfAvx2(const char* half, const __m256i* wanted) {
  __m256i chunk = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(half));
  __m256i hits = _mm256_cmpeq_epi8(chunk, wanted[0]);
  for (int k = 1; k < kCount; ++k) {
    hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(chunk, wanted[k]));
  }
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(hits));
}

template <int kCount>
__attribute__((target("avx2"))) void MarkBytesAvx2(const char* bytes,
                                                   int length,
                                                   const ByteSet& set,
                                                   std::uint64_t* marks) {
  __m256i wanted[kCount];
  for (int k = 0; k < kCount; ++k) wanted[k] = _mm256_set1_epi8(set.bytes[k]);
  const int whole = length / kBlock;
  for (int w = 0; w < whole; ++w) {
    marks[w] = MarkBlockAvx2<kCount>(bytes + kBlock * w, wanted);
  }
  const int rest = length - kBlock * whole;
  if (rest == 0) return;
  if (whole > 0) {
    marks[whole] = MarkBlockAvx2<kCount>(bytes + length - kBlock, wanted) >>
                   (kBlock - rest);
    return;
  }
  // The 32-byte load would run past the end here, so the SSE2 code takes over, with the set
  // repeated in vectors of its own width.
  if (length < 32) {
    __m128i narrow[kCount];
    for (int k = 0; k < kCount; ++k) narrow[k] = _mm_set1_epi8(set.bytes[k]);
    marks[0] = MarkShortSse2<kCount>(bytes, length, narrow);
    return;
  }
  // Two halves cover 32 to 63 bytes: for 40, they are bytes 0 to 31 and 8 to 39, the second
  // shifted by 8. At exactly 32 both are the same half.
  marks[0] = MarkHalfAvx2<kCount>(bytes, wanted) |
             MarkHalfAvx2<kCount>(bytes + length - 32, wanted) << (length - 32);
}

using MarkFunction = void (*)(const char*, int, const ByteSet&, std::uint64_t*);

// The searches for sets of one to eight bytes, by the set's size less one.
constexpr MarkFunction kMarkBytesSse2[kByteSetCapacity] = {
    MarkBytesSse2<1>, MarkBytesSse2<2>, MarkBytesSse2<3>, MarkBytesSse2<4>,
    MarkBytesSse2<5>, MarkBytesSse2<6>, MarkBytesSse2<7>, MarkBytesSse2<8>};
// Both tables must be filled up to kByteSetCapacity: if it grew without new entries here, the
// added places would hold null pointers.
constexpr MarkFunction kMarkBytesAvx2[kByteSetCapacity] = {
    MarkBytesAvx2<1>, MarkBytesAvx2<2>, MarkBytesAvx2<3>, MarkBytesAvx2<4>,
    MarkBytesAvx2<5>, MarkBytesAvx2<6>, MarkBytesAvx2<7>, MarkBytesAvx2<8>};

// The five bytes need not differ, since their matches are joined with OR.
__attribute__((target("sse2"))) int FindFirstOfFiveSse2(const char* bytes,
                                                        int length, char a,
                                                        char b, char c, char d,
                                                        char e) {
  int i = 0;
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
    // The lowest bit set is the earliest match in the chunk: a mask of binary 1001000 gives 3.
    if (mask != 0) return i + std::countr_zero(static_cast<unsigned>(mask));
  }
  // The plain search returns length - i when it finds nothing, so the sum is then length.
  return i + FindFirstOfFivePlain(bytes + i, length - i, a, b, c, d, e);
}

// A byte up to 1F is one that the minimum with 1F leaves as it is.
__attribute__((target("sse2"))) int FindControlByteSse2(const char* bytes,
                                                        int length) {
  const __m128i low = _mm_set1_epi8(0x1F);
  const __m128i del = _mm_set1_epi8(0x7F);
  // The minimum is unsigned, so bytes from 0x80 up are not taken for controls: 0x09 stays 0x09 and
  // matches itself, while 0x41 and 0xE4 both become 0x1F and do not.
  auto hits = [&](int at) {
    const __m128i chunk =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    return _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(chunk, low), chunk),
                     _mm_cmpeq_epi8(chunk, del)));
  };
  // The overlapping load at the end needs sixteen bytes to exist.
  if (length < 16) return FindControlBytePlain(bytes, length);
  int i = 0;
  for (; i + 16 <= length; i += 16) {
    if (int found = hits(i)) {
      return i + std::countr_zero(static_cast<unsigned>(found));
    }
  }
  if (i == length) return length;
  // The last sixteen bytes, overlapping those searched already.
  const int found = hits(length - 16);
  // The bytes before i had no hit, so the lowest bit set belongs to a new byte. With a length of
  // 20 the load starts at 4, and a control at byte 17 is bit 13: 4 + 13 = 17.
  return found != 0
             ? length - 16 + std::countr_zero(static_cast<unsigned>(found))
             : length;
}

// Each CR of a block against the byte after it, sixteen at a time.
__attribute__((target("sse2"))) int FindLoneCarriageReturnSse2(
    const char* bytes, int length) {
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  int i = 0;
  for (; i + 16 <= length; i += 16) {
    const __m128i here =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    // Loaded one byte further on, so lane n holds the byte after lane n of here. When the block
    // ends the run, the last lane is bytes[length], the same one byte past the end that the plain
    // search may read.
    const __m128i after =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 1));
    // The andnot inverts its first operand: what is left is a CR whose next byte is not LF.
    const int lone = _mm_movemask_epi8(
        _mm_andnot_si128(_mm_cmpeq_epi8(after, lf), _mm_cmpeq_epi8(here, cr)));
    if (lone != 0) return i + std::countr_zero(static_cast<unsigned>(lone));
  }
  return i + FindLoneCarriageReturnPlain(bytes + i, length - i);
}

// Sixteen bytes at a time: each lane counts its matches (a match is -1,
// subtracted), and the lanes are summed before any can pass 255.
__attribute__((target("sse2"))) long CountByteSse2(const char* bytes,
                                                   long length, char c) {
  const __m128i wanted = _mm_set1_epi8(c);
  const __m128i zero = _mm_setzero_si128();
  long count = 0;
  long i = 0;
  while (i + 16 <= length) {
    __m128i lanes = zero;
    // A lane gains at most one per block, so 255 blocks, or 4080 bytes, is the most that a
    // byte-wide lane can hold before it is emptied into count.
    const long blocks = (length - i) / 16 < 255 ? (length - i) / 16 : 255;
    for (long k = 0; k < blocks; ++k, i += 16) {
      const __m128i chunk =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(chunk, wanted));
    }
    // The sum of differences from zero adds the lanes up in two groups of eight. Each group is at
    // most 8 * 255 = 2040, so the low 32 bits of each half carry the whole sum.
    const __m128i sums = _mm_sad_epu8(lanes, zero);
    count += _mm_cvtsi128_si32(sums) +
             _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
  }
  for (; i < length; ++i) count += bytes[i] == c;
  return count;
}

#endif  // VELLOMAR_X86

// The widest set is asked for first, because a processor with AVX2 reports SSE2 as well.
ScanWidth DetectScanWidth() {
#ifdef VELLOMAR_X86
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return ScanWidth::kAvx2;
  if (__builtin_cpu_supports("sse2")) return ScanWidth::kSse2;
#endif
  return ScanWidth::kPlain;
}

}  // namespace

// The processor is asked at the first call only; the initialisation of a local static is also
// sound when several threads arrive at once.
ScanWidth BestScanWidth() {
  static const ScanWidth best = DetectScanWidth();
  return best;
}

// The comparison needs the values of ScanWidth to rise from kPlain through kSse2 to kAvx2.
bool CanScan(ScanWidth width) {
  return static_cast<int>(width) <= static_cast<int>(BestScanWidth());
}

int FindFirstOfFive(const char* bytes, int length, char a, char b, char c,
                    char d, char e) {
#ifdef VELLOMAR_X86
  if (BestScanWidth() != ScanWidth::kPlain) {
    return FindFirstOfFiveSse2(bytes, length, a, b, c, d, e);
  }
#endif
  return FindFirstOfFivePlain(bytes, length, a, b, c, d, e);
}

int FindControlByte(const char* bytes, int length, ScanWidth width) {
#ifdef VELLOMAR_X86
  if (width != ScanWidth::kPlain) return FindControlByteSse2(bytes, length);
#endif
  (void)width;
  return FindControlBytePlain(bytes, length);
}

// With either search bytes[length] must be readable; an LF there makes a CR at the very end count
// as part of a pair.
int FindLoneCarriageReturn(const char* bytes, int length, ScanWidth width) {
#ifdef VELLOMAR_X86
  if (width != ScanWidth::kPlain) {
    return FindLoneCarriageReturnSse2(bytes, length);
  }
#endif
  (void)width;
  return FindLoneCarriageReturnPlain(bytes, length);
}

long CountByte(const char* bytes, long length, char c, ScanWidth width) {
#ifdef VELLOMAR_X86
  if (width != ScanWidth::kPlain) return CountByteSse2(bytes, length, c);
#endif
  (void)width;
  long count = 0;
  for (long i = 0; i < length; ++i) count += bytes[i] == c;
  return count;
}

// A byte already present is not added again, which keeps the number of comparisons per block down.
// Once the set is full a further byte is left out without notice, and MarkBytes will not mark it.
void AddToSet(ByteSet& set, char c) {
  for (int k = 0; k < set.count; ++k) {
    if (set.bytes[k] == c) return;
  }
  if (set.count < kByteSetCapacity) set.bytes[set.count++] = c;
}

void MarkBytes(const char* bytes, int length, const ByteSet& set,
               std::uint64_t* marks, ScanWidth width) {
#ifdef VELLOMAR_X86
  // An empty set must go to the plain version: the tables are indexed by count - 1, which would be
  // -1.
  if (set.count > 0 && width != ScanWidth::kPlain) {
    const MarkFunction* forWidth =
        width == ScanWidth::kAvx2 ? kMarkBytesAvx2 : kMarkBytesSse2;
    return forWidth[set.count - 1](bytes, length, set, marks);
  }
#endif
  MarkBytesPlain(bytes, length, set, marks);
}
