// The markup of one line of help text, parsed into runs: highlighting,
// links with their targets resolved, colour codes, doubled specials and
// centring. Nothing is written here; a renderer writes the runs.
#ifndef VELLOMAR_CONVERT_LINE_MARKUP_H_
#define VELLOMAR_CONVERT_LINE_MARKUP_H_

#include <string_view>

#include "convert/line_rules.h"
#include "convert/runs.h"

// Parses the line (at most kHelpLineCapacity bytes, as reading keeps them);
// the runs point into line, into the names and into parse, valid until the
// next call. An empty line gives no run and leaves centered as it was.
//
// The rules read the line as escaping leaves it ("<", ">" and the double
// quote as references): where a rule would meet a reference's own
// characters, the scan behaves as it would on the escaped line.
// controls: whether the line may hold a control byte, for a caller that
// has looked already.
ParsedLine ParseLine(const LineRules& rules, LineState& state,
                     std::string_view line, bool controls, LineParse& parse);
ParsedLine ParseLine(const LineRules& rules, LineState& state,
                     std::string_view line, LineParse& parse);

#endif  // VELLOMAR_CONVERT_LINE_MARKUP_H_
