#include "text/byte_hash.h"

#include <cstring>

namespace {

inline std::uint64_t RotateLeft(std::uint64_t value, int bits) {
  return (value << bits) | (value >> (64 - bits));
}

inline std::uint64_t Mix(std::uint64_t lane, std::uint64_t word) {
  return RotateLeft((lane ^ word) * 0x9E3779B185EBCA87u, 29);
}

// A whole block, each lane taking its word. The words are read in the
// machine's byte order: the values are compared within one run only.
inline void MixBlock(ByteHash& hash, const char* block) {
  for (int lane = 0; lane < kHashLanes; ++lane) {
    std::uint64_t word;
    std::memcpy(&word, block + 8 * lane, 8);
    hash.lanes[lane] = Mix(hash.lanes[lane], word);
  }
}

}  // namespace

void FeedHash(ByteHash& hash, const char* bytes, int size) {
  hash.length += size;
  if (hash.pendingBytes > 0) {
    const int taken = size < kHashBlock - hash.pendingBytes
                          ? size
                          : kHashBlock - hash.pendingBytes;
    std::memcpy(hash.pending + hash.pendingBytes, bytes,
                static_cast<size_t>(taken));
    hash.pendingBytes += taken;
    bytes += taken;
    size -= taken;
    if (hash.pendingBytes < kHashBlock) return;
    MixBlock(hash, hash.pending);
    hash.pendingBytes = 0;
  }
  for (; size >= kHashBlock; bytes += kHashBlock, size -= kHashBlock) {
    MixBlock(hash, bytes);
  }
  std::memcpy(hash.pending, bytes, static_cast<size_t>(size));
  hash.pendingBytes = size;
}

std::uint64_t HashValue(const ByteHash& hash) {
  ByteHash last = hash;
  std::memset(last.pending + last.pendingBytes, 0,
              static_cast<size_t>(kHashBlock - last.pendingBytes));
  MixBlock(last, last.pending);
  std::uint64_t z = static_cast<std::uint64_t>(last.length);
  for (std::uint64_t lane : last.lanes) z = Mix(z, lane);
  // The final mix of splitmix64: every bit of the state reaches every bit.
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}
