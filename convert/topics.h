// The second pass: the page's body, topic by topic, from the help file's
// lines as they come.
#ifndef VELLOMAR_CONVERT_TOPICS_H_
#define VELLOMAR_CONVERT_TOPICS_H_

#include <string_view>

#include "convert/help_facts.h"
#include "convert/line_markup.h"
#include "text/text_writer.h"

// Where the topic converter stands: in the header section before the first
// topic, at a topic line, among its title lines, among the empty lines
// after them, in its body; or done.
enum class TopicState { kHeader, kTopic, kTitle, kBlankSkip, kBody, kClosed };

struct TopicConverter {
  TopicConverter(TextWriter& pageWriter, const HelpFacts& facts)
      : page(pageWriter), markup(facts.colorMarker) {}
  TopicConverter(const TopicConverter&) = delete;
  TopicConverter& operator=(const TopicConverter&) = delete;

  TextWriter& page;
  LineMarkup markup;
  TopicState state = TopicState::kHeader;
  bool firstTitle = false;
  // Where a title line is kept without its "$" and "#" characters.
  char title[kHelpLineCapacity];
};

// Takes the help file's next line (the page's head is written already);
// last tells that no line follows it.
void TakeLine(TopicConverter& topics, std::string_view line, bool last);
// Ends the page with its foot, after the last line; a file of no line at
// all gets its foot alone.
void FinishTopics(TopicConverter& topics);

#endif  // VELLOMAR_CONVERT_TOPICS_H_
