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
  kMissingTarget,   // first: the target; second: the topic the page sends
                    // it to instead (empty when the file has no topic)
  kCaseOnlyTarget,  // first: the target; second: the topic it reaches
  kMainHelpLink,    // a note; first: the topic of FAR's main help
  kOtherFileLink,   // a note; first: the target, "<path\>Topic" as written
  kCaseTwins,       // first: this topic; second: the other one, which
                    // stands at line `number`
  kUnreachedTopic,  // first: the topic that no link and no alias names
  kIncompleteLink,  // a "~" with no partner, or "~text~@" with no "@"
  kLongLine,        // number: the line's characters, over FAR's 300
  kOverlongLine,    // over 65,536 bytes: the rest was skipped
};

// A note tells of something that works elsewhere: it does not count.
inline bool IsNote(FindingKind kind) {
  return kind == FindingKind::kMainHelpLink ||
         kind == FindingKind::kOtherFileLink;
}

// Names as the help file writes them, in its encoding. first is text of
// the finding's line (a target as written) or a topic's name, kept once for
// the line; second is always a name of the first pass's topics, so it is a
// view into the facts the conversion was given, which outlive the log: a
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
