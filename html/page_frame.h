// The page's head with its style sheet and colour rules, and its foot.
#ifndef VELLOMAR_HTML_PAGE_FRAME_H_
#define VELLOMAR_HTML_PAGE_FRAME_H_

#include <string_view>

#include "convert/color_codes.h"
#include "text/byte_stream.h"
#include "text/text_line.h"
#include "text/text_writer.h"

// One HTML colour for each colour digit, in the order of kHexDigits.
extern const char* const kColorPalette[kColorCount];

// The HTML colour of a console colour index, 0 to 255, as "#RRGGBB": 0 to
// 15 those of kColorPalette, 16 to 231 xterm's 6x6x6 cube, 232 to 255 its
// 24 greys.
std::string_view ConsoleColorValue(int index);

// The palette value of an upper-case colour digit; "#000000" for any other
// character, lower-case letters included.
TextLine ColorValue(char c);

// The head, from "<HTML>" to the "<PRE>" that opens the text, with the
// title escaped ("<", ">", "&" and the double quote as their references)
// and one style rule line for each
// background and each foreground colour in use. The page's encoding names
// its character set; the title, code page 866, is written in it.
void WriteHtmlHeader(TextWriter& page, const TextLine& title,
                     const ColorPairTable& colorPairs, TextEncoding encoding);
// The page's title, code page 866, in the page's encoding, escaped.
void WritePageTitle(TextWriter& page, const TextLine& title,
                    TextEncoding encoding);
// A style rule line for each background and each foreground colour in use.
void WriteColorRules(TextWriter& page, const ColorPairTable& colorPairs);

// "</PRE>", "</BODY>" and "</HTML>", with no line end before them: a last
// text line still open takes "</PRE>".
void WriteHtmlFooter(TextWriter& page);

#endif  // VELLOMAR_HTML_PAGE_FRAME_H_
