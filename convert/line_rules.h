// What the line parser reads a line against and keeps from line to line:
// the special characters, the rules in force, the state a line leaves, and
// the parser's storage. The parser's parts (the links, the colour codes)
// and its callers share these.
#ifndef VELLOMAR_CONVERT_LINE_RULES_H_
#define VELLOMAR_CONVERT_LINE_RULES_H_

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/link_check.h"
#include "convert/runs.h"
#include "convert/topic_names.h"
#include "text/byte_scan.h"
#include "text/line_reader.h"

// The special characters, "~", "#", "@" and "\\": doubled, each stands for
// itself.
inline bool IsSpecial(char c) {
  return c == '~' || c == '#' || c == '@' || c == '\\';
}
inline bool IsDoubledSpecial(char c1, char c2) {
  return c1 == c2 && IsSpecial(c1);
}

// "<", ">" and the double quote: the page writes each as a reference, and
// the rules read the line as it would stand then (see ParseLine).
inline bool IsEscapedOnThePage(char c) {
  return c == '<' || c == '>' || c == '"';
}
// The reference each of them stands for on the page.
std::string_view ReferenceOf(char c);

// A link target beginning with one of these five-character texts is an
// outside address; any other target names a topic. "https" is ours: the
// help files of today link to https addresses.
constexpr int kExternalLinkPrefixCount = 7;
constexpr std::string_view kExternalLinkPrefixes[kExternalLinkPrefixCount] = {
    "file:", "ftp:/", "http:", "mailt", "news:", "telne", "https"};

// What the rules of a line are read against: the marker in force, and
// what links resolve to.
struct LineRules {
  // The character that introduces a colour code; NUL while none is known.
  char marker = '\0';
  // The bytes where a rule may begin, for that marker (SetMarker).
  ByteSet ruleStarts;
  // Without names, a link's target is taken as it stands.
  const TopicNames* names = nullptr;
  int currentTopic = -1;  // the topic of the line, -1 in the header
  // Whether FAR's main help has a page (":Topic" links get an address).
  bool mainHelp = false;
  // A site's other help files; null for none.
  OtherFiles* otherFiles = nullptr;
  // Whether findings are collected, and the topics links reach.
  bool check = false;
  // FAR's layout: the page shows every character as the help file writes
  // it, so no reference the page writes for "<", ">" or the double quote
  // takes part in the markup (the layout of lines reads the line as it
  // stands with those references in it).
  bool asWritten = false;
  // A "^" first centres the line. FAR's layout reads a paragraph's
  // continuation rows with it off: their "^" is text.
  bool centring = true;
  // The longest line read; the rest of a longer one is not. FAR's layout
  // reads rows, which a cut paragraph's remainder makes longer than a line.
  int capacity = kHelpLineCapacity;
  // Where a rule may begin is found in one pass of the widest search the
  // processor has (tests choose others).
  ScanWidth scanWidth = BestScanWidth();
};
// The markup of the help text that follows reads colour codes with marker.
void SetMarker(LineRules& rules, char marker);
LineRules RulesWithMarker(char marker);

// What goes on from one line to the next: the colour in force (a colour
// code sets it, a colour end or a topic line ends it), and whether the
// last line that was not empty was centred.
struct LineState {
  bool colorInForce = false;
  RunColor color;
  bool centered = false;
};

// The parser's storage, reused from line to line so that a line costs no
// allocation once the longest has been seen: the runs, the findings of
// the line (their line numbers are the caller's), the topics its links
// reach, and the texts that runs point to.
struct LineParse {
  std::vector<Run> runs;
  std::vector<Finding> findings;
  std::vector<int> reached;
  // Targets as the help file writes them, and addresses: a deque, so that
  // a run's view stays where it is while the line's next one is added.
  std::deque<std::string> texts;
  size_t textsUsed = 0;
  // Sized for the rules' capacity on first use.
  std::vector<std::uint64_t> marks;
};

// A text of the parser's own storage for this line, empty.
std::string& NewText(LineParse& parse);

#endif  // VELLOMAR_CONVERT_LINE_RULES_H_
