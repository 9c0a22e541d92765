// Everything of the page's text that is HTML rather than help text: the
// escaping of the three characters that would read as markup, and the tags
// of anchors, title, centred, highlighted and coloured spans and links.
#ifndef VELLOMAR_HTML_HTML_WRITER_H_
#define VELLOMAR_HTML_HTML_WRITER_H_

#include <array>
#include <string_view>

#include "text/cp866.h"
#include "text/text_writer.h"

// The reference for each byte; empty for the bytes that stand for
// themselves.
inline constexpr std::array<std::string_view, 256> kCharacterReferences = [] {
  std::array<std::string_view, 256> references{};
  references['<'] = "&lt;";
  references['>'] = "&gt;";
  references['"'] = "&quot;";
  return references;
}();

// The character reference that stands for c on the page: "&lt;", "&gt;" or
// "&quot;" for "<", ">" and the double quote, empty for any other byte
// ("&" stays, so that a reference written in the help text stays one).
inline std::string_view CharacterReference(char c) {
  return kCharacterReferences[static_cast<unsigned char>(c)];
}
inline bool NeedsEscaping(char c) {
  return c == '<' || c == '>' || c == '"';
}

// HTML allows no control characters but TAB, LF and CR: each of the others
// stands on the page for its code page 866 glyph, as FAR shows it ("&#9786;"
// for 01, the smiling face; "&#8594;" for 1A, the arrow), and NUL, which
// has none, is dropped. The references' bytes, then for each byte its
// reference; empty for the bytes that stand for themselves, NUL included.
inline constexpr auto kGlyphReferenceBytes = [] {
  std::array<std::array<char, 8>, 256> bytes{};
  for (int b = 0; b < 256; ++b) {
    unsigned glyph = ControlGlyphOf866(static_cast<unsigned char>(b));
    if (glyph == 0) continue;
    char digits[6] = {};
    int count = 0;
    for (; glyph > 0; glyph /= 10)
      digits[count++] = static_cast<char>('0' + glyph % 10);
    std::array<char, 8>& text = bytes[static_cast<size_t>(b)];
    int at = 0;
    text[at++] = '&';
    text[at++] = '#';
    while (count > 0) text[at++] = digits[--count];
    text[at] = ';';
  }
  return bytes;
}();
inline constexpr std::array<std::string_view, 256> kGlyphReferences = [] {
  std::array<std::string_view, 256> references{};
  for (size_t b = 0; b < 256; ++b) {
    const std::array<char, 8>& text = kGlyphReferenceBytes[b];
    size_t length = 0;
    while (length < text.size() && text[length] != '\0') ++length;
    references[b] = std::string_view(text.data(), length);
  }
  return references;
}();
// Whether c is written otherwise than as itself for being a control byte:
// one with a glyph reference, or NUL.
inline bool IsReplacedControl(char c) {
  return c == '\0' || !kGlyphReferences[static_cast<unsigned char>(c)].empty();
}
// Writes help text that holds no "<", ">" or double quote: each control
// byte as its glyph's reference, NUL dropped, the rest as it is.
void WriteHelpText(TextWriter& page, std::string_view text);

// Writes text with every "<", ">" and double quote as its reference and
// each control byte as WriteHelpText writes it; runs of other bytes go in
// one piece.
void WriteEscaped(TextWriter& page, std::string_view text);
// The same for text known to hold such characters often: byte by byte
// through a table, with no search.
void WriteEscapedDensely(TextWriter& page, std::string_view text);

// Text and addresses from outside the help file, UTF-8 (a site's): as they
// are, or, when the page's text is code page 866 on its way to UTF-8
// (viaCp866), with every character beyond ASCII as a reference ("&#1056;")
// or, in an address, every byte beyond ASCII as "%D0". The text is escaped
// ("<", ">", "&" and the double quote); the address is escaped already.
void WriteUtf8Text(TextWriter& page, std::string_view text, bool viaCp866);
void WriteUtf8Address(TextWriter& page, std::string_view address,
                      bool viaCp866);

// <a name="NAME"> with the name escaped, so that a link target, which is
// escaped alike, meets it; the anchor is never closed.
void WriteAnchor(TextWriter& page, std::string_view name);
// <a name="TOPIC??NAME"></a>: a far2l anchor inside a topic, the two names
// escaped alike.
void WriteInnerAnchor(TextWriter& page, std::string_view topic,
                      std::string_view name);

// The tags are written for every line, so they are inline.
inline void WriteTitleSpanStart(TextWriter& page) {
  Write(page, std::string_view("<span class=\"top1\">"));
}
inline void WriteCenteredSpanStart(TextWriter& page) {
  Write(page, std::string_view("<span class=\"center1\">"));
}
inline void WriteHighlightStart(TextWriter& page) {
  Write(page, std::string_view("<span class=\"high1\">"));
}
// <span class=cBF>, the two digits as the help text wrote them.
inline void WriteColorSpanStart(TextWriter& page, char background,
                                char foreground) {
  const char tag[] = {'<', 's', 'p', 'a', 'n', ' ',        'c',        'l',
                      'a', 's', 's', '=', 'c', background, foreground, '>'};
  Write(page, std::string_view(tag, sizeof tag));
}
inline void WriteSpanEnd(TextWriter& page) {
  Write(page, std::string_view("</span>"));
}

// A link is written as: WriteLinkStart, the target, WriteLinkText, the
// link's text, WriteLinkEnd. A topic's target gets the "#" of an anchor on
// the same page; an outside address does not.
inline void WriteLinkStart(TextWriter& page, bool outsideAddress) {
  constexpr std::string_view kStart = "<a class=\"link1\" href=\"#";
  Write(page, outsideAddress ? kStart.substr(0, kStart.size() - 1) : kStart);
}
// The end of the target: ">
inline void WriteLinkText(TextWriter& page) {
  Write(page, std::string_view("\">"));
}
inline void WriteLinkEnd(TextWriter& page) {
  Write(page, std::string_view("</a>"));
}

#endif  // VELLOMAR_HTML_HTML_WRITER_H_
