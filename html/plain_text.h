// The text of a help file as plain UTF-8, with no markup: the second
// renderer, beside the page's. A site's index shows the topics' titles so;
// each topic's text is there for a search of a site's pages.
#ifndef VELLOMAR_HTML_PLAIN_TEXT_H_
#define VELLOMAR_HTML_PLAIN_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

#include "convert/help_facts.h"
#include "convert/page_renderer.h"
#include "convert/runs.h"

// The text of a parsed line as the page shows it: highlighting, colours and
// centring gone, a link's text kept and its target gone; the help file's
// encoding converted to UTF-8 (utf8: the file is UTF-8 already).
void AppendPlainText(std::string& out, const ParsedLine& line, bool utf8);

// The topic's first title line as plain text, blanks at both ends trimmed
// and TABs as spaces; empty for a topic of no title.
std::string PlainTitle(const HelpFacts& facts, int topic);

// Every topic's title and text, as the second pass hands them on: lines
// end with LF, a rule is a line of its character, anchors and the other
// languages' links are no text.
struct PlainTopic {
  std::string name;  // as the help file writes it, in UTF-8
  // The name its page's anchor goes by (TopicAnchorName), in UTF-8 as a
  // page holds it: each control byte but TAB, LF and CR as its glyph.
  std::string anchor;
  std::string title;  // its title lines, each ended by LF
  std::string text;   // its body lines
};
class PlainText final : public PageRenderer {
 public:
  explicit PlainText(const HelpFacts& facts)
      : utf8_(facts.encoding == TextEncoding::kUtf8) {}

  void Head() override {}
  void AliasAnchor(std::string_view, int) override {}
  void TopicStart(std::string_view name, int topic) override;
  void TitleLine(const ParsedLine& line, bool first) override;
  void TitleEnd(std::string_view topic,
                const std::vector<LanguageLink>& translations,
                bool last) override;
  void BodyLine(const ParsedLine& line) override;
  void Rule(std::string_view character) override;
  void InnerAnchor(std::string_view, int, std::string_view) override {}
  void LineEnd() override;
  void Foot() override;
  // In FAR's layout a row is a line of text: a continuation row goes on
  // the line of its paragraph, after the blank the cut took.
  void Row(const ParsedLine& row, const RowShape& shape) override;
  void EmptyRow() override;

  // The topics in file order; the text before the first topic is none's.
  const std::vector<PlainTopic>& topics() const { return topics_; }

 private:
  // Where the text goes: the current topic's title or text, or nowhere.
  std::string* out_ = nullptr;
  bool utf8_;
  std::vector<PlainTopic> topics_;
};

#endif  // VELLOMAR_HTML_PLAIN_TEXT_H_
