// The page in HTML: the renderer that the second pass hands every part of
// the page to. It owns every tag of the page, its escaping, the open spans
// of a line, the page's encoding and the count of its links.
#ifndef VELLOMAR_HTML_HTML_PAGE_H_
#define VELLOMAR_HTML_HTML_PAGE_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/help_facts.h"
#include "convert/page_renderer.h"
#include "convert/runs.h"
#include "html/escaping.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/text_writer.h"
#include "text/utf8_page_sink.h"

// How the runs of a line are written: the table for help text, and for a
// page whose text is code page 866 on its way to UTF-8 (viaCp866), the
// addresses of other pages, which are UTF-8, escaped. mainHelpAddress: the
// address of FAR's main help page, escaped, in the page's text's encoding.
// ampersand: the table writes "&" as a reference (FAR's layout, which shows
// every character as written), so plain runs go through it too and a
// clipped reference is written whole. upperCaseClasses: a colour's class
// is written with the digits as the page's rules name them, upper case: an
// HTML5 page matches class names with their letter case (a page with no
// doctype, in quirks mode, without).
struct LineHtml {
  const Escapes* escapes = &kHelpEscapes;
  bool viaCp866 = false;
  bool ampersand = false;
  bool upperCaseClasses = false;
  std::string mainHelpAddress;
};

// The opening tag of a colour's span: <span class=cBF>, the digits as the
// help text writes them (in upper case when asked), or the style of a true
// colour.
void WriteColorStart(TextWriter& out, const RunColor& color,
                     bool upperCase = false);

// What a page holds besides its text: its links, and those of them that
// have no address (their target shown as a title).
struct PageCounts {
  long links = 0;
  long withoutAddress = 0;
};

// The HTML of a parsed line, whole, with no line end; nothing for an empty
// line. Every span the line opens is closed at its end. Its links are
// counted into counts, when given.
void WriteLineHtml(TextWriter& out, const ParsedLine& line, const LineHtml& how,
                   PageCounts* counts = nullptr);

// A topic's anchor name as a page writes it, "Topic", or "Topic??name" with
// a far2l anchor inside it, each part short when its name is too long.
void WriteTopicAnchor(TextWriter& out, std::string_view name, int topic,
                      const Escapes& escapes);
void WriteInnerAnchor(TextWriter& out, std::string_view name,
                      const Escapes& escapes);

// The links to the same topic in other languages, a blank between each,
// each counted.
void WriteLanguageLinks(TextWriter& out, std::string_view topic, int number,
                        const std::vector<LanguageLink>& translations,
                        const LineHtml& how, PageCounts& counts);

// Where a page's text goes: straight to the page, or, for a page made
// UTF-8, through a writer of its own whose sink converts the help file's
// text on its way to the page. Both renderers write through it.
class PageText {
 public:
  // The page is UTF-8 when the help file is, or when the options ask for
  // it; then its control bytes are the sink's (rawEscapes), else
  // references (escapes).
  PageText(TextWriter& page, const HelpFacts& facts,
           const ConvertOptions& options, const Escapes& escapes,
           const Escapes& rawEscapes);
  PageText(const PageText&) = delete;
  PageText& operator=(const PageText&) = delete;

  TextEncoding encoding() const { return encoding_; }
  // The page's own writer, for the head, whose text is in the page's
  // encoding already.
  TextWriter& page() { return page_; }
  // Before the head: the page's sink learns its encoding.
  void Begin();
  // After the head: the text from here goes through the converting writer.
  void StartText();
  TextWriter& out() { return *out_; }
  // After the foot.
  void Finish();

  LineHtml how;

 private:
  TextWriter& page_;
  TextEncoding encoding_;
  std::unique_ptr<Utf8PageSink> sink_;
  std::unique_ptr<TextWriter> converted_;
  std::vector<char> buffer_;
  TextWriter* out_;
};

class HtmlPage final : public PageRenderer {
 public:
  // page is open, its buffer set; title is the page's, code page 866. The
  // page is UTF-8 when the help file is, or when the options ask for it.
  HtmlPage(TextWriter& page, const TextLine& title, const HelpFacts& facts,
           const ConvertOptions& options);
  HtmlPage(const HtmlPage&) = delete;
  HtmlPage& operator=(const HtmlPage&) = delete;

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

  // After the foot: what the page's own writer for a page made UTF-8 holds
  // goes to the page.
  void Finish();
  const PageCounts& counts() const { return counts_; }

 private:
  PageText text_;
  const TextLine title_;
  const ColorPairTable& colorPairs_;
  TextWriter* out_;
  const LineHtml& how_;
  PageCounts counts_;
  // The current topic's name and number, for its language links.
  int topic_ = -1;
};

// Both passes: help is open before its first byte and page for writing;
// the whole page, head to foot, goes to page. Neither is closed here; help
// is left at its end. A warning line for each overlong line goes to
// warnings, when given; its failure is ignored, since the page matters and
// the warning does not. The page's sink learns the page's encoding before
// the head is written.
PageCounts ConvertHelpFile(LineReader& help, TextWriter& page,
                           const TextLine& title, ByteSink* warnings,
                           const ConvertOptions& options = {});

// The second pass alone, for a caller that learns the first pass's facts
// of many help files before it writes any page (a site): ScanHelp reads
// help to its end; then, help reopened before its first byte, WritePage
// writes the page as ConvertHelpFile would. beside, when given, is handed
// every part of the page too (a site's plain text for its search), so the
// help file is read once for both.
PageCounts WritePage(LineReader& help, TextWriter& page, const TextLine& title,
                     const HelpFacts& facts, ByteSink* warnings,
                     const ConvertOptions& options = {},
                     PageRenderer* beside = nullptr);

// The same for a help file held in memory; returns the page, and the
// warnings into *warnings when given.
std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings = nullptr,
                            const ConvertOptions& options = {});

#endif  // VELLOMAR_HTML_HTML_PAGE_H_
