// A whole conversion: both passes over a help file, on files or in memory.
// Start reading here.
#ifndef VELLOMAR_CONVERT_CONVERT_H_
#define VELLOMAR_CONVERT_CONVERT_H_

#include <string>
#include <string_view>

#include "text/byte_stream.h"
#include "text/text_file.h"
#include "text/text_line.h"

// Both passes: help is open for reading before its first byte and page for
// writing; the whole page, head to foot, goes to page. Neither file is
// closed here; help is left at its end.
// A warning line for each overlong line goes to warnings, when given. The
// page's sink learns the page's encoding before the head is written.
void ConvertHelpFile(TextFile& help, TextFile& page, const TextLine& title,
                     ByteSink* warnings);

// The same for a help file held in memory; returns the page, and the
// warnings into *warnings when given.
std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings = nullptr);

#endif  // VELLOMAR_CONVERT_CONVERT_H_
