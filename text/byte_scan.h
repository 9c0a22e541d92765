// Searching runs of bytes for a few special ones: the inner loops of reading
// a line and of converting one. Each search has a plain loop and, on x86,
// versions sixteen (SSE2) and thirty-two (AVX2) bytes at a time; the widest
// that the processor has is chosen once, at run time, and the tests check
// that every width gives the same answers.
#ifndef VELLOMAR_TEXT_BYTE_SCAN_H_
#define VELLOMAR_TEXT_BYTE_SCAN_H_

#include <bit>
#include <cstdint>

enum class ScanWidth { kPlain, kSse2, kAvx2 };

// The widest search this processor can run.
ScanWidth BestScanWidth();
// Whether this processor can run searches of that width.
bool CanScan(ScanWidth width);

// The position (from 0) of the first of bytes[0 .. length) that equals one
// of the five, or length when none does. Repeat a byte to search for fewer.
// Reads nothing outside bytes[0 .. length).
int FindFirstOfFive(const char* bytes, int length, char a, char b, char c,
                    char d, char e);

// The position of the first byte of bytes[0 .. length) below 20 (a C0
// control, TAB included) or 7F, or length when there is none.
int FindControlByte(const char* bytes, int length, ScanWidth width);

// The position of the first CR among bytes[0 .. length) that no LF follows,
// or length. bytes[length] is read too: it follows the last CR.
int FindLoneCarriageReturn(const char* bytes, int length, ScanWidth width);

// How many of bytes[0 .. length) equal c: the lines of a stretch, counted
// by their LFs.
long CountByte(const char* bytes, long length, char c, ScanWidth width);

// Up to eight bytes to look for; a set of fewer repeats its first byte.
constexpr int kByteSetCapacity = 8;
struct ByteSet {
  char bytes[kByteSetCapacity] = {};
  int count = 0;
};
// Adds c unless the set holds it already; a full set takes nothing more.
void AddToSet(ByteSet& set, char c);
inline bool operator==(const ByteSet& a, const ByteSet& b) {
  if (a.count != b.count) return false;
  for (int k = 0; k < a.count; ++k) {
    if (a.bytes[k] != b.bytes[k]) return false;
  }
  return true;
}

// The words MarkBytes needs for length bytes.
constexpr int MarkWords(int length) {
  return (length + 63) / 64;
}

// One bit for each of bytes[0 .. length) that is in the set: bit i % 64 of
// marks[i / 64]. Fills MarkWords(length) words; the bits past length are
// clear. Reads nothing outside bytes[0 .. length).
void MarkBytes(const char* bytes, int length, const ByteSet& set,
               std::uint64_t* marks, ScanWidth width);

// The first marked position at or after from, or length when there is none.
inline int NextMarked(const std::uint64_t* marks, int from, int length) {
  if (from >= length) return length;
  int word = from / 64;
  std::uint64_t bits = marks[word] & (~std::uint64_t{0} << (from % 64));
  const int words = MarkWords(length);
  while (bits == 0) {
    if (++word == words) return length;
    bits = marks[word];
  }
  // A mark past length is not one: the marks may run on beyond it.
  const int at = word * 64 + std::countr_zero(bits);
  return at < length ? at : length;
}

inline bool IsMarked(const std::uint64_t* marks, int i) {
  return (marks[i / 64] >> (i % 64)) & 1;
}

#endif  // VELLOMAR_TEXT_BYTE_SCAN_H_
