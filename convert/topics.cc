#include "convert/topics.h"

#include "convert/color_codes.h"
#include "html/html_writer.h"
#include "html/page_frame.h"

namespace {

// A line too short for a second character has none: "@" alone is a topic.
bool IsTopicLine(std::string_view line) {
  char second = line.size() >= 2 ? line[1] : '\0';
  return !line.empty() && line[0] == '@' && second != '+' && second != '-';
}

bool IsDroppedLine(std::string_view line) {
  return line.size() >= 2 && line[0] == '@' &&
         (line[1] == '+' || line[1] == '-');
}

// The title line without its "$", every "#" (a doubled "##" too) and the
// spaces at its start; a leading tab is part of the title.
std::string_view CleanTitleLine(std::string_view line, char* storage) {
  size_t kept = 0;
  bool leading = true;
  for (size_t i = 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '#' || (leading && c == ' ')) continue;
    leading = false;
    storage[kept++] = c;
  }
  return std::string_view(storage, kept);
}

void EndTitle(TopicConverter& topics) {
  WriteSpanEnd(topics.page);
  WriteLineEnd(topics.page);
  WriteLineEnd(topics.page);
}

}  // namespace

void TakeLine(TopicConverter& topics, std::string_view line, bool last) {
  TextWriter& page = topics.page;
  // Every option line of the header section counts, the last one winning
  // over the marker of the first pass.
  if (topics.state == TopicState::kHeader && IsOptionLine(line)) {
    SetMarker(topics.markup, MarkerOfOptionLine(line));
  }
  // The last line is never classified: it ends the page's last text line,
  // which the foot's "</PRE>" then shares. Before it, each state that it
  // ends is left as it would be by any line that ends it.
  for (;;) {
    switch (topics.state) {
      case TopicState::kHeader:
        // A line shorter than two characters never ends the header.
        if (last || (line.size() >= 2 && IsTopicLine(line))) {
          topics.state = TopicState::kTopic;
          continue;
        }
        return;
      case TopicState::kTopic:
        if (last) break;
        WriteAnchor(page, line.substr(1));
        WriteTitleSpanStart(page);
        topics.firstTitle = true;
        topics.state = TopicState::kTitle;
        return;
      case TopicState::kTitle:
        if (last || line.empty() || line[0] != '$') {
          EndTitle(topics);
          topics.state = TopicState::kBlankSkip;
          continue;
        }
        if (!topics.firstTitle) WriteLineEnd(page);
        ConvertLine(topics.markup, CleanTitleLine(line, topics.title), page);
        topics.firstTitle = false;
        return;
      case TopicState::kBlankSkip:
        if (last || !line.empty()) {
          topics.state = TopicState::kBody;
          continue;
        }
        return;
      case TopicState::kBody:
        if (last || IsTopicLine(line)) {
          topics.state = TopicState::kTopic;
          continue;
        }
        if (!IsDroppedLine(line)) {
          ConvertLine(topics.markup, line, page);
          WriteLineEnd(page);
        }
        return;
      case TopicState::kClosed:
        return;
    }
    break;
  }
  ConvertLine(topics.markup, line, page);
  WriteHtmlFooter(page);
  topics.state = TopicState::kClosed;
}

void FinishTopics(TopicConverter& topics) {
  if (topics.state != TopicState::kClosed) TakeLine(topics, {}, true);
}
