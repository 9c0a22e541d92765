// Letter case as FAR ignores it when it compares topic names.
#ifndef VELLOMAR_TEXT_LETTER_CASE_H_
#define VELLOMAR_TEXT_LETTER_CASE_H_

#include <string>
#include <string_view>

#include "text/byte_stream.h"

// text with every capital letter made small: A-Z, and the Cyrillic capitals
// of code page 866 (80-9F, F0, F2, F4, F6) or of UTF-8 (U+0400-U+042F). Any
// other byte, and any other character, stays as it is. Appended to out.
void AppendLowerCase(std::string_view text, TextEncoding encoding,
                        std::string* out);

#endif  // VELLOMAR_TEXT_LETTER_CASE_H_
