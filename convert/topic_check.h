// What the link check finds of lines and of topics, apart from the links
// of a single line: links that run over a line end, aliases, topics.
#ifndef VELLOMAR_CONVERT_TOPIC_CHECK_H_
#define VELLOMAR_CONVERT_TOPIC_CHECK_H_

#include <string>
#include <string_view>
#include <vector>

#include "convert/line_rules.h"
#include "convert/link_check.h"
#include "convert/topic_names.h"
#include "text/line_reader.h"

// A line that FAR cannot show whole: over 300 characters (a UTF-8
// character counts one), or over 65,536 bytes.
void CheckLine(CheckLog& check, const HelpLine& help, bool utf8);

// An alias line ("@Name=Topic") whose topic the file lacks.
void CheckAlias(CheckLog& check, const TopicNames& names, std::string_view line,
                long number);

// FAR joins a body line that starts in column 0 onto the paragraph above,
// so a link whose "~text" ends one line and whose "~@Topic@" starts the
// next is one link to it. The check holds back the findings of a body line
// with an incomplete link until the next line shows whether FAR joins the
// two; the page is never told.
struct SplitLinks {
  // "@-" turns FAR's formatting off: each line is a row of its own.
  bool formatting = true;
  // The line held: its number, its text as FAR joins it (all of it, or
  // what follows a link it took from the line before), and what it found.
  bool held = false;
  long line = 0;
  std::string text;
  std::vector<Finding> findings;
  std::vector<int> reached;
  // Storage for the texts and parses of a join.
  std::string joined;
  std::string fixed;
  LineParse parse;
};

// A body line of text, tabs expanded and its marker removed, once the
// converter has parsed it with rules into parse (whose findings and
// reached topics the check has not taken yet): with the line held before
// it, when FAR joins the two, a link over the line end is one link; the
// findings go to check (or this line is held in turn), the topics its
// links reach to reached.
void CheckBodyLine(SplitLinks& split, CheckLog& check,
                   std::vector<bool>& reached, const LineRules& rules,
                   std::string_view text, long number, const LineParse& parse);
// Any other line, or the end: the line held keeps its findings.
void ReleaseHeldLine(SplitLinks& split, CheckLog& check,
                     std::vector<bool>& reached);

// Once every line is converted: topics whose names differ only in letter
// case, and topics that no link (reached) and no alias names, each at its
// first line (topicLines, by topic); then every finding in the order of the
// lines.
void CheckTopics(CheckLog& check, const TopicNames& names,
                 const std::vector<bool>& reached,
                 const std::vector<long>& topicLines);

#endif  // VELLOMAR_CONVERT_TOPIC_CHECK_H_
