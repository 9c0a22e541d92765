// The second pass: the page's body, topic by topic, from the help file's
// lines as they come.
#ifndef VELLOMAR_CONVERT_TOPICS_H_
#define VELLOMAR_CONVERT_TOPICS_H_

#include <string>
#include <string_view>

#include "convert/help_facts.h"
#include "convert/line_markup.h"
#include "text/text_writer.h"

// Where the topic converter stands: in the header section before the first
// topic, at a topic line, among its title lines, among the empty lines
// after them, in its body; or done.
enum class TopicState { kHeader, kTopic, kTitle, kBlankSkip, kBody, kClosed };

// What a line of the help file is to the topic converter.
enum class LineKind {
  kText,     // a title or body line
  kTopic,    // "@Name": a topic begins
  kDropped,  // "@+", "@-": marks for FAR's own printing, never shown
  kAlias,    // "@Name=Topic": another name of a topic, no topic itself
  kRule,     // "@=" or "@=c": a horizontal line across the window
  kAnchor,   // "@??name": far2l's place to jump to inside a topic
  kMacro,    // "<!Macro:Area!>": FAR lists the session's macros there
};
LineKind KindOfLine(std::string_view line);
// The line without the spaces and TABs at its end, as FAR reads names.
std::string_view TrimBlanks(std::string_view line);

// The tab stops when the header names none.
constexpr int kDefaultTabSize = 8;

struct TopicConverter {
  TopicConverter(TextWriter& pageWriter, const HelpFacts& facts)
      : page(pageWriter),
        markup(facts.colorMarker),
        utf8(facts.encoding == TextEncoding::kUtf8) {}
  TopicConverter(const TopicConverter&) = delete;
  TopicConverter& operator=(const TopicConverter&) = delete;

  TextWriter& page;
  LineMarkup markup;
  const bool utf8;  // a character is one column, whatever its bytes
  TopicState state = TopicState::kHeader;
  bool firstTitle = false;
  // From the header's option lines.
  int tabSize = kDefaultTabSize;
  std::string startPosition;  // removed once from each title and body line
  // The current topic's name, for the anchors inside it.
  std::string topic;
  // A title or body line with its tabs expanded, and a title line without
  // its "$" and "#" characters.
  char prepared[kHelpLineCapacity];
  char title[kHelpLineCapacity];
};

// Takes the help file's next line (the page's head is written already);
// last tells that no line follows it.
void TakeLine(TopicConverter& topics, std::string_view line, bool last);
// Ends the page with its foot, after the last line; a file of no line at
// all gets its foot alone.
void FinishTopics(TopicConverter& topics);

#endif  // VELLOMAR_CONVERT_TOPICS_H_
