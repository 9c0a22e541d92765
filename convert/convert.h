// A whole conversion: both passes over a help file, on files or in memory.
// Start reading here.
#ifndef VELLOMAR_CONVERT_CONVERT_H_
#define VELLOMAR_CONVERT_CONVERT_H_

#include <string>
#include <string_view>

#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/text_writer.h"

// Both passes: help is open before its first byte and page for writing;
// the whole page, head to foot, goes to page. Neither is closed here; help
// is left at its end. A warning line for each overlong line goes to
// warnings, when given; its failure is ignored, since the page matters and
// the warning does not. The page's sink learns the page's encoding before
// the head is written.
void ConvertHelpFile(LineReader& help, TextWriter& page, const TextLine& title,
                     ByteSink* warnings);

// The same for a help file held in memory; returns the page, and the
// warnings into *warnings when given.
std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings = nullptr);

// The warning line for the overlong line of that number, to warnings if
// given; its failure is ignored.
void WriteOverlongWarning(ByteSink* warnings, long lineNumber);

#endif  // VELLOMAR_CONVERT_CONVERT_H_
