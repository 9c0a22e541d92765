// The page in FAR's layout: the renderer for "--layout far". Each topic is
// a box whose header rows stay on screen while the topic scrolls, as FAR
// keeps them above its separator; each paragraph of the body is one block
// that the browser wraps as FAR's viewer wraps it, continuation rows at the
// paragraph's hanging indent; what FAR never reflows (preformatted rows,
// pictures of box-drawing characters, rules) is one block set as written.
// With a canvas width (--width N) every row is a line of its topic's block,
// exactly as FAR shows it on N columns.
#ifndef VELLOMAR_HTML_FAR_PAGE_H_
#define VELLOMAR_HTML_FAR_PAGE_H_

#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/help_facts.h"
#include "convert/page_renderer.h"
#include "convert/runs.h"
#include "html/html_page.h"
#include "text/text_line.h"
#include "text/text_writer.h"

class FarPage final : public PageRenderer {
 public:
  // As HtmlPage's: page is open, its buffer set; title is code page 866.
  FarPage(TextWriter& page, const TextLine& title, const HelpFacts& facts,
          const ConvertOptions& options);
  FarPage(const FarPage&) = delete;
  FarPage& operator=(const FarPage&) = delete;

  void Head() override;
  void AliasAnchor(std::string_view name, int alias) override;
  void TopicStart(std::string_view name, int topic) override;
  void TitleLine(const ParsedLine& line, bool first) override;
  void TitleEnd(std::string_view topic,
                const std::vector<LanguageLink>& translations,
                bool last) override;
  void BodyLine(const ParsedLine& line) override;
  void Rule(std::string_view character) override;
  void InnerAnchor(std::string_view topicName, int topic,
                   std::string_view name) override;
  void LineEnd() override;
  void Foot() override;
  void Row(const ParsedLine& row, const RowShape& shape) override;
  void EmptyRow() override;

  void Finish();
  const PageCounts& counts() const { return counts_; }

 private:
  // The block of the body open now: a paragraph, a run of rows never
  // reflowed, or (with a canvas width) the topic's rows.
  enum class Block { kNone, kParagraph, kPreformatted, kRows };

  // The canvas's widths and the file's colours, each page's own.
  void WritePageRules(TextWriter& page);
  void WriteRow(const ParsedLine& row);
  void OpenTopic();
  void CloseTopic();
  void CloseBlock();
  // A row of the run of rows never reflowed (of the topic's rows, with a
  // canvas width), opened when none is.
  void StartFixedRow();
  void WriteLanguageLinksBlock(std::string_view topic,
                               const std::vector<LanguageLink>& translations);

  PageText text_;
  const TextLine title_;
  const ColorPairTable& colorPairs_;
  // The canvas's columns, and whether rows are fixed to it (--width N).
  const int canvas_;
  const bool fixedRows_;
  TextWriter* out_;
  const LineHtml& how_;
  PageCounts counts_;
  int topic_ = -1;
  // A topic's box is open; it was opened by an alias's anchor, before the
  // topic's own.
  bool inTopic_ = false;
  bool openedByAlias_ = false;
  bool inHeader_ = false;
  Block block_ = Block::kNone;
  // Empty rows after a run of rows never reflowed: inside it when another
  // such row follows (a picture stays one block), else after it.
  int pendingEmpty_ = 0;
  // With fixed rows: an anchor has started the next row already.
  bool rowStarted_ = false;
  // A page of a site: the site's frame around the text.
  const SitePage* site_;
  // The current topic has had a title line.
  bool titled_ = false;
};

#endif  // VELLOMAR_HTML_FAR_PAGE_H_
