#include "convert/line_markup.h"

#include <climits>
#include <cstring>

#include "convert/color_codes.h"
#include "convert/color_markup.h"
#include "convert/link_markup.h"
#include "convert/scan_line.h"
#include "html/html_writer.h"
#include "html/page_frame.h"
#include "text/byte_scan.h"

bool IsDoubledSpecial(char c1, char c2) {
  return c1 == c2 && IsSpecial(c1);
}

void SetMarker(LineMarkup& markup, char marker) {
  ByteSet starts;
  for (char c : {'~', '#', '@', '\\', '<', '>', '"'}) AddToSet(starts, c);
  // In the escaped line a "<", ">" or double quote is never met: such a
  // marker marks nothing.
  if (marker != '\0' && !NeedsEscaping(marker)) AddToSet(starts, marker);
  markup.marker = marker;
  markup.ruleStarts = starts;
}

void ConvertLine(LineMarkup& markup, std::string_view line, TextWriter& page,
                 bool controls) {
  if (line.empty()) return;
  // Reading keeps no more of a line; the marks have room for this much.
  if (line.size() > static_cast<size_t>(kHelpLineCapacity)) {
    line = line.substr(0, kHelpLineCapacity);
  }
  MarkBytes(line.data(), static_cast<int>(line.size()), markup.ruleStarts,
            markup.marks, markup.scanWidth);
  int offset = 0;
  markup.centered = line[0] == '^';
  if (markup.centered) {
    WriteCenteredSpanStart(page);
    line.remove_prefix(1);
    ++offset;
  }
  char marker = markup.marker;
  if (NeedsEscaping(marker)) marker = '\0';
  const int n = static_cast<int>(line.size());
  const ScanLine s{line.data(), n, markup.marks, offset, controls};
  LinkSearches searches;
  bool highlight = false;
  bool incomplete = false;
  ColorMarkup color;
  // The colour in force goes on from the line before.
  bool colorSpan = markup.colorLength > 0;
  if (colorSpan) {
    Write(page, std::string_view(markup.color,
                                 static_cast<size_t>(markup.colorLength)));
  }
  int p = 0;
  while (p < s.n) {
    // No rule begins before the next mark: what stands before it is text.
    const int mark = s.NextMark(p);
    if (mark > p) {
      WritePlain(page, s, s.Piece(p, mark));
      p = mark;
      if (p == s.n) break;
    }
    char c = s.cells[p];
    char next = s.At(p + 1);
    if (IsDoubledSpecial(c, next)) {
      Write(page, c);
      p += 2;
    } else if (c == '#') {
      if (highlight) {
        WriteSpanEnd(page);
      } else {
        WriteHighlightStart(page);
      }
      highlight = !highlight;
      ++p;
    } else if (c == '~') {
      int after = WriteHyperlink(page, s, p, searches, markup.links);
      if (after < 0) {
        // An incomplete link loses nothing: its "~" is plain text and the
        // rest of the line is scanned as usual. The check tells of it once
        // a line.
        if (!incomplete)
          AddFinding(markup.links, FindingKind::kIncompleteLink, {});
        incomplete = true;
        Write(page, c);
        ++p;
      } else {
        p = after;
      }
    } else if (marker != '\0' && c == marker &&
               (ReadColorMarkup(s, p + 1, color), color.length > 0)) {
      WriteColorMarkup(page, markup, color, &colorSpan);
      p += 1 + color.length;
    } else if (NeedsEscaping(c) && marker != ';') {
      // A stretch of such characters and plain text, escaped in one go.
      const int end = EndOfEscapedStretch(s, p, s.n);
      WriteEscapedDensely(page, s.Piece(p, end));
      p = end;
    } else if (NeedsEscaping(c)) {
      std::string_view reference = CharacterReference(c);
      ++p;
      // With the marker ";" the reference's own last character is a marker
      // that a colour code or a colour end may follow.
      if (ReadColorMarkup(s, p, color), color.length > 0) {
        reference.remove_suffix(1);
        Write(page, reference);
        WriteColorMarkup(page, markup, color, &colorSpan);
        p += color.length;
      } else {
        Write(page, reference);
      }
    } else {
      // A single "@", a "\" that is not the marker, or a marker that
      // starts nothing.
      WritePlain(page, s, s.Piece(p, p + 1));
      ++p;
    }
  }
  // No span stays open past its line: the colour goes on in the next line's
  // own span, a highlight ends here.
  if (highlight) WriteSpanEnd(page);
  if (colorSpan) WriteSpanEnd(page);
  if (markup.centered) WriteSpanEnd(page);
}
