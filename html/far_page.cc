#include "html/far_page.h"

#include <string>

#include "html/anchor_name.h"
#include "html/escaping.h"
#include "html/page_frame.h"
#include "html/site_frame.h"
#include "text/version.h"

namespace {

// The style sheet, in three parts around the widths that depend on the
// canvas. Every text is one monospace font, so that "ch" is a column.
constexpr const char* kStyleStart[] = {
    "<style>",
    "body { margin: 8px; background-color: #FFFFFF; color: #000000}",
    ".far { font-family: \"Lucida Console\", \"Courier New\", Courier, "
    "monospace; font-size: 15px; line-height: 1.25}",
    ".topic { margin-bottom: 1.25em}",
    // FAR keeps the header above a separator while the text scrolls.
    ".top1 { position: sticky; top: 0; z-index: 1; "
    "background-color: #E4ECF4; border-bottom: 1px solid #000066; "
    "color: #000066; font-weight: bold; margin-bottom: 0.25em}",
    ".top1 div, .far pre { margin: 0; font: inherit; white-space: pre; "
    "overflow-x: auto}",
    ".top1 .lang { white-space: normal; font-weight: normal}",
    // A paragraph: the browser wraps it at the canvas or the window; its
    // continuation rows start at its hanging indent, --k columns.
    ".far p { margin: 0; white-space: pre-wrap; overflow-wrap: anywhere; "
    "box-sizing: border-box; padding-left: calc(var(--k, 1) * 1ch); "
    "text-indent: calc(var(--k, 1) * -1ch)}",
    ".far .center { padding-left: 0; text-indent: 0; text-align: center}",
    ".high1 { color: #000000; font-weight: bold}",
    "a.link1 { white-space: nowrap}",
};
constexpr const char* kStyleEnd[] = {
    // On paper: no sticky header, a topic to a page, paragraphs wrapped at
    // the paper, a picture never split.
    "@media print {",
    ".top1 { position: static}",
    ".topic + .topic { break-before: page}",
    ".far, .far p { max-width: none}",
    ".far pre { overflow-x: visible; break-inside: avoid}",
    ".far pre.rows { break-inside: auto}",
    "}",
    "</style>",
    "<link rel=\"stylesheet\" href=\"custom.css\">",
    "</head>",
    "<body>",
    "<div class=\"far\">",
};

constexpr std::string_view kLinkStart = "<a name=\"";
constexpr std::string_view kLinkClose = "\"></a>";

void WriteLine(TextWriter& page, std::string_view text) {
  Write(page, text);
  WriteLineEnd(page);
}

void WriteNumber(TextWriter& page, int value) {
  Write(page, std::string_view(std::to_string(value)));
}

// ".far { max-width: 78ch}", for the canvas's columns.
void WriteWidthRule(TextWriter& page, std::string_view selector, int columns) {
  Write(page, selector);
  Write(page, " { max-width: ");
  WriteNumber(page, columns);
  WriteLine(page, "ch}");
}

}  // namespace

FarPage::FarPage(TextWriter& page, const TextLine& title,
                 const HelpFacts& facts, const ConvertOptions& options)
    : text_(page, facts, options, kFarHelpEscapes, kFarHelpRawEscapes),
      title_(title),
      colorPairs_(facts.colorPairs),
      canvas_(options.width > 0 ? options.width : kFarCanvasWidth),
      fixedRows_(options.width > 0),
      out_(&page),
      how_(text_.how),
      site_(options.site) {
  text_.how.ampersand = true;
  text_.how.upperCaseClasses = true;
}

