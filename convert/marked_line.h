// The line parser's view of the line it parses, shared by its parts (the
// links, the colour codes); no other code uses it.
#ifndef VELLOMAR_CONVERT_MARKED_LINE_H_
#define VELLOMAR_CONVERT_MARKED_LINE_H_

#include <cstdint>
#include <string_view>

#include "convert/line_rules.h"
#include "convert/runs.h"
#include "text/byte_scan.h"

// The line as the rules see it, positions from 0. Just past its end stands
// the look-ahead space, so every rule may look ahead without a test of its
// own; it is never part of a run. Marked are the positions where a rule may
// begin (LineRules::ruleStarts) and those that escaping changes:
// everything between two marks is plain text.
struct MarkedLine {
  const char* cells;
  int n;
  const std::uint64_t* marks;
  int offset;  // bit offset + p of marks stands for the byte at p
  char At(int p) const { return p < n ? cells[p] : ' '; }
  std::string_view Piece(int from, int to) const {
    return std::string_view(cells + from, static_cast<size_t>(to - from));
  }
  int NextMark(int q) const {
    return NextMarked(marks, offset + q, offset + n) - offset;
  }
};

inline void AddRun(LineParse& parse, RunKind kind, std::string_view text) {
  // Plain text that goes on where the last plain run ends (a single "@"
  // between words, say) joins it: one run fewer for the renderer.
  if (kind == RunKind::kPlain && !parse.runs.empty()) {
    Run& last = parse.runs.back();
    if (last.kind == RunKind::kPlain &&
        last.text.data() + last.text.size() == text.data()) {
      last.text =
          std::string_view(last.text.data(), last.text.size() + text.size());
      return;
    }
  }
  Run& run = parse.runs.emplace_back();
  run.kind = kind;
  run.text = text;
}
inline void AddMark(LineParse& parse, RunKind kind) {
  parse.runs.emplace_back().kind = kind;
}

// Text of the line with no "<", ">" or double quote in it; nothing for
// none.
inline void AddPlain(LineParse& parse, std::string_view text) {
  if (!text.empty()) AddRun(parse, RunKind::kPlain, text);
}

// The position of the next special character ("~", "#", "@" or "\") at or
// after q, or n.
inline int NextSpecial(const MarkedLine& s, int q) {
  for (q = s.NextMark(q); q < s.n && !IsSpecial(s.cells[q]);) {
    q = s.NextMark(q + 1);
  }
  return q;
}

// The end of the stretch from q on that holds nothing but plain text and
// characters that escaping changes, up to `to`.
inline int EndOfEscapedStretch(const MarkedLine& s, int q, int to) {
  while (q < to && IsEscapedOnThePage(s.cells[q])) q = s.NextMark(q + 1);
  return q < to ? q : to;
}

#endif  // VELLOMAR_CONVERT_MARKED_LINE_H_
