// The second pass: the page's body, topic by topic, from the help file's
// lines as they come.
#ifndef VELLOMAR_CONVERT_TOPICS_H_
#define VELLOMAR_CONVERT_TOPICS_H_

#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/help_facts.h"
#include "convert/line_kinds.h"
#include "convert/line_markup.h"
#include "text/line_reader.h"
#include "text/text_writer.h"

// Where the topic converter stands: in the header section before the first
// topic, at a topic line, among its title lines, among the empty lines
// after them, in its body; or done.
enum class TopicState { kHeader, kTopic, kTitle, kBlankSkip, kBody, kClosed };

// The tab stops when the header names none.
constexpr int kDefaultTabSize = 8;

struct TopicConverter {
  // The options as the conversion was given them, with the address of
  // FAR's main help page in the help file's encoding, escaped; viaCp866:
  // the page's text is code page 866 on its way to a UTF-8 page.
  TopicConverter(TextWriter& pageWriter, const HelpFacts& helpFacts,
                 const ConvertOptions& options = {},
                 std::string_view mainHelp = {}, bool viaCp866 = false);
  TopicConverter(const TopicConverter&) = delete;
  TopicConverter& operator=(const TopicConverter&) = delete;

  TextWriter& page;
  const HelpFacts& facts;
  Translations* translations = nullptr;
  const bool viaCp866;
  LineMarkup markup;
  const bool utf8;  // a character is one column, whatever its bytes
  TopicState state = TopicState::kHeader;
  bool firstTitle = false;
  // From the header's option lines.
  int tabSize = kDefaultTabSize;
  std::string startPosition;  // removed once from each title and body line
  // The current topic's name, for the anchors inside it; the first pass's
  // next topic of a new name, and the next alias to write an anchor.
  std::string topic;
  int nextTopic = 0;
  size_t nextAlias = 0;
  // With a link check: the line of each topic of a new name.
  std::vector<long> topicLines;
  // A title or body line with its tabs expanded, and a title line without
  // its "$" and "#" characters.
  char prepared[kHelpLineCapacity];
  char title[kHelpLineCapacity];
};

// Takes the help file's next line (the page's head is written already);
// last tells that no line follows it.
void TakeLine(TopicConverter& topics, const HelpLine& line, bool last);
// Ends the page with its foot, after the last line; a file of no line at
// all gets its foot alone. With a link check, adds the findings of the
// topics, and puts all in the order of the lines.
void FinishTopics(TopicConverter& topics);

#endif  // VELLOMAR_CONVERT_TOPICS_H_