void FarPage::Head() {
  text_.Begin();
  TextWriter& page = text_.page();
  if (site_ != nullptr) {
    // The site's style sheet holds the rest; the page keeps what is its own.
    WriteSiteHeadStart(page, *site_);
    WritePageRules(page);
    WriteSiteHeadEnd(page, *site_);
    text_.StartText();
    out_ = &text_.out();
    return;
  }
  WriteLine(page, "<!DOCTYPE html>");
  WriteLine(page, "<html>");
  WriteLine(page, "<head>");
  WriteLine(page, text_.encoding() == TextEncoding::kUtf8
                      ? "<meta charset=\"utf-8\">"
                      : "<meta charset=\"cp866\">");
  WriteLine(page,
            "<meta name=\"viewport\" content=\"width=device-width, "
            "initial-scale=1\">");
  Write(page, "<meta name=\"generator\" content=\"");
  Write(page, kProgramTitle);
  Write(page, ' ');
  Write(page, kVersionText);
  WriteLine(page, "\">");
  Write(page, "<title>");
  WritePageTitle(page, title_, text_.encoding());
  WriteLine(page, "</title>");
  for (const char* line : kStyleStart) WriteLine(page, line);
  WritePageRules(page);
  for (const char* line : kStyleEnd) WriteLine(page, line);
  text_.StartText();
  out_ = &text_.out();
}

void FarPage::WritePageRules(TextWriter& page) {
  WriteWidthRule(page, ".far", canvas_);
  // A row of FAR's window holds one column less than the canvas.
  WriteWidthRule(page, ".far p", canvas_ - 1);
  WriteWidthRule(page, ".far .center", canvas_);
  WriteColorRules(page, colorPairs_);
}

void FarPage::WriteRow(const ParsedLine& row) {
  // Centring is the block's; the row's own text stays as it is.
  ParsedLine plain = row;
  plain.centered = false;
  WriteLineHtml(*out_, plain, how_, &counts_);
}

void FarPage::OpenTopic() {
  CloseTopic();
  WriteLine(*out_, "<div class=\"topic\">");
  inTopic_ = true;
}

void FarPage::CloseTopic() {
  CloseBlock();
  if (!inTopic_) return;
  if (site_ != nullptr) WriteTopicSteps(*out_, *site_, topic_, how_.viaCp866);
  WriteLine(*out_, "</div>");
  inTopic_ = false;
}

void FarPage::CloseBlock() {
  switch (block_) {
    case Block::kNone: break;
    case Block::kParagraph: WriteLine(*out_, "</p>"); break;
    case Block::kPreformatted:
    case Block::kRows: WriteLine(*out_, "</pre>"); break;
  }
  block_ = Block::kNone;
  for (; pendingEmpty_ > 0; --pendingEmpty_) WriteLine(*out_, "<br>");
}

void FarPage::StartFixedRow() {
  const Block wanted = fixedRows_ ? Block::kRows : Block::kPreformatted;
  if (block_ == wanted && rowStarted_) {
    rowStarted_ = false;
    return;
  }
  rowStarted_ = false;
  if (block_ != wanted) {
    CloseBlock();
    Write(*out_, fixedRows_ ? "<pre class=\"rows\">" : "<pre>");
    block_ = wanted;
  }
  // Each row after a line end: the one right after "<pre>" is the
  // parser's, so an empty first row stays.
  for (; pendingEmpty_ > 0; --pendingEmpty_) WriteLineEnd(*out_);
  WriteLineEnd(*out_);
}

void FarPage::AliasAnchor(std::string_view name, int alias) {
  if (!openedByAlias_) OpenTopic();
  openedByAlias_ = true;
  Write(*out_, kLinkStart);
  std::string storage;
  WriteEscaped(*out_, AliasAnchorName(name, alias, &storage), *how_.escapes);
  Write(*out_, kLinkClose);
}

void FarPage::TopicStart(std::string_view name, int topic) {
  if (!openedByAlias_) OpenTopic();
  openedByAlias_ = false;
  topic_ = topic;
  titled_ = false;
  Write(*out_, kLinkStart);
  WriteTopicAnchor(*out_, name, topic, *how_.escapes);
  WriteLine(*out_, kLinkClose);
}

void FarPage::TitleLine(const ParsedLine& line, bool first) {
  if (first) {
    Write(*out_, "<div class=\"top1\">");
    if (fixedRows_) Write(*out_, "<pre>");
    inHeader_ = true;
    titled_ = true;
  }
  if (fixedRows_) {
    // Each row after a line end, as in the body's block.
    WriteLineEnd(*out_);
    WriteRow(line);
    return;
  }
  Write(*out_, line.centered ? "<div class=\"center\">" : "<div>");
  if (line.count == 0) {
    Write(*out_, "<br>");
  } else {
    WriteRow(line);
  }
  WriteLine(*out_, "</div>");
}

