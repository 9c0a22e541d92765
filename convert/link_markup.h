// The links of a line, "~text~@Target@": found in the line markup's view
// and written with their targets resolved.
#ifndef VELLOMAR_CONVERT_LINK_MARKUP_H_
#define VELLOMAR_CONVERT_LINK_MARKUP_H_

#include <climits>
#include <string_view>

#include "convert/line_markup.h"
#include "convert/scan_line.h"
#include "text/text_writer.h"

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

// Adds a finding of the link check at the line's number, when a check is
// made.
void AddFinding(LinkContext& links, FindingKind kind, std::string_view first,
                std::string_view second = {});

// The hyperlink whose "~" stands at p. Returns the position after it, or -1
// when the link is incomplete and nothing has been written.
int WriteHyperlink(TextWriter& page, const ScanLine& s, int p,
                   LinkSearches& searches, LinkContext& links);

#endif  // VELLOMAR_CONVERT_LINK_MARKUP_H_
