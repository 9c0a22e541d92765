// What the second pass hands on, in the order of the page: a renderer
// writes it. The second pass writes nothing itself; html/ holds the
// renderers.
#ifndef VELLOMAR_CONVERT_PAGE_RENDERER_H_
#define VELLOMAR_CONVERT_PAGE_RENDERER_H_

#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/runs.h"

// How a row of FAR's layout stands. A paragraph is its first row and the
// continuation rows after it, up to the next first row, empty row, rule,
// anchor, topic or foot; nothing else ends it.
struct RowShape {
  // The paragraph's first row; a continuation row follows the one before
  // where FAR cut the text at a space, which the row no longer holds.
  bool first = true;
  // Never reflowed: a row of "@-" (formatting off) or one that holds
  // box-drawing characters. Such a row is a paragraph of its own.
  bool preformatted = false;
  // The row began with "^" (gone from it): centred, a paragraph of its own.
  bool centered = false;
  // With a canvas width (--width N): the blanks before the row's text on
  // the screen. A first row's own leading blanks are its text's.
  int column = 0;
  // The column the paragraph's continuation rows start at: 1, or the
  // hanging indent that a CtrlStartPosChar marker sets.
  int hanging = 1;
};

class PageRenderer {
 public:
  // Before the first line.
  virtual void Head() = 0;
  // An alias's anchor, before its topic's own: a link from outside
  // arrives by either name. alias: its number among the first pass's
  // aliases.
  virtual void AliasAnchor(std::string_view name, int alias) = 0;
  // A topic begins: its anchor, and its title follows. topic: the number
  // of the first pass's topic of that name (-1 for none).
  virtual void TopicStart(std::string_view name, int topic) = 0;
  // One of the topic's title lines ("$" and "#" gone); first for the line
  // right after the topic line.
  virtual void TitleLine(const ParsedLine& line, bool first) = 0;
  // The title ends; the same topic in other languages, where there are any.
  // last: the text ends with the title.
  virtual void TitleEnd(std::string_view topic,
                        const std::vector<LanguageLink>& translations,
                        bool last) = 0;
  // A line of text (of a body, or the header's last), with no line end.
  virtual void BodyLine(const ParsedLine& line) = 0;
  // A horizontal line of the character given (its bytes): 78 of them after
  // a blank in the layout of lines; in FAR's layout a blank, N - 2 of them
  // and a blank, N the canvas's width.
  virtual void Rule(std::string_view character) = 0;
  // far2l's anchor inside the topic of that name and number.
  virtual void InnerAnchor(std::string_view topicName, int topic,
                           std::string_view name) = 0;
  // The end of a line of text or of a rule, where another line follows.
  virtual void LineEnd() = 0;
  // After the last line.
  virtual void Foot() = 0;

  // FAR's layout (--layout far) hands on rows in place of body lines: a
  // paragraph is cut into rows as FAR's viewer cuts it (RowShape says how
  // each stands), and an empty line is an empty row. Title lines are the
  // topic's header rows there, "$" gone, markup kept. The layout of lines
  // never calls these.
  virtual void Row(const ParsedLine& row, const RowShape& shape) = 0;
  virtual void EmptyRow() = 0;

 protected:
  ~PageRenderer() = default;
};

#endif  // VELLOMAR_CONVERT_PAGE_RENDERER_H_
