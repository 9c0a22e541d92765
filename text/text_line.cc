#include "text/text_line.h"

#include <cstring>

namespace {

void Store(TextLine& line, const char* bytes, size_t count) {
  if (count > static_cast<size_t>(kTextLineCapacity)) count = kTextLineCapacity;
  if (count > 0) std::memmove(line.cells, bytes, count);
  line.length = static_cast<int>(count);
}

}  // namespace

TextLine::TextLine(const char* text) { Store(*this, text, std::strlen(text)); }

TextLine::TextLine(std::string_view text) {
  Store(*this, text.data(), text.size());
}

TextLine& TextLine::operator=(const TextLine& other) {
  // Copies only the cells of the value, so a copy costs its length.
  if (this != &other) Store(*this, other.cells, other.length);
  return *this;
}

TextLine operator+(const TextLine& left, const TextLine& right) {
  TextLine result = left;
  int room = kTextLineCapacity - result.length;
  int count = right.length < room ? right.length : room;
  std::memcpy(result.cells + result.length, right.cells, count);
  result.length += count;
  return result;
}

bool operator==(const TextLine& left, const TextLine& right) {
  return left.length == right.length &&
         std::memcmp(left.cells, right.cells, left.length) == 0;
}

TextLine Slice(const TextLine& line, int index, int count) {
  TextLine result;
  if (index < 1) index = 1;  // the count is not reduced for it
  if (index > line.length || count <= 0) return result;
  int available = line.length - index + 1;
  Store(result, line.cells + index - 1, count < available ? count : available);
  return result;
}

int Find(const TextLine& sub, const TextLine& line) {
  if (sub.length == 0 || sub.length > line.length) return 0;
  const char* cells = line.cells;
  const char* last = line.cells + (line.length - sub.length);
  while (cells <= last) {
    const void* first = std::memchr(cells, sub.cells[0],
                                    static_cast<size_t>(last - cells + 1));
    if (first == nullptr) return 0;
    cells = static_cast<const char*>(first);
    if (std::memcmp(cells, sub.cells, static_cast<size_t>(sub.length)) == 0) {
      return static_cast<int>(cells - line.cells) + 1;
    }
    ++cells;
  }
  return 0;
}

void Remove(TextLine& line, int index, int count) {
  if (index < 1 || index > line.length || count <= 0) return;
  int available = line.length - index + 1;
  if (count >= available) {
    line.length = index - 1;
    return;
  }
  std::memmove(line.cells + index - 1, line.cells + index - 1 + count,
               available - count);
  line.length -= count;
}

void Insert(const TextLine& text, TextLine& line, int index) {
  if (index < 1) index = 1;
  if (index > line.length + 1) index = line.length + 1;
  int at = index - 1;  // cells before the insertion point
  int inserted = text.length;
  if (at + inserted > kTextLineCapacity) inserted = kTextLineCapacity - at;
  int kept_tail = line.length - at;
  if (at + inserted + kept_tail > kTextLineCapacity) {
    kept_tail = kTextLineCapacity - at - inserted;
  }
  // text may be line itself; copy it before moving the tail.
  char copy[kTextLineCapacity];
  std::memcpy(copy, text.cells, inserted);
  std::memmove(line.cells + at + inserted, line.cells + at, kept_tail);
  std::memcpy(line.cells + at, copy, inserted);
  line.length = at + inserted + kept_tail;
}

TextLine FromChar(char c) { return TextLine(std::string_view(&c, 1)); }

char UpperLatin(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}
