// The second pass over a help file, on files or in memory, handed to a
// renderer. Start reading here: the first pass (first_pass.h) gives the
// facts, this pass reads the lines again and parses each (line_markup.h)
// on its way through the topics (topics.h) and the paragraph stage
// (paragraphs.h) to the renderer (page_renderer.h).
#ifndef VELLOMAR_CONVERT_CONVERT_H_
#define VELLOMAR_CONVERT_CONVERT_H_

#include "convert/convert_options.h"
#include "convert/help_facts.h"
#include "convert/page_renderer.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"

// Reads help, reopened before its first byte, to its end, and hands the
// page to renderer, head to foot. A warning line for each overlong line
// goes to warnings, when given; its failure is ignored, since the page
// matters and the warning does not.
void SecondPass(LineReader& help, const HelpFacts& facts,
                PageRenderer& renderer, ByteSink* warnings,
                const ConvertOptions& options = {});

// The warning line for the overlong line of that number, ended by lineEnd
// (at most two bytes), to warnings if given; its failure is ignored.
void WriteOverlongWarning(ByteSink* warnings, long lineNumber,
                          std::string_view lineEnd);

#endif  // VELLOMAR_CONVERT_CONVERT_H_
