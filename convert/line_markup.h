// The markup of one line of help text, turned into HTML on the page.
#ifndef VELLOMAR_CONVERT_LINE_MARKUP_H_
#define VELLOMAR_CONVERT_LINE_MARKUP_H_

#include <cstdint>
#include <string_view>

#include "convert/conversion.h"

// The special characters, "~", "#", "@" and "\\": doubled, each stands for
// itself.
inline bool IsSpecial(char c) {
  return c == '~' || c == '#' || c == '@' || c == '\\';
}
// A link target beginning with one of these five-character texts is an
// outside address; any other target names a topic. "https" is ours: the
// help files of today link to https addresses.
constexpr int kExternalLinkPrefixCount = 7;
constexpr std::string_view kExternalLinkPrefixes[kExternalLinkPrefixCount] = {
    "file:", "ftp:/", "http:", "mailt", "news:", "telne", "https"};

bool IsDoubledSpecial(char c1, char c2);

// Writes the HTML of the line (at most kHelpLineCapacity bytes, as reading
// keeps them) to the page, whole, with no line end; nothing at all for an
// empty line. Sets the conversion's lineCentered for a line
// that is not empty. Its time grows with the line's length, whatever the
// line holds.
//
// The rules read the line as escaping leaves it ("<", ">" and the double
// quote as references), and escaping is done while the line is written; so
// where a rule would meet a reference's own characters, the scan behaves as
// it would on the escaped line.
void ConvertLine(Conversion& conversion, std::string_view line);

// The bytes where a rule may begin, for the conversion's marker: what a
// reader marks in a line for ConvertMarkedLine.
const ByteSet& MakeRuleStarts(Conversion& conversion);
inline const ByteSet& RuleStarts(Conversion& conversion) {
  if (conversion.ruleStartsMade &&
      conversion.ruleStartsMarker == conversion.colorMarker) {
    return conversion.ruleStarts;
  }
  return MakeRuleStarts(conversion);
}
// ConvertLine for a line whose rule starts are marked already: bit
// offset + i of marks stands for the line's byte i, marked by RuleStarts.
void ConvertMarkedLine(Conversion& conversion, std::string_view line,
                       const std::uint64_t* marks, int offset);

#endif  // VELLOMAR_CONVERT_LINE_MARKUP_H_
