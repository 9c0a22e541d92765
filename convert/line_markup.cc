#include "convert/line_markup.h"

#include "convert/color_codes.h"
#include "convert/color_markup.h"
#include "convert/link_markup.h"
#include "convert/marked_line.h"
#include "text/byte_scan.h"

ParsedLine ParseLine(const LineRules& rules, LineState& state,
                     std::string_view line, LineParse& parse) {
  return ParseLine(
      rules, state, line,
      FindControlByte(line.data(), static_cast<int>(line.size()),
                      rules.scanWidth) < static_cast<int>(line.size()),
      parse);
}

ParsedLine ParseLine(const LineRules& rules, LineState& state,
                     std::string_view line, bool controls, LineParse& parse) {
  parse.runs.clear();
  parse.findings.clear();
  parse.reached.clear();
  parse.textsUsed = 0;
  ParsedLine parsed;
  parsed.controls = controls;
  if (line.empty()) return parsed;
  // Reading keeps no more of a line; the marks have room for this much.
  if (line.size() > static_cast<size_t>(rules.capacity)) {
    line = line.substr(0, static_cast<size_t>(rules.capacity));
  }
  const size_t words = static_cast<size_t>(MarkWords(rules.capacity));
  if (parse.marks.size() < words) parse.marks.resize(words);
  MarkBytes(line.data(), static_cast<int>(line.size()), rules.ruleStarts,
            parse.marks.data(), rules.scanWidth);
  int offset = 0;
  state.centered = parsed.centered = rules.centring && line[0] == '^';
  if (parsed.centered) {
    line.remove_prefix(1);
    ++offset;
  }
  char marker = rules.marker;
  if (IsEscapedOnThePage(marker) && !rules.asWritten) marker = '\0';
  // With the marker ";" the references' own ";" may start a colour code.
  const bool referenceMarker = marker == ';' && !rules.asWritten;
  const int n = static_cast<int>(line.size());
  const MarkedLine s{line.data(), n, parse.marks.data(), offset};
  LinkSearches searches;
  bool incomplete = false;
  ColorMarkup color;
  // The colour in force goes on from the line before.
  if (state.colorInForce) {
    Run& run = parse.runs.emplace_back();
    run.kind = RunKind::kColor;
    run.color = state.color;
  }
  int p = 0;
  while (p < s.n) {
    // No rule begins before the next mark: what stands before it is text.
    const int mark = s.NextMark(p);
    if (mark > p) {
      AddRun(parse, RunKind::kPlain, s.Piece(p, mark));
      p = mark;
      if (p == s.n) break;
    }
    char c = s.cells[p];
    char next = s.At(p + 1);
    if (IsDoubledSpecial(c, next)) {
      AddRun(parse, RunKind::kPlain, s.Piece(p, p + 1));
      p += 2;
    } else if (c == '#') {
      AddMark(parse, RunKind::kHighlight);
      ++p;
    } else if (c == '~') {
      int after = ParseHyperlink(rules, parse, s, p, searches);
      if (after < 0) {
        // An incomplete link loses nothing: its "~" is plain text and the
        // rest of the line is scanned as usual. The check tells of it once
        // a line.
        if (!incomplete) {
          AddFinding(rules, parse, FindingKind::kIncompleteLink, {});
        }
        incomplete = true;
        AddRun(parse, RunKind::kPlain, s.Piece(p, p + 1));
        ++p;
      } else {
        p = after;
      }
    } else if (marker != '\0' && c == marker &&
               (ReadColorMarkup(s, p + 1, color), color.length > 0)) {
      AddColorMarkup(parse, state, color);
      p += 1 + color.length;
    } else if (IsEscapedOnThePage(c) && !referenceMarker) {
      // A stretch of such characters and plain text, escaped in one go.
      const int end = EndOfEscapedStretch(s, p, s.n);
      AddRun(parse, RunKind::kEscaped, s.Piece(p, end));
      p = end;
    } else if (IsEscapedOnThePage(c)) {
      ++p;
      // With the marker ";" the reference's own last character is a marker
      // that a colour code or a colour end may follow.
      if (ReadColorMarkup(s, p, color), color.length > 0) {
        AddRun(parse, RunKind::kClippedReference, s.Piece(p - 1, p));
        AddColorMarkup(parse, state, color);
        p += color.length;
      } else {
        AddRun(parse, RunKind::kEscaped, s.Piece(p - 1, p));
      }
    } else {
      // A single "@", a "\" that is not the marker, or a marker that
      // starts nothing.
      AddRun(parse, RunKind::kPlain, s.Piece(p, p + 1));
      ++p;
    }
  }
  parsed.runs = parse.runs.data();
  parsed.count = static_cast<int>(parse.runs.size());
  return parsed;
}
