// The second pass: the help file's lines as they come, topic by topic,
// handed to a renderer through the paragraph stage.
#ifndef VELLOMAR_CONVERT_TOPICS_H_
#define VELLOMAR_CONVERT_TOPICS_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/help_facts.h"
#include "convert/line_kinds.h"
#include "convert/line_markup.h"
#include "convert/page_renderer.h"
#include "convert/paragraphs.h"
#include "convert/topic_check.h"
#include "text/line_reader.h"

// Where the topic converter stands: in the header section before the first
// topic, at a topic line, among its title lines, among the empty lines
// after them, in its body; or done.
enum class TopicState { kHeader, kTopic, kTitle, kBlankSkip, kBody, kClosed };

struct TopicConverter;
// FAR's layout parses its rows with the page's rules and colour state.
class FarRows final : public RowParser {
 public:
  explicit FarRows(TopicConverter& topics) : topics_(topics) {}
  ParsedLine ParseRow(std::string_view text, bool centring) override;

 private:
  TopicConverter& topics_;
};

struct TopicConverter {
  TopicConverter(PageRenderer& renderer, const HelpFacts& helpFacts,
                 const ConvertOptions& options = {});
  TopicConverter(const TopicConverter&) = delete;
  TopicConverter& operator=(const TopicConverter&) = delete;

  PageRenderer& renderer;
  Paragraphs paragraphs;
  const HelpFacts& facts;
  Translations* translations = nullptr;
  LineRules rules;
  LineState lineState;
  LineParse parse;
  // FAR's layout: its rows are parsed with rules of their own (every
  // character as written, no findings) and a colour state of their own;
  // the lines are parsed as above for the check alone.
  const bool farLayout;
  LineRules farRules;
  LineState farState;
  std::unique_ptr<LineParse> rowParse;
  FarRows rows{*this};
  const bool utf8;  // a character is one column, whatever its bytes
  TopicState state = TopicState::kHeader;
  bool firstTitle = false;
  // From the header's option lines, as the first pass learnt them.
  const int tabSize;
  const std::string_view startPosition;  // removed once from each title
                                         // and body line
  // The current topic's name, for the anchors inside it; the first pass's
  // next topic of a new name, and the next alias to write an anchor.
  std::string topic;
  int nextTopic = 0;
  size_t nextAlias = 0;
  bool firstOfName = false;  // the current topic is the first of its name
  // The link check, when one is made: the line being read, the topics that
  // a link reaches, and the line of each topic of a new name.
  CheckLog* check = nullptr;
  long line = 0;
  std::vector<bool> reached;
  std::vector<long> topicLines;
  SplitLinks split;  // a body line held for a link over its end
  std::vector<LanguageLink> languageLinks;
  // A title or body line with its tabs expanded, and a title line without
  // its "$" and "#" characters.
  char prepared[kHelpLineCapacity];
  char title[kHelpLineCapacity];
};

// The title line without its "$", every "#" (a doubled "##" too) and the
// spaces at its start, as the page shows it; into storage, which holds the
// line's length.
std::string_view CleanTitleLine(std::string_view line, char* storage);

// Takes the help file's next line (the page's head is written already);
// last tells that no line follows it.
void TakeLine(TopicConverter& topics, const HelpLine& line, bool last);
// Ends the page with its foot, after the last line; a file of no line at
// all gets its foot alone. With a link check, adds the findings of the
// topics, and puts all in the order of the lines.
void FinishTopics(TopicConverter& topics);

#endif  // VELLOMAR_CONVERT_TOPICS_H_
