/*
 * Builds, copies, joins, cuts and compares bounded lines. The constructors, assignment and Slice
 * put bytes in through Store, which cuts at the capacity, while operator+ appends to a copy of its
 * left operand. The length alone says where a value ends, so a NUL from a view counts as an
 * ordinary byte.
 */
#include "text/text_line.h"

#include <cstring>

namespace {

void Store(TextLine& line, const char* bytes, size_t count) {
  if (count > static_cast<size_t>(kTextLineCapacity)) count = kTextLineCapacity;
  if (count > 0) std::memmove(line.cells, bytes, count);
  line.length = static_cast<int>(count);
}

}  // namespace

TextLine::TextLine(const char* text) {
  Store(*this, text, std::strlen(text));
}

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
  // For 250 and 10 bytes room is 5, so 5 are appended; a full left line leaves a count of 0.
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

char UpperLatin(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}
