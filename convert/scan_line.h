// The line markup's view of the line it converts, shared by its parts (the
// links, the colour codes); no other code uses it.
#ifndef VELLOMAR_CONVERT_SCAN_LINE_H_
#define VELLOMAR_CONVERT_SCAN_LINE_H_

#include <cstdint>
#include <string_view>

#include "convert/line_markup.h"
#include "html/html_writer.h"
#include "text/byte_scan.h"
#include "text/text_writer.h"

// The line as the rules see it, positions from 0. Just past its end stands
// the look-ahead space, so every rule may look ahead without a test of its
// own; it is never written. Marked are the positions where a rule may
// begin (RuleStarts) and those that escaping changes: everything between
// two marks is plain text.
struct ScanLine {
  const char* cells;
  int n;
  const std::uint64_t* marks;
  int offset;     // bit offset + p of marks stands for the byte at p
  bool controls;  // the line holds a control byte, to be written otherwise
  char At(int p) const { return p < n ? cells[p] : ' '; }
  std::string_view Piece(int from, int to) const {
    return std::string_view(cells + from, static_cast<size_t>(to - from));
  }
  int NextMark(int q) const {
    return NextMarked(marks, offset + q, offset + n) - offset;
  }
};

// Text of the line with no "<", ">" or double quote in it.
inline void WritePlain(TextWriter& page, const ScanLine& s,
                       std::string_view text) {
  if (s.controls) {
    WriteHelpText(page, text);
  } else {
    Write(page, text);
  }
}

// The position of the next special character ("~", "#", "@" or "\") at or
// after q, or n.
inline int NextSpecial(const ScanLine& s, int q) {
  for (q = s.NextMark(q); q < s.n && !IsSpecial(s.cells[q]);) {
    q = s.NextMark(q + 1);
  }
  return q;
}

// The end of the stretch from q on that holds nothing but plain text and
// characters that escaping changes, up to `to`.
inline int EndOfEscapedStretch(const ScanLine& s, int q, int to) {
  while (q < to && NeedsEscaping(s.cells[q])) q = s.NextMark(q + 1);
  return q < to ? q : to;
}

#endif  // VELLOMAR_CONVERT_SCAN_LINE_H_
