#include "convert/topics.h"

#include "convert/line_markup.h"
#include "convert/shared.h"
#include "html/page_frame.h"
#include "text/text_file.h"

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
bool IsTopicLine(const TextLine& line) {
  char second = CharAt(line, 2);
  return CharAt(line, 1) == '@' && second != '+' && second != '-';
}

bool IsDroppedLine(const TextLine& line) {
  char second = CharAt(line, 2);
  return CharAt(line, 1) == '@' && (second == '+' || second == '-');
}

// The name goes into an attribute value, so it gets the same references a
// link target gets from line escaping; "&" stays so that a target written
// with "&" still meets its anchor. Written piece by piece, so a name of 254
// characters is not cut by its references.
void WriteAnchorName(const TextLine& topicLine) {
  for (int i = 2; i <= Length(topicLine); ++i) {
    char c = CharAt(topicLine, i);
    if (c == '<') {
      Write(htmFile, "&lt;");
    } else if (c == '>') {
      Write(htmFile, "&gt;");
    } else if (c == '"') {
      Write(htmFile, "&quot;");
    } else {
      Write(htmFile, c);
    }
  }
}

void CleanTitleLine(TextLine& line) {
  static const TextLine kHash("#");
  static const TextLine kNothing("");
  Remove(line, 1, 1);
  ReplaceAll(line, kHash, kNothing);
  // Spaces only: a leading tab is part of the title.
  while (Length(line) > 0 && CharAt(line, 1) == ' ') Remove(line, 1, 1);
}

void ReadNext(TextLine& line) { ReadLine(hlfFile, line, kTextLineCapacity); }

}  // namespace

void ConvertTopics() {
  WriteHtmlHeader();
  TextLine line;
  bool firstTitle = false;
  State state = State::kHeader;
  while (state != State::kClosing) {
    bool atEnd = AtEnd(hlfFile);
    switch (state) {
      case State::kHeader:
        // A line shorter than two characters never ends the header, nor
        // does the empty line held before the first read.
        if (atEnd || (Length(line) >= 2 && IsTopicLine(line))) {
          state = State::kTopic;
          break;
        }
        ReadNext(line);
        // Every option line here counts, the last one winning over the
        // marker of the colour scan.
        if (IsOptionLine(line)) colorMarker = MarkerOfOptionLine(line);
        break;
      case State::kTopic:
        if (atEnd) {
          state = State::kClosing;
          break;
        }
        Write(htmFile, "<a name=\"");
        WriteAnchorName(line);
        Write(htmFile, "\">");
        ReadNext(line);
        Write(htmFile, "<span class=\"top1\">");
        firstTitle = true;
        state = State::kTitle;
        break;
      case State::kTitle:
        if (atEnd || CharAt(line, 1) != '$') {
          state = State::kTitleEnd;
          break;
        }
        CleanTitleLine(line);
        if (!firstTitle) WriteLineEnd(htmFile);
        ConvertLine(line);
        firstTitle = false;
        ReadNext(line);
        break;
      case State::kTitleEnd:
        Write(htmFile, "</span>");
        WriteLineEnd(htmFile);
        WriteLineEnd(htmFile);
        state = State::kBlankSkip;
        break;
      case State::kBlankSkip:
        if (atEnd || Length(line) != 0) {
          state = State::kBody;
          break;
        }
        ReadNext(line);
        break;
      case State::kBody:
        if (atEnd || IsTopicLine(line)) {
          state = State::kTopic;
          break;
        }
        if (!IsDroppedLine(line)) {
          ConvertLine(line);
          WriteLineEnd(htmFile);
        }
        ReadNext(line);
        break;
      case State::kClosing:
        break;
    }
  }
  // The last line is never classified; it ends the page's last text line,
  // which "</PRE>" then shares.
  ConvertLine(line);
  WriteHtmlFooter();
}
