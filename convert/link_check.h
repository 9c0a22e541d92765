// What a conversion finds for a help file's author: links that go nowhere
// or only by luck, topics nothing reaches, lines FAR cannot show whole.
#ifndef VELLOMAR_CONVERT_LINK_CHECK_H_
#define VELLOMAR_CONVERT_LINK_CHECK_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "text/byte_stream.h"

enum class FindingKind {
  kMissingTarget,      // first: the target; second: the topic the page sends
                       // it to instead (empty when the file has no topic)
  kCaseOnlyTarget,     // first: the target; second: the topic it reaches
  kMainHelpLink,       // a note; first: the topic of FAR's main help
  kOtherFileLink,      // a note; first: the target, "<path\>Topic" as written
  kCaseTwins,          // first: this topic; second: the other one, which
                       // stands at line `number`
  kUnreachedTopic,     // first: the topic that no link and no alias names
  kIncompleteLink,     // a "~" with no partner, or "~text~@" with no "@"
  kLongLine,           // number: the line's characters, over FAR 1.x's 300
  kOverlongLine,       // over 65,536 bytes: the rest was skipped
  kAliasWithoutTopic,  // first: the alias; second: the topic it names,
                       // which the file lacks
  kSplitLink,  // a note: the link's text runs over the line end into the
               // next line, which FAR joins onto this one
};

// How much a finding matters. An error breaks the help in FAR (a link that
// goes nowhere, a topic no link can tell from another); a warning works in
// FAR 3 and far2l but not in FAR 1.x or not on the page; a note tells of
// something that works, for the author to know.
enum class Severity { kError, kWarning, kNote };

inline Severity SeverityOf(FindingKind kind) {
  switch (kind) {
    case FindingKind::kMissingTarget:
    case FindingKind::kCaseTwins:
    case FindingKind::kIncompleteLink: return Severity::kError;
    case FindingKind::kCaseOnlyTarget:
    case FindingKind::kLongLine:
    case FindingKind::kOverlongLine:
    case FindingKind::kAliasWithoutTopic: return Severity::kWarning;
    case FindingKind::kMainHelpLink:
    case FindingKind::kOtherFileLink:
    case FindingKind::kUnreachedTopic:
    case FindingKind::kSplitLink: return Severity::kNote;
  }
  return Severity::kError;
}

// Names as the help file writes them, in its encoding. first is text of
// the finding's line (a target as written) or a topic's name, kept once for
// the line; second is always a name the first pass learnt (a topic's, or
// an alias's target), so it is a view into the facts the conversion was
// given, which outlive the log: a
// finding never copies a topic's name, however long, for each link that
// falls back to it.
struct Finding {
  long line = 0;
  FindingKind kind = FindingKind::kIncompleteLink;
  std::string first;
  std::string_view second;
  long number = 0;
};

// Filled by a conversion that is given it: every finding, in the order of
// the lines.
struct HelpFacts;
struct CheckLog {
  TextEncoding encoding = TextEncoding::kCp866;  // of the names
  std::vector<Finding> findings;
  // The facts the findings' names are views into, when the conversion
  // learnt them itself (ConvertHelpFile); a caller that gave the facts
  // keeps them.
  std::shared_ptr<const HelpFacts> facts;
};

#endif  // VELLOMAR_CONVERT_LINK_CHECK_H_