void FarPage::WriteLanguageLinksBlock(
    std::string_view topic, const std::vector<LanguageLink>& translations) {
  Write(*out_, "<div class=\"lang\">");
  WriteLanguageLinks(*out_, topic, topic_, translations, how_, counts_);
  WriteLine(*out_, "</div>");
}

void FarPage::TitleEnd(std::string_view topic,
                       const std::vector<LanguageLink>& translations, bool) {
  // A site's Contents topic of no title gets the plugin's name as its.
  if (site_ != nullptr && !titled_ && topic_ >= 0 &&
      topic_ == site_->contents) {
    Write(*out_, "<div class=\"top1\"><div>");
    WriteUtf8Text(*out_, site_->plugin, how_.viaCp866);
    WriteLine(*out_, "</div>");
    inHeader_ = true;
    titled_ = true;
    if (fixedRows_) Write(*out_, "<pre>");
  }
  if (!inHeader_) {
    if (!translations.empty()) WriteLanguageLinksBlock(topic, translations);
    return;
  }
  if (fixedRows_) WriteLine(*out_, "</pre>");
  if (!translations.empty()) WriteLanguageLinksBlock(topic, translations);
  WriteLine(*out_, "</div>");
  inHeader_ = false;
}

// Only a file whose only text comes before any topic has body lines here:
// each is a row never reflowed.
void FarPage::BodyLine(const ParsedLine& line) {
  StartFixedRow();
  WriteRow(line);
}

void FarPage::Row(const ParsedLine& row, const RowShape& shape) {
  if (fixedRows_) {
    StartFixedRow();
    for (int i = 0; i < shape.column; ++i) Write(*out_, ' ');
    WriteRow(row);
    return;
  }
  if (shape.preformatted) {
    StartFixedRow();
    WriteRow(row);
    return;
  }
  if (shape.centered) {
    CloseBlock();
    Write(*out_, "<p class=\"center\">");
    WriteRow(row);
    WriteLine(*out_, "</p>");
    return;
  }
  if (!shape.first && block_ == Block::kParagraph) {
    // The space FAR cut the text at: the browser wraps there or elsewhere.
    Write(*out_, ' ');
    WriteRow(row);
    return;
  }
  CloseBlock();
  if (shape.hanging == 1) {
    Write(*out_, "<p>");
  } else {
    Write(*out_, "<p style=\"--k:");
    WriteNumber(*out_, shape.hanging);
    Write(*out_, "\">");
  }
  block_ = Block::kParagraph;
  WriteRow(row);
}

void FarPage::EmptyRow() {
  // With fixed rows the empty row is a line of the topic's block.
  if (fixedRows_) {
    StartFixedRow();
    return;
  }
  if (block_ == Block::kPreformatted) {
    ++pendingEmpty_;
    return;
  }
  CloseBlock();
  WriteLine(*out_, "<br>");
}

void FarPage::Rule(std::string_view character) {
  StartFixedRow();
  Write(*out_, ' ');
  for (int i = 0; i < canvas_ - 2; ++i) {
    WriteEscaped(*out_, character, *how_.escapes);
  }
  Write(*out_, ' ');
}

void FarPage::InnerAnchor(std::string_view topicName, int topic,
                          std::string_view name) {
  // With fixed rows the anchor starts the next row, which a link then
  // shows first.
  if (fixedRows_) {
    StartFixedRow();
    rowStarted_ = true;
  } else {
    CloseBlock();
  }
  Write(*out_, kLinkStart);
  WriteTopicAnchor(*out_, topicName, topic, *how_.escapes);
  Write(*out_, "??");
  WriteInnerAnchor(*out_, name, *how_.escapes);
  Write(*out_, kLinkClose);
  if (!fixedRows_) WriteLineEnd(*out_);
}

// Rows are whole units: nothing to end.
void FarPage::LineEnd() {}

void FarPage::Foot() {
  CloseTopic();
  if (site_ != nullptr) {
    WriteSiteFoot(*out_);
    return;
  }
  WriteLine(*out_, "</div>");
  WriteLine(*out_, "</body>");
  WriteLine(*out_, "</html>");
}

void FarPage::Finish() {
  text_.Finish();
}
