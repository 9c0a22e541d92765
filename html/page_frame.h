// The page's head with its style sheet, and its foot.
#ifndef VELLOMAR_HTML_PAGE_FRAME_H_
#define VELLOMAR_HTML_PAGE_FRAME_H_

#include "text/text_line.h"

// One HTML colour for each colour digit, in the order of kHexDigits.
extern const char* const kColorPalette[16];

// The palette value of an upper-case colour digit; "#000000" for any other
// character, lower-case letters included.
TextLine ColorValue(char c);
void WriteHtmlHeader();
void WriteHtmlFooter();

#endif  // VELLOMAR_HTML_PAGE_FRAME_H_
