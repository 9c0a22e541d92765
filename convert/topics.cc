#include "convert/topics.h"

#include "convert/color_codes.h"
#include "convert/line_markup.h"
#include "html/html_writer.h"
#include "html/page_frame.h"

namespace {

enum class State {
  kHeader,
  kTopic,
  kTitle,
  kTitleEnd,
  kBlankSkip,
  kBody,
  kClosing
};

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
// spaces at its start, into storage (which the line may stand in already);
// a leading tab is part of the title.
std::string_view CleanTitleLine(std::string_view line, char* storage) {
  size_t kept = 0;
  bool leading = true;
  for (size_t i = 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '#' || (leading && c == ' ')) continue;
    leading = false;
    storage[kept++] = c;  // kept < i: nothing not yet read is overwritten
  }
  return std::string_view(storage, kept);
}

// The current line, with the marks that the help file's reading made for
// it where it has them.
void ConvertCurrentLine(Conversion& conversion) {
  WatchBytes(conversion.help, RuleStarts(conversion));
  const std::uint64_t* marks = nullptr;
  int offset = 0;
  if (MarksOf(conversion.help, conversion.current, &marks, &offset)) {
    ConvertMarkedLine(conversion, conversion.current, marks, offset);
  } else {
    ConvertLine(conversion, conversion.current);
  }
}

// The states from `state` on, with the current line read (none is read
// before the header's first).
void RunStates(Conversion& conversion, State state) {
  TextFile& help = conversion.help;
  TextFile& page = conversion.page;
  bool firstTitle = false;
  while (state != State::kClosing) {
    bool atEnd = AtEnd(help);
    std::string_view line = CurrentLine(conversion);
    switch (state) {
      case State::kHeader:
        // A line shorter than two characters never ends the header, nor
        // does the empty line held before the first read.
        if (atEnd || (line.size() >= 2 && IsTopicLine(line))) {
          state = State::kTopic;
          break;
        }
        ReadHelpLine(conversion);
        // Every option line here counts, the last one winning over the
        // marker of the colour scan.
        if (IsOptionLine(CurrentLine(conversion))) {
          conversion.colorMarker = MarkerOfOptionLine(CurrentLine(conversion));
        }
        break;
      case State::kTopic:
        if (atEnd) {
          state = State::kClosing;
          break;
        }
        WriteAnchor(page, line.substr(1));
        ReadHelpLine(conversion);
        WriteTitleSpanStart(page);
        firstTitle = true;
        state = State::kTitle;
        break;
      case State::kTitle:
        if (atEnd || line.empty() || line[0] != '$') {
          state = State::kTitleEnd;
          break;
        }
        conversion.current = CleanTitleLine(line, conversion.line);
        if (!firstTitle) WriteLineEnd(page);
        ConvertLine(conversion, CurrentLine(conversion));
        firstTitle = false;
        ReadHelpLine(conversion);
        break;
      case State::kTitleEnd:
        WriteSpanEnd(page);
        WriteLineEnd(page);
        WriteLineEnd(page);
        state = State::kBlankSkip;
        break;
      case State::kBlankSkip:
        if (atEnd || !line.empty()) {
          state = State::kBody;
          break;
        }
        ReadHelpLine(conversion);
        break;
      case State::kBody:
        if (atEnd || IsTopicLine(line)) {
          state = State::kTopic;
          break;
        }
        if (!IsDroppedLine(line)) {
          ConvertCurrentLine(conversion);
          WriteLineEnd(page);
        }
        ReadHelpLine(conversion);
        break;
      case State::kClosing:
        break;
    }
  }
  // The last line is never classified; it ends the page's last text line,
  // which "</PRE>" then shares.
  ConvertCurrentLine(conversion);
  WriteHtmlFooter(page);
}

}  // namespace

void ConvertTopics(Conversion& conversion) {
  TextFile& help = conversion.help;
  WriteHtmlHeader(conversion.page, conversion.title, conversion.colorPairs,
                  conversion.encoding);
  // The marks at the start of a UTF-8 file are not text; the first line
  // starts after them.
  if (conversion.encoding == TextEncoding::kUtf8) SkipByteOrderMarks(help);
  conversion.current = {};
  conversion.lineNumber = 0;
  conversion.reportOverlongLines = true;
  RunStates(conversion, State::kHeader);
}
