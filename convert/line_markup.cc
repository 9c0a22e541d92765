#include "convert/line_markup.h"

#include <cstring>
#include <string_view>

#include "convert/shared.h"
#include "text/byte_scan.h"
#include "text/text_file.h"

bool lineCentered = false;

namespace {

constexpr std::string_view kCenterOpen = "<span class=\"center1\">";
constexpr std::string_view kHighOpen = "<span class=\"high1\">";
constexpr std::string_view kLinkOpen = "<a class=\"link1\" href=\"";
constexpr std::string_view kLinkMiddle = "\">";
constexpr std::string_view kLinkClose = "</a>";
constexpr std::string_view kSpanClose = "</span>";
constexpr std::string_view kColorOpen = "<span class=c";
constexpr int kLinkPrefixLength = 5;

// The scan sees a space just past the line's end so that every rule may
// look ahead without a test of its own. A line of 255 characters has no
// cell for it, hence a position test instead of a stored space.
char LookAt(const TextLine& line, int n, int p) {
  if (p == n + 1) return ' ';
  return CharAt(line, p);
}

bool NeedsEscaping(const TextLine& line) {
  return FindFirstOfFive(line.cells, Length(line), '<', '>', '"', '<', '<') <
         Length(line);
}

bool IsColorDigit(char c) { return ColorDigitValue(c) >= 0; }

// Collects the characters from q up to a closing character (one not
// followed by another of its kind), doubled specials counting once. Returns
// the closing character's position, or 0 when the line ends first.
int CollectUntil(const TextLine& line, int n, int q, char closing,
                 TextLine& collected) {
  collected.length = 0;
  while (q <= n) {
    char c = line.cells[q - 1];
    char next = LookAt(line, n, q + 1);
    if (c == next) {
      if (IsDoubledSpecial(c, next)) {
        // Each character taken uses up at least one position of the line,
        // so collected never outgrows it.
        collected.cells[collected.length++] = c;
        q += 2;
        continue;
      }
    } else if (c == closing) {
      return q;
    }
    collected.cells[collected.length++] = c;
    ++q;
  }
  return 0;
}

bool IsExternalTarget(const TextLine& target) {
  // A target shorter than a prefix never equals it.
  std::string_view start = View(target).substr(0, kLinkPrefixLength);
  for (const char* prefix : kExternalLinkPrefixes) {
    if (start == prefix) return true;
  }
  return false;
}

// The hyperlink whose "~" stands at p. Returns the position after it, or 0
// when the link is incomplete and nothing has been written.
int WriteHyperlink(const TextLine& line, int n, int p) {
  TextLine text;
  TextLine target;
  int tilde = CollectUntil(line, n, p + 1, '~', text);
  if (tilde == 0) return 0;
  // The character after the tilde, normally "@", is passed over unlooked.
  // When it is the last one, or past the end, the target's loop finds no
  // closing "@" within the line.
  int at = CollectUntil(line, n, tilde + 2, '@', target);
  if (at == 0) return 0;
  Write(htmFile, kLinkOpen);
  if (!IsExternalTarget(target)) Write(htmFile, '#');
  Write(htmFile, target);
  Write(htmFile, kLinkMiddle);
  Write(htmFile, text);
  Write(htmFile, kLinkClose);
  return at + 1;
}

}  // namespace

void ReplaceAll(TextLine& line, const TextLine& find,
                const TextLine& replacement) {
  for (int at = Find(find, line); at != 0; at = Find(find, line)) {
    Remove(line, at, Length(find));
    Insert(replacement, line, at);
  }
}

bool IsDoubledSpecial(char c1, char c2) {
  // Asked at every position of the scan: the rare equal pair is tested
  // first. NUL is no special character, and the search below never finds
  // the terminator because c1 is tested against NUL first.
  return c1 == c2 && c1 != '\0' && std::strchr(kSpecialChars, c1) != nullptr;
}

void ConvertLine(TextLine& line) {
  static const TextLine kLess("<");
  static const TextLine kGreater(">");
  static const TextLine kQuote("\"");
  static const TextLine kLessRef("&lt;");
  static const TextLine kGreaterRef("&gt;");
  static const TextLine kQuoteRef("&quot;");
  // "&" stays: a reference written in the help text is meant for the page.
  // Most lines hold none of the three; one pass tells.
  if (NeedsEscaping(line)) {
    ReplaceAll(line, kLess, kLessRef);
    ReplaceAll(line, kGreater, kGreaterRef);
    ReplaceAll(line, kQuote, kQuoteRef);
  }
  if (Length(line) == 0) return;

  lineCentered = false;
  if (CharAt(line, 1) == '^') {
    lineCentered = true;
    Write(htmFile, kCenterOpen);
    Remove(line, 1, 1);
  }

  const int n = Length(line);
  bool highlight = false;
  bool colorSpan = false;
  int p = 1;
  while (p <= n) {
    char c = LookAt(line, n, p);
    char next = LookAt(line, n, p + 1);
    if (IsDoubledSpecial(c, next)) {
      Write(htmFile, c);
      p += 2;
    } else if (c == '#') {
      Write(htmFile, highlight ? kSpanClose : kHighOpen);
      highlight = !highlight;
      ++p;
    } else if (c == '~') {
      int after = WriteHyperlink(line, n, p);
      if (after == 0) {
        // An incomplete link loses nothing: its "~" is plain text and the
        // rest of the line is scanned as usual.
        Write(htmFile, c);
        ++p;
      } else {
        p = after;
      }
    } else if (colorMarker != '\0' && c == colorMarker && next == '-') {
      if (colorSpan) Write(htmFile, kSpanClose);
      colorSpan = false;
      p += 2;
    } else if (colorMarker != '\0' && c == colorMarker && IsColorDigit(next) &&
               IsColorDigit(LookAt(line, n, p + 2))) {
      if (colorSpan) Write(htmFile, kSpanClose);
      Write(htmFile, kColorOpen);
      Write(htmFile, next);
      Write(htmFile, LookAt(line, n, p + 2));
      Write(htmFile, '>');
      colorSpan = true;
      p += 3;
    } else {
      // No rule can begin at a character outside this set, so a run of
      // them is written as it stands, in one piece.
      // The characters of kSpecialChars and the marker; with no marker the
      // "~" stands in for it.
      const char marker = colorMarker != '\0' ? colorMarker : '~';
      int end = p + 1 + FindFirstOfFive(line.cells + p, n - p, '~', '#', '@',
                                        '\\', marker);
      Write(htmFile, std::string_view(line.cells + p - 1,
                                      static_cast<size_t>(end - p)));
      p = end;
    }
  }
  // Highlight and colour spans left open stay open; only the centred span
  // belongs to this line alone.
  if (lineCentered) Write(htmFile, kSpanClose);
}
