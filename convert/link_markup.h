// The links of a line, "~text~@Target@": found in the parser's view of the
// line and given as runs, with their targets resolved.
#ifndef VELLOMAR_CONVERT_LINK_MARKUP_H_
#define VELLOMAR_CONVERT_LINK_MARKUP_H_

#include <climits>
#include <string_view>

#include "convert/line_rules.h"
#include "convert/marked_line.h"

// Where a search for a closing character is known to fail. A search walks
// in steps of one, or of two over a doubled special, so it enters every run
// of the closing character at the run's first character, and it stops in
// the first run of odd length. Once a search from a position outside such
// a run has failed, any later search from outside a run fails too: without
// this a line of many "~" and no "@" would be searched to its end from
// every "~".
struct ClosingSearch {
  char closing;
  int failsFrom = INT_MAX;
};

struct LinkSearches {
  ClosingSearch tilde{'~'};
  ClosingSearch at{'@'};
};

// Adds a finding of the link check, when a check is made.
void AddFinding(const LineRules& rules, LineParse& parse, FindingKind kind,
                std::string_view first, std::string_view second = {});

// The hyperlink whose "~" stands at p: its runs. Returns the position after
// it, or -1 when the link is incomplete and no run has been added.
int ParseHyperlink(const LineRules& rules, LineParse& parse,
                   const MarkedLine& s, int p, LinkSearches& searches);

#endif  // VELLOMAR_CONVERT_LINK_MARKUP_H_
