#include "convert/line_markup.h"

#include <climits>
#include <cstring>

#include "convert/color_codes.h"
#include "html/html_writer.h"
#include "text/byte_scan.h"

namespace {

constexpr int kLinkPrefixLength = 5;

// The line as the rules see it, positions from 0. Just past its end stands
// the look-ahead space, so every rule may look ahead without a test of its
// own; it is never written.
struct ScanLine {
  const char* cells;
  int n;
  char At(int p) const { return p < n ? cells[p] : ' '; }
  std::string_view Piece(int from, int to) const {
    return std::string_view(cells + from, static_cast<size_t>(to - from));
  }
};

// The position of the next special character ("~", "#", "@" or "\") at or
// after q, or n.
int NextSpecial(const ScanLine& s, int q) {
  return q + FindFirstOfFive(s.cells + q, s.n - q, '~', '#', '@', '\\', '~');
}

// Where a search for a closing character is known to fail. A search walks
// in steps of one, or of two over a doubled special, so it enters every run
// of the closing character at the run's first character, and it stops in
// the first run of odd length. Once a search from a position outside such
// a run has failed, any later search from outside a run fails too: without
// this a line of many "~" and no "@" would be searched to its end from
// every "~".
struct ClosingSearch {
  char closing;
  int failsFrom = INT_MAX;
};

bool InsideRun(const ScanLine& s, int q, char closing) {
  return q > 0 && q < s.n && s.cells[q - 1] == closing && s.cells[q] == closing;
}

// From q on, the position of the closing character: one not followed by
// another of its kind, doubled specials passing in pairs. -1 when the line
// ends first.
int FindClosing(const ScanLine& s, int q, ClosingSearch& search) {
  const char closing = search.closing;
  const int start = q;
  const bool startsInside = InsideRun(s, q, closing);
  for (;;) {
    if (q >= search.failsFrom && !InsideRun(s, q, closing)) return -1;
    q = NextSpecial(s, q);
    if (q >= s.n) break;
    char c = s.cells[q];
    char next = s.At(q + 1);
    if (c == closing && next != closing) return q;
    q += c == next ? 2 : 1;  // c is special: equal means doubled
  }
  if (!startsInside && start < search.failsFrom) search.failsFrom = start;
  return -1;
}

// The characters from `from` up to `to`, each doubled special once,
// escaped. No pair straddles `to`: it was found by FindClosing's own steps.
void WriteCollapsed(TextFile& page, const ScanLine& s, int from, int to) {
  int run = from;
  int q = from;
  for (;;) {
    q = NextSpecial(s, q);
    if (q >= to) break;
    if (s.cells[q] == s.At(q + 1)) {
      WriteEscaped(page, s.Piece(run, q + 1));
      q += 2;
      run = q;
    } else {
      ++q;
    }
  }
  WriteEscaped(page, s.Piece(run, to));
}

// Whether the link target, as the escaped line holds it (the remainder of a
// reference, then the characters from `from` to `to` with doubled specials
// once and escaped), begins with an outside-address prefix. A target shorter
// than a prefix never equals it.
bool IsOutsideAddress(std::string_view remainder, const ScanLine& s, int from,
                      int to) {
  char start[kLinkPrefixLength];
  int k = 0;
  auto take = [&](std::string_view bytes) {
    for (char b : bytes) {
      if (k < kLinkPrefixLength) start[k++] = b;
    }
  };
  take(remainder);
  for (int q = from; q < to && k < kLinkPrefixLength;) {
    char c = s.cells[q];
    q += IsDoubledSpecial(c, s.At(q + 1)) ? 2 : 1;
    std::string_view reference = CharacterReference(c);
    take(reference.empty() ? std::string_view(&c, 1) : reference);
  }
  if (k < kLinkPrefixLength) return false;
  const std::string_view prefix(start, kLinkPrefixLength);
  for (const char* outside : kExternalLinkPrefixes) {
    if (prefix == outside) return true;
  }
  return false;
}

struct LinkSearches {
  ClosingSearch tilde{'~'};
  ClosingSearch at{'@'};
};

// The hyperlink whose "~" stands at p. Returns the position after it, or -1
// when the link is incomplete and nothing has been written.
int WriteHyperlink(TextFile& page, const ScanLine& s, int p,
                   LinkSearches& searches) {
  int tilde = FindClosing(s, p + 1, searches.tilde);
  if (tilde < 0) return -1;
  // The character after the closing tilde, normally "@", is passed over
  // unlooked. Where it is a "<", ">" or double quote, the escaped line has
  // its reference there, and only the reference's "&" is passed over: the
  // rest of it begins the target.
  std::string_view remainder;
  if (tilde + 1 < s.n) {
    remainder = CharacterReference(s.cells[tilde + 1]);
    if (!remainder.empty()) remainder.remove_prefix(1);
  }
  int at = tilde + 2 <= s.n ? FindClosing(s, tilde + 2, searches.at) : -1;
  if (at < 0) return -1;
  WriteLinkStart(page, IsOutsideAddress(remainder, s, tilde + 2, at));
  Write(page, remainder);
  WriteCollapsed(page, s, tilde + 2, at);
  WriteLinkText(page);
  WriteCollapsed(page, s, p + 1, tilde);
  WriteLinkEnd(page);
  return at + 1;
}

// What follows a colour marker that stands just before q: a colour end
// ("-", one character) or a colour code (two digits); 0 for neither.
int ColorMarkupLength(const ScanLine& s, int q) {
  char first = s.At(q);
  if (first == '-') return 1;
  if (ColorDigitValue(first) >= 0 && ColorDigitValue(s.At(q + 1)) >= 0) {
    return 2;
  }
  return 0;
}

void WriteColorMarkup(TextFile& page, const ScanLine& s, int q, int length,
                      bool* colorSpan) {
  if (*colorSpan) WriteSpanEnd(page);
  *colorSpan = length == 2;
  if (length == 2) WriteColorSpanStart(page, s.At(q), s.At(q + 1));
}

// The end of the run of plain characters that starts at p: no rule can
// begin before the next special character, the marker, or, with the marker
// ";", the next character whose reference ends in ";".
int EndOfPlainRun(const ScanLine& s, int p, char marker) {
  if (marker == ';') {
    int q = p + 1;
    while (q < s.n) {
      char c = s.cells[q];
      if (c == '~' || c == '#' || c == '@' || c == '\\' || c == ';' ||
          NeedsEscaping(c)) {
        break;
      }
      ++q;
    }
    return q;
  }
  // With no marker the "~" stands in for it.
  const char stop = marker != '\0' ? marker : '~';
  return p + 1 + FindFirstOfFive(s.cells + p + 1, s.n - p - 1, '~', '#', '@',
                                 '\\', stop);
}

}  // namespace

