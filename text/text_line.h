// A bounded line of code page 866 text in fixed storage.
#ifndef VELLOMAR_TEXT_TEXT_LINE_H_
#define VELLOMAR_TEXT_TEXT_LINE_H_

#include <string_view>

// 255, not 256: a length and its cells fit in 256 bytes. File names, the
// page's title, the console's answers and messages are held this way; the
// help file's lines are not (they are views of up to kHelpLineCapacity
// bytes, text/line_reader.h).
constexpr int kTextLineCapacity = 255;

// Positions are 1-based. Storing a longer text keeps its first 255 bytes.
// Only cells 1 .. length belong to the value; the rest are never read.
struct TextLine {
  TextLine() = default;
  TextLine(const char* text);       // NOLINT: literals are lines
  TextLine(std::string_view text);  // NOLINT
  TextLine(const TextLine& other) { *this = other; }
  TextLine& operator=(const TextLine& other);

  int length = 0;
  char cells[kTextLineCapacity];
};

// These three sit on every per-character path, so they are inline.
inline int Length(const TextLine& line) {
  return line.length;
}
// The byte at i for 1 <= i <= Length; NUL outside, never a read past the cells.
inline char CharAt(const TextLine& line, int i) {
  return i >= 1 && i <= line.length ? line.cells[i - 1] : '\0';
}
// The text's bytes as a view, for writing and for comparisons in tests.
inline std::string_view View(const TextLine& line) {
  return std::string_view(line.cells, static_cast<size_t>(line.length));
}

TextLine operator+(const TextLine& left, const TextLine& right);
bool operator==(const TextLine& left, const TextLine& right);
inline bool operator!=(const TextLine& left, const TextLine& right) {
  return !(left == right);
}

TextLine Slice(const TextLine& line, int index, int count);
char UpperLatin(char c);

#endif  // VELLOMAR_TEXT_TEXT_LINE_H_
