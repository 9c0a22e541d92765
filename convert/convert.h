// A whole conversion: both passes over a help file, on files or in memory.
// Start reading here.
#ifndef VELLOMAR_CONVERT_CONVERT_H_
#define VELLOMAR_CONVERT_CONVERT_H_

#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "convert/help_facts.h"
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
                     ByteSink* warnings, const ConvertOptions& options = {});

// The two passes apart, for a caller that learns the first pass's facts of
// many help files before it writes any page (a site): ScanHelp (color_scan.h)
// reads help to its end; then, help reopened before its first byte,
// WritePage writes the page as ConvertHelpFile would.
void WritePage(LineReader& help, TextWriter& page, const TextLine& title,
               const HelpFacts& facts, ByteSink* warnings,
               const ConvertOptions& options = {});

// The same for a help file held in memory; returns the page, and the
// warnings into *warnings when given.
std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings = nullptr,
                            const ConvertOptions& options = {});

// The warning line for the overlong line of that number, to warnings if
// given; its failure is ignored.
void WriteOverlongWarning(ByteSink* warnings, long lineNumber);

#endif  // VELLOMAR_CONVERT_CONVERT_H_
