// A whole conversion: both passes over a help file, on files or in memory.
// Start reading here.
#ifndef VELLOMAR_CONVERT_CONVERT_H_
#define VELLOMAR_CONVERT_CONVERT_H_

#include <string>
#include <string_view>

#include "convert/link_check.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/text_writer.h"

// What a conversion is asked beyond the page.
struct ConvertOptions {
  // The address of the page of FAR's main help ("--main-help"), code page
  // 866 as the command line gives it: a ":Topic" link goes there. Empty:
  // such a link is written without an address.
  std::string_view mainHelp;
  // When given, the findings for the help file's author are collected here
  // (the page is written all the same; a checker writes it to nothing).
  CheckLog* check = nullptr;
};

// Both passes: help is open before its first byte and page for writing;
// the whole page, head to foot, goes to page. Neither is closed here; help
// is left at its end. A warning line for each overlong line goes to
// warnings, when given; its failure is ignored, since the page matters and
// the warning does not. The page's sink learns the page's encoding before
// the head is written.
void ConvertHelpFile(LineReader& help, TextWriter& page, const TextLine& title,
                     ByteSink* warnings, const ConvertOptions& options = {});

// The same for a help file held in memory; returns the page, and the
// warnings into *warnings when given.
std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings = nullptr,
                            const ConvertOptions& options = {});

// The warning line for the overlong line of that number, to warnings if
// given; its failure is ignored.
void WriteOverlongWarning(ByteSink* warnings, long lineNumber);

#endif  // VELLOMAR_CONVERT_CONVERT_H_
