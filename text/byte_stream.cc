#include "text/byte_stream.h"

#include <algorithm>
#include <cstring>

int MemorySource::Read(char* buffer, int size, int* count) {
  size_t left = bytes_.size() - at_;
  size_t part = left < static_cast<size_t>(size) ? left : static_cast<size_t>(size);
  if (part > 0) std::memcpy(buffer, bytes_.data() + at_, part);
  at_ += part;
  *count = static_cast<int>(part);
  return 0;
}

int MemorySource::ReadAt(std::int64_t offset, char* buffer, int size,
                         int* count) {
  const size_t at =
      std::min(static_cast<size_t>(std::max<std::int64_t>(offset, 0)),
               bytes_.size());
  const size_t part = std::min(bytes_.size() - at, static_cast<size_t>(size));
  if (part > 0) std::memcpy(buffer, bytes_.data() + at, part);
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
