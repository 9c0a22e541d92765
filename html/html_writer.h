// Everything of the page's text that is HTML rather than help text: the
// escaping of the three characters that would read as markup, and the tags
// of anchors, title, centred, highlighted and coloured spans and links.
#ifndef VELLOMAR_HTML_HTML_WRITER_H_
#define VELLOMAR_HTML_HTML_WRITER_H_

#include <string_view>

#include "text/text_file.h"

// The character reference that stands for c on the page: "&lt;", "&gt;" or
// "&quot;" for "<", ">" and the double quote, empty for any other byte
// ("&" stays, so that a reference written in the help text stays one).
std::string_view CharacterReference(char c);
inline bool NeedsEscaping(char c) { return !CharacterReference(c).empty(); }

// Writes text with every "<", ">" and double quote as its reference; runs
// of other bytes go in one piece.
void WriteEscaped(TextFile& page, std::string_view text);

// <a name="NAME"> with the name escaped, so that a link target, which is
// escaped alike, meets it; the anchor is never closed.
void WriteAnchor(TextFile& page, std::string_view name);

void WriteTitleSpanStart(TextFile& page);     // <span class="top1">
void WriteCenteredSpanStart(TextFile& page);  // <span class="center1">
void WriteHighlightStart(TextFile& page);     // <span class="high1">
// <span class=cBF>, the two digits as the help text wrote them.
void WriteColorSpanStart(TextFile& page, char background, char foreground);
void WriteSpanEnd(TextFile& page);  // </span>

// A link is written as: WriteLinkStart, the target, WriteLinkText, the
// link's text, WriteLinkEnd. A topic's target gets the "#" of an anchor on
// the same page; an outside address does not.
void WriteLinkStart(TextFile& page, bool outsideAddress);
void WriteLinkText(TextFile& page);  // the end of the target: ">
void WriteLinkEnd(TextFile& page);   // </a>

#endif  // VELLOMAR_HTML_HTML_WRITER_H_
