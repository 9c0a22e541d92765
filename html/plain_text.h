// The text of a help file as plain UTF-8, with no markup: the second
// renderer, beside the page's. A site's index shows the topics' titles so.
#ifndef VELLOMAR_HTML_PLAIN_TEXT_H_
#define VELLOMAR_HTML_PLAIN_TEXT_H_

#include <string>
#include <string_view>

#include "convert/help_facts.h"
#include "convert/runs.h"

// The text of a parsed line as the page shows it: highlighting, colours and
// centring gone, a link's text kept and its target gone; the help file's
// encoding converted to UTF-8 (utf8: the file is UTF-8 already).
void AppendPlainText(std::string& out, const ParsedLine& line, bool utf8);

// The topic's first title line as plain text, blanks at both ends trimmed
// and TABs as spaces; empty for a topic of no title.
std::string PlainTitle(const HelpFacts& facts, int topic);

#endif  // VELLOMAR_HTML_PLAIN_TEXT_H_