bool IsDoubledSpecial(char c1, char c2) {
  // Asked at every position of the scan: the rare equal pair is tested
  // first. NUL is no special character, and the search below never finds
  // the terminator because c1 is tested against NUL first.
  return c1 == c2 && c1 != '\0' && std::strchr(kSpecialChars, c1) != nullptr;
}

void ConvertLine(Conversion& conversion, std::string_view line) {
  TextFile& page = conversion.page;
  if (line.empty()) return;
  conversion.lineCentered = line[0] == '^';
  if (conversion.lineCentered) {
    WriteCenteredSpanStart(page);
    line.remove_prefix(1);
  }
  const ScanLine s{line.data(), static_cast<int>(line.size())};
  // In the escaped line a "<", ">" or double quote is never met: such a
  // marker marks nothing.
  char marker = conversion.colorMarker;
  if (NeedsEscaping(marker)) marker = '\0';
  LinkSearches searches;
  bool highlight = false;
  bool colorSpan = false;
  int p = 0;
  while (p < s.n) {
    char c = s.cells[p];
    char next = s.At(p + 1);
    int color = 0;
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
      int after = WriteHyperlink(page, s, p, searches);
      if (after < 0) {
        // An incomplete link loses nothing: its "~" is plain text and the
        // rest of the line is scanned as usual.
        Write(page, c);
        ++p;
      } else {
        p = after;
      }
    } else if (marker != '\0' && c == marker &&
               (color = ColorMarkupLength(s, p + 1)) > 0) {
      WriteColorMarkup(page, s, p + 1, color, &colorSpan);
      p += 1 + color;
    } else if (marker == ';' && NeedsEscaping(c)) {
      // With the marker ";" the reference's own last character is a marker
      // that a colour code or a colour end may follow.
      std::string_view reference = CharacterReference(c);
      ++p;
      if ((color = ColorMarkupLength(s, p)) > 0) {
        reference.remove_suffix(1);
        Write(page, reference);
        WriteColorMarkup(page, s, p, color, &colorSpan);
        p += color;
      } else {
        Write(page, reference);
      }
    } else {
      int end = EndOfPlainRun(s, p, marker);
      WriteEscaped(page, s.Piece(p, end));
      p = end;
    }
  }
  // Highlight and colour spans left open stay open; only the centred span
  // belongs to this line alone.
  if (conversion.lineCentered) WriteSpanEnd(page);
}
