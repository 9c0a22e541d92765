// A 64-bit hash of a stream of bytes, fed in pieces of any size: the same
// bytes give the same value however they are cut. It tells a help file
// that changed between the two passes from one that did not; it is no
// defence against a file made to collide.
#ifndef VELLOMAR_TEXT_BYTE_HASH_H_
#define VELLOMAR_TEXT_BYTE_HASH_H_

#include <cstdint>

// Eight lanes of eight bytes each take a block of 64, one multiplication a
// word, so that the mixing of one lane waits on no other: the hash keeps
// pace with the reading.
constexpr int kHashLanes = 8;
constexpr int kHashBlock = 8 * kHashLanes;

struct ByteHash {
  std::uint64_t lanes[kHashLanes] = {0x9E3779B97F4A7C15u, 0xBF58476D1CE4E5B9u,
                                     0x94D049BB133111EBu, 0xC2B2AE3D27D4EB4Fu,
                                     0x165667B19E3779F9u, 0x27D4EB2F165667C5u,
                                     0x85EBCA77C2B2AE63u, 0xFF51AFD7ED558CCDu};
  // The bytes of a block not yet whole.
  char pending[kHashBlock] = {};
  int pendingBytes = 0;
  std::int64_t length = 0;
};

void FeedHash(ByteHash& hash, const char* bytes, int size);
// The value of every byte fed so far.
std::uint64_t HashValue(const ByteHash& hash);

#endif  // VELLOMAR_TEXT_BYTE_HASH_H_
