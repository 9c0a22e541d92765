// What the link check finds of lines and of topics, apart from the links.
#ifndef VELLOMAR_CONVERT_TOPIC_CHECK_H_
#define VELLOMAR_CONVERT_TOPIC_CHECK_H_

#include <vector>

#include "convert/link_check.h"
#include "convert/topic_names.h"
#include "text/line_reader.h"

// A line that FAR cannot show whole: over 300 characters (a UTF-8
// character counts one), or over 65,536 bytes.
void CheckLine(CheckLog& check, const HelpLine& help, bool utf8);

// Once every line is converted: topics whose names differ only in letter
// case, and topics that no link (reached) and no alias names, each at its
// first line (topicLines, by topic); then every finding in the order of the
// lines.
void CheckTopics(CheckLog& check, const TopicNames& names,
                 const std::vector<bool>& reached,
                 const std::vector<long>& topicLines);

#endif  // VELLOMAR_CONVERT_TOPIC_CHECK_H_
