// How text is written on a page: the one table that says, for each byte,
// what stands for it, in the few variants a page needs (help text with its
// control bytes as references or as they are, text from outside the help
// file, an address from the command line).
#ifndef VELLOMAR_HTML_ESCAPING_H_
#define VELLOMAR_HTML_ESCAPING_H_

#include <array>
#include <string>
#include <string_view>

#include "text/cp866.h"
#include "text/text_writer.h"

// Each byte as it is written, padded to eight bytes, so that a byte takes
// one copy of eight and a step of its length, with no branch.
struct Expansion {
  char bytes[8];
  int length;
};
using Escapes = std::array<Expansion, 256>;

// "<", ">" and the double quote are always references. "&" is one in text
// from outside the help file (ampersand); in help text it stays, so that a
// reference written there stays one. HTML allows no control characters but
// TAB, LF and CR: with glyphs, each of the others stands for its code page
// 866 glyph, as FAR shows it ("&#9786;" for 01, the smiling face; "&#8594;"
// for 1A, the arrow), and NUL, which has none, is dropped (dropNul).
// breaksAsSpaces: LF and CR, which a text of one line from outside (a file's
// name) may still hold, stand for spaces.
constexpr Escapes MakeEscapes(bool ampersand, bool glyphs, bool dropNul,
                              bool breaksAsSpaces = false) {
  Escapes escapes{};
  for (int b = 0; b < 256; ++b) {
    Expansion& e = escapes[static_cast<size_t>(b)];
    std::string_view reference = b == '<'                ? "&lt;"
                                 : b == '>'              ? "&gt;"
                                 : b == '"'              ? "&quot;"
                                 : b == '&' && ampersand ? "&amp;"
                                                         : "";
    if (!reference.empty()) {
      for (size_t i = 0; i < reference.size(); ++i) e.bytes[i] = reference[i];
      e.length = static_cast<int>(reference.size());
      continue;
    }
    if (b == 0 && dropNul) continue;
    if (breaksAsSpaces && (b == '\n' || b == '\r')) {
      e.bytes[0] = ' ';
      e.length = 1;
      continue;
    }
    unsigned glyph =
        glyphs ? ControlGlyphOf866(static_cast<unsigned char>(b)) : 0;
    if (glyph == 0) {
      e.bytes[0] = static_cast<char>(b);
      e.length = 1;
      continue;
    }
    char digits[6] = {};
    int count = 0;
    for (; glyph > 0; glyph /= 10) {
      digits[count++] = static_cast<char>('0' + glyph % 10);
    }
    e.bytes[e.length++] = '&';
    e.bytes[e.length++] = '#';
    while (count > 0) e.bytes[e.length++] = digits[--count];
    e.bytes[e.length++] = ';';
  }
  return escapes;
}

// Help text on a page whose control bytes are references, and on one whose
// sink shows them as their glyphs' characters (a page made UTF-8).
inline constexpr Escapes kHelpEscapes = MakeEscapes(false, true, true);
inline constexpr Escapes kHelpRawEscapes = MakeEscapes(false, false, true);
// Help text in FAR's layout, which shows every character as written: "&"
// too is a reference, so "&nbsp;" in a help text shows as "&nbsp;".
inline constexpr Escapes kFarHelpEscapes = MakeEscapes(true, true, true);
inline constexpr Escapes kFarHelpRawEscapes = MakeEscapes(true, false, true);
// Text from outside the help file: a title, a name in the index. Its
// control bytes are glyph references and NUL is dropped, as on the pages,
// so none reaches a page or the index as it is; a line break is a space.
inline constexpr Escapes kOutsideEscapes = MakeEscapes(true, true, true, true);
// An address from the command line, written into a help file's page.
inline constexpr Escapes kAddressEscapes = MakeEscapes(true, true, true);

// Whether the byte is written as anything but itself.
inline bool IsEscaped(const Escapes& escapes, char c) {
  const Expansion& e = escapes[static_cast<unsigned char>(c)];
  return e.length != 1 || e.bytes[0] != c;
}

// Writes help text that holds no "<", ">" or double quote, through the help
// table: a run of bytes with no control byte goes in one piece.
void WriteHelpText(TextWriter& page, std::string_view text,
                   const Escapes& escapes);
// Writes text through the table; runs of bytes that stand for themselves go
// in one piece.
void WriteEscaped(TextWriter& page, std::string_view text,
                  const Escapes& escapes);
// The same for text known to hold such characters often: byte by byte
// through the table, with no search.
void WriteEscapedDensely(TextWriter& page, std::string_view text,
                         const Escapes& escapes);
// The same into a string.
void AppendEscaped(std::string& out, std::string_view text,
                   const Escapes& escapes);

// Text and addresses from outside the help file, UTF-8 (a site's): as they
// are, or, when the page's text is code page 866 on its way to UTF-8
// (viaCp866), with every character beyond ASCII as a reference ("&#1056;")
// or, in an address, every byte beyond ASCII as "%D0". The text is escaped
// ("<", ">", "&" and the double quote); the address is escaped already.
void WriteUtf8Text(TextWriter& page, std::string_view text, bool viaCp866);
void WriteUtf8Address(TextWriter& page, std::string_view address,
                      bool viaCp866);

#endif  // VELLOMAR_HTML_ESCAPING_H_
