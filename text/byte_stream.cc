/*
 * Hands out held bytes piece by piece, and gathers written ones in a string that must outlive its
 * sink.
 */
#include "text/byte_stream.h"

#include <algorithm>
#include <cstring>

int MemorySource::Read(char* buffer, int size, int* count) {
  size_t left = bytes_.size() - at_;
  // At the end left is 0, which makes *count 0.
  size_t part =
      left < static_cast<size_t>(size) ? left : static_cast<size_t>(size);
  if (part > 0) std::memcpy(buffer, bytes_.data() + at_, part);
  at_ += part;
  *count = static_cast<int>(part);
  return 0;
}

int MemorySource::Rewind() {
  at_ = 0;
  return 0;
}

int StringSink::Write(const char* bytes, int size) {
  bytes_->append(bytes, static_cast<size_t>(size));
  return 0;
}
