/*
 * Turns a help file into an HTML page of lines and runs the passes that feed it. ConvertHelpFile
 * scans the file for facts, rewinds it and calls WritePage, which picks the renderer for the
 * layout and lets SecondPass drive it. HtmlPage writes anchors, titles and rules itself and leaves
 * a line's runs to WriteLineHtml. The head goes straight to the page, then StartText may put a
 * converting writer in between, so Head must come first and Finish last, before the page is
 * closed. Link counts gather in the renderer and are returned once the page is written.
 */
#include "html/html_page.h"

#include "convert/color_codes.h"
#include "convert/convert.h"
#include "convert/first_pass.h"
#include "html/anchor_name.h"
#include "html/far_page.h"
#include "html/page_frame.h"
#include "text/cp866.h"

namespace {

// The width of FAR's help window less its frame: a rule line's length.
constexpr int kRuleLength = 78;

// Ends inside the href's quotes: whoever writes it must follow with the address and then the
// closing quote and bracket, which a parsed line brings as its kLinkText run.
constexpr std::string_view kLinkStart = "<a class=\"link1\" href=\"";
constexpr std::string_view kSpanEnd = "</span>";

// The address of FAR's main help as the page writes it: in the page's
// encoding, escaped as an attribute's value from outside the help file must
// be.
std::string MainHelpAddress(std::string_view address, bool utf8) {
  std::string text(address);
  if (utf8) {
    // A code page 866 character takes at most three bytes in UTF-8, so 10 bytes of address get
    // room for 31; the count that the conversion returns then cuts the string to what was written.
    text.assign(3 * address.size() + 1, '\0');
    text.resize(static_cast<size_t>(Cp866ToUtf8(
        address.data(), static_cast<int>(address.size()), text.data())));
  }
  std::string escaped;
  AppendEscaped(escaped, text, kAddressEscapes);
  return escaped;
}

}  // namespace

void WriteColorStart(TextWriter& out, const RunColor& color, bool upperCase) {
  if (color.code) {
    // Positions 13 and 14 are the B and F of the pattern, background digit first: c1F is
    // background 1 and foreground F. A change to the text before them moves both.
    char tag[] = "<span class=cBF>";
    tag[13] = color.background;
    tag[14] = color.foreground;
    if (upperCase) {
      for (int k = 13; k <= 14; ++k) {
        if (tag[k] >= 'a' && tag[k] <= 'f')
          tag[k] = static_cast<char>(tag[k] - 'a' + 'A');
      }
    }
    Write(out, std::string_view(tag, sizeof tag - 1));
    return;
  }
  // A direct value is a colour of 24 bits, written out here; any other is an index that
  // ConsoleColorValue turns into its colour, as 9 into #0000FF.
  auto part = [&out](std::int32_t value, bool direct) {
    if (!direct) {
      Write(out, ConsoleColorValue(value));
      return;
    }
    // The shifts run from 20 down to 0, high digit first, so 0xFF8000 gives #FF8000. All seven
    // places are filled and none is left for a terminating zero, hence the explicit length below.
    char hex[7] = {'#'};
    for (int k = 0; k < 6; ++k)
      hex[1 + k] = kHexDigits[(value >> (20 - 4 * k)) & 0xF];
    Write(out, std::string_view(hex, 7));
  };
  Write(out, "<span style=\"");
  // A part below zero was not given and is left out, so the span keeps what surrounds it.
  if (color.trueForeground >= 0) {
    Write(out, "color:");
    part(color.trueForeground, color.foregroundDirect);
  }
  if (color.trueBackground >= 0) {
    if (color.trueForeground >= 0) Write(out, ';');
    Write(out, "background-color:");
    part(color.trueBackground, color.backgroundDirect);
  }
  Write(out, "\">");
}

// Links and anchors both get their names here, so a shortened name is the same at both ends.
// storage outlives the write because a name made up for an overlong one needs somewhere to live.
void WriteTopicAnchor(TextWriter& out, std::string_view name, int topic,
                      const Escapes& escapes) {
  std::string storage;
  WriteEscaped(out, TopicAnchorName(name, topic, &storage), escapes);
}
void WriteInnerAnchor(TextWriter& out, std::string_view name,
                      const Escapes& escapes) {
  std::string storage;
  WriteEscaped(out, InnerAnchorName(name, &storage), escapes);
}

namespace {

// Writes the tag up to its open attribute value. For kOutside and kAsWritten nothing of the target
// is written here, so the runs up to kLinkText must bring it.
void WriteLinkStart(TextWriter& out, const Run& run, const LineHtml& how) {
  switch (run.link) {
    case LinkKind::kOutside: Write(out, kLinkStart); return;
    case LinkKind::kAsWritten:
      Write(out, kLinkStart);
      Write(out, '#');
      return;
    case LinkKind::kTopic:
      Write(out, kLinkStart);
      Write(out, '#');
      // A file of no topic: the target as written, which the line holds.
      if (run.topic < 0) {
        WriteEscaped(out, run.text, *how.escapes);
      } else {
        WriteTopicAnchor(out, run.text, run.topic, *how.escapes);
      }
      if (run.toAnchor) {
        Write(out, "??");
        WriteInnerAnchor(out, run.anchor, *how.escapes);
      }
      return;
    case LinkKind::kAddress:
      Write(out, kLinkStart);
      WriteUtf8Address(out, run.text, how.viaCp866);
      return;
    case LinkKind::kMainHelp:
      Write(out, kLinkStart);
      // The address was escaped when the renderer was built; a second pass through the table would
      // escape its references again.
      Write(out, how.mainHelpAddress);
      Write(out, '#');
      WriteEscaped(out, run.text, *how.escapes);
      return;
    case LinkKind::kTitled:
      // Without an href the browser shows the target as a tooltip and has nowhere to go.
      Write(out, "<a class=\"link1\" title=\"");
      WriteEscaped(out, run.text, *how.escapes);
      return;
  }
}

}  // namespace

// The flags for open spans start afresh with the line, so a colour that lasts over several lines
// needs a kColor run of its own in each of them.
void WriteLineHtml(TextWriter& out, const ParsedLine& line, const LineHtml& how,
                   PageCounts* counts) {
  // A centred line with no runs still gets its span, opened and closed around nothing.
  if (line.count == 0 && !line.centered) return;
  if (line.centered) Write(out, "<span class=\"center1\">");
  // Which spans the line has open: they end with it.
  bool highlight = false;
  bool color = false;
  for (const Run& run : line) {
    switch (run.kind) {
      case RunKind::kPlain:
        // Three ways, by what the run may hold: the full table when the ampersand counts,
        // WriteHelpText when the line has control bytes, else the bytes as they are. The last
        // relies on the parser to hand over characters that need escaping, such as an angle
        // bracket, as kEscaped runs.
        if (how.ampersand) {
          WriteEscaped(out, run.text, *how.escapes);
        } else if (line.controls) {
          WriteHelpText(out, run.text, *how.escapes);
        } else {
          Write(out, run.text);
        }
        break;
      case RunKind::kEscaped:
        WriteEscapedDensely(out, run.text, *how.escapes);
        break;
      case RunKind::kClippedReference: {
        // The cast keeps a byte above 0x7F from becoming a negative index. With clip at 1 the
        // four-byte reference for a less-than sign loses its semicolon and goes out as three
        // bytes. The run must hold at least one byte.
        const Expansion& e =
            kHelpEscapes[static_cast<unsigned char>(run.text[0])];
        const int clip = how.ampersand ? 0 : 1;
        Write(out,
              std::string_view(e.bytes, static_cast<size_t>(e.length - clip)));
        break;
      }
      case RunKind::kHighlight:
        Write(out, highlight ? kSpanEnd : "<span class=\"high1\">");
        highlight = !highlight;
        break;
      case RunKind::kColor:
        // The old colour closes before the new one opens: 1F on a and 2E on b give two spans side
        // by side, not one inside the other.
        if (color) Write(out, kSpanEnd);
        WriteColorStart(out, run.color, how.upperCaseClasses);
        color = true;
        break;
      case RunKind::kColorEnd:
        // An end with no colour open on this line writes nothing, else it would close a span that
        // is not its own.
        if (color) Write(out, kSpanEnd);
        color = false;
        break;
      case RunKind::kLinkStart:
        WriteLinkStart(out, run, how);
        // A titled link counts in both totals, so links less withoutAddress gives those that have
        // an address.
        if (counts != nullptr) {
          ++counts->links;
          if (run.link == LinkKind::kTitled) ++counts->withoutAddress;
        }
        break;
      case RunKind::kLinkText: Write(out, "\">"); break;
      case RunKind::kLinkEnd: Write(out, "</a>"); break;
    }
  }
  // A highlight and a colour may overlap, but both end with the same tag, so the order of closing
  // makes no difference.
  if (highlight) Write(out, kSpanEnd);
  if (color) Write(out, kSpanEnd);
  if (line.centered) Write(out, kSpanEnd);
}

void WriteLanguageLinks(TextWriter& out, std::string_view topic, int number,
                        const std::vector<LanguageLink>& translations,
                        const LineHtml& how, PageCounts& counts) {
  for (size_t i = 0; i < translations.size(); ++i) {
    if (i > 0) Write(out, ' ');
    Write(out, kLinkStart);
    WriteUtf8Address(out, translations[i].address, how.viaCp866);
    Write(out, '#');
    // With no anchor given, the link assumes the other page has the topic under this same name.
    if (translations[i].anchor.empty()) {
      WriteTopicAnchor(out, topic, number, *how.escapes);
    } else {
      WriteUtf8Address(out, translations[i].anchor, how.viaCp866);
    }
    Write(out, "\">");
    WriteUtf8Text(out, translations[i].label, how.viaCp866);
    Write(out, "</a>");
    ++counts.links;
  }
}

PageText::PageText(TextWriter& page, const HelpFacts& facts,
                   const ConvertOptions& options, const Escapes& escapes,
                   const Escapes& rawEscapes)
    : page_(page),
      encoding_(facts.encoding == TextEncoding::kUtf8 || options.utf8Page
                    ? TextEncoding::kUtf8
                    : TextEncoding::kCp866),
      out_(&page) {
  // This is the help file's encoding, not the page's. For a code page 866 file on a page made
  // UTF-8, encoding_ is UTF-8 and utf8 is false: the text is still written in code page 866, and
  // the sink turns it into UTF-8.
  const bool utf8 = facts.encoding == TextEncoding::kUtf8;
  how.escapes = &escapes;
  if (options.utf8Page) {
    how.escapes = &rawEscapes;
    how.viaCp866 = !utf8;
  }
  if (!options.mainHelp.empty()) {
    how.mainHelpAddress = MainHelpAddress(options.mainHelp, utf8);
  }
  // Made for a UTF-8 help file too: its text needs no conversion, but its control bytes are left
  // for the sink.
  if (options.utf8Page) sink_ = std::make_unique<Utf8PageSink>(page, !utf8);
}

void PageText::Begin() {
  SetTextEncoding(page_, encoding_);
}

void PageText::StartText() {
  if (sink_ == nullptr) return;
  converted_ = std::make_unique<TextWriter>();
  BindWriting(*converted_, *sink_, page_.name);
  // Sized before its address is handed over, as a resize could move it; it is a member because the
  // writer uses it until Finish.
  buffer_.resize(kOutputBufferSize);
  SetBuffer(*converted_, buffer_.data(), kOutputBufferSize);
  out_ = converted_.get();
}

void PageText::Finish() {
  // Closing sends what is still buffered through the sink into the page, whose own writer stays
  // open for the caller.
  if (converted_ != nullptr) Close(*converted_);
}

// how_ refers into text_, which is declared before it and so built first. colorPairs_ is a
// reference as well, so the facts must outlive the renderer.
HtmlPage::HtmlPage(TextWriter& page, const TextLine& title,
                   const HelpFacts& facts, const ConvertOptions& options)
    : text_(page, facts, options, kHelpEscapes, kHelpRawEscapes),
      title_(title),
      colorPairs_(facts.colorPairs),
      out_(&page),
      how_(text_.how) {}

void HtmlPage::Head() {
  text_.Begin();
  WriteHtmlHeader(text_.page(), title_, colorPairs_, text_.encoding());
  text_.StartText();
  // StartText may have put a new writer in place; with the old pointer the text would pass the
  // sink by and land on the page unconverted.
  out_ = &text_.out();
}

void HtmlPage::AliasAnchor(std::string_view name, int alias) {
  Write(*out_, "<a name=\"");
  std::string storage;
  WriteEscaped(*out_, AliasAnchorName(name, alias, &storage), *how_.escapes);
  Write(*out_, "\"></a>");
}

void HtmlPage::TopicStart(std::string_view name, int topic) {
  // Kept because TitleEnd is handed the topic's name but not its number, which the language links
  // need.
  topic_ = topic;
  // The anchor is never closed: the title's span follows it.
  Write(*out_, "<a name=\"");
  WriteTopicAnchor(*out_, name, topic, *how_.escapes);
  Write(*out_, "\"><span class=\"top1\">");
}

void HtmlPage::TitleLine(const ParsedLine& line, bool first) {
  // The line end goes before a later title line, not after an earlier one, so the title's span
  // closes right after its last character.
  if (!first) WriteLineEnd(*out_);
  WriteLineHtml(*out_, line, how_, &counts_);
}

void HtmlPage::TitleEnd(std::string_view topic,
                        const std::vector<LanguageLink>& translations,
                        bool last) {
  Write(*out_, kSpanEnd);
  if (last) return;
  // Two line ends with the links between them: with no translations the line between is simply
  // empty.
  WriteLineEnd(*out_);
  WriteLanguageLinks(*out_, topic, topic_, translations, how_, counts_);
  WriteLineEnd(*out_);
}

void HtmlPage::BodyLine(const ParsedLine& line) {
  WriteLineHtml(*out_, line, how_, &counts_);
}

void HtmlPage::Rule(std::string_view character) {
  // The blank and 78 characters make 79 columns. The character is a view since in UTF-8 it may be
  // several bytes.
  Write(*out_, ' ');
  for (int i = 0; i < kRuleLength; ++i) {
    WriteEscaped(*out_, character, *how_.escapes);
  }
}

void HtmlPage::InnerAnchor(std::string_view topicName, int topic,
                           std::string_view name) {
  Write(*out_, "<a name=\"");
  WriteTopicAnchor(*out_, topicName, topic, *how_.escapes);
  Write(*out_, "??");
  WriteInnerAnchor(*out_, name, *how_.escapes);
  Write(*out_, "\"></a>");
}

void HtmlPage::LineEnd() {
  WriteLineEnd(*out_);
}

void HtmlPage::Foot() {
  WriteHtmlFooter(*out_);
}

// FAR's layout has a page of its own (FarPage); the layout of lines is
// handed no row, and would write one as a line of its block.
void HtmlPage::Row(const ParsedLine& row, const RowShape& shape) {
  for (int i = 0; i < shape.column; ++i) Write(*out_, ' ');
  WriteLineHtml(*out_, row, how_, &counts_);
  WriteLineEnd(*out_);
}

void HtmlPage::EmptyRow() {
  WriteLineEnd(*out_);
}

void HtmlPage::Finish() {
  text_.Finish();
}

PageCounts ConvertHelpFile(LineReader& help, TextWriter& page,
                           const TextLine& title, ByteSink* warnings,
                           const ConvertOptions& options) {
  // Held by pointer from the start, so that the facts can be handed on below without moving in
  // memory.
  auto facts = std::make_shared<const HelpFacts>(ScanHelp(help));
  Reopen(help);
  const PageCounts counts =
      WritePage(help, page, title, *facts, warnings, options);
  // The findings name topics by views into the facts.
  if (options.check != nullptr) options.check->facts = std::move(facts);
  return counts;
}

namespace {

// Hands every part of the page to two renderers, the page's first.
class BothRenderers final : public PageRenderer {
 public:
  // Holds references, so both renderers must outlive it, as they do in RenderPage.
  BothRenderers(PageRenderer& first, PageRenderer& second)
      : first_(first), second_(second) {}
  void Head() override {
    first_.Head();
    second_.Head();
  }
  void AliasAnchor(std::string_view name, int alias) override {
    first_.AliasAnchor(name, alias);
    second_.AliasAnchor(name, alias);
  }
  void TopicStart(std::string_view name, int topic) override {
    first_.TopicStart(name, topic);
    second_.TopicStart(name, topic);
  }
  void TitleLine(const ParsedLine& line, bool first) override {
    first_.TitleLine(line, first);
    second_.TitleLine(line, first);
  }
  void TitleEnd(std::string_view topic,
                const std::vector<LanguageLink>& translations,
                bool last) override {
    first_.TitleEnd(topic, translations, last);
    second_.TitleEnd(topic, translations, last);
  }
  void BodyLine(const ParsedLine& line) override {
    first_.BodyLine(line);
    second_.BodyLine(line);
  }
  void Rule(std::string_view character) override {
    first_.Rule(character);
    second_.Rule(character);
  }
  void InnerAnchor(std::string_view topicName, int topic,
                   std::string_view name) override {
    first_.InnerAnchor(topicName, topic, name);
    second_.InnerAnchor(topicName, topic, name);
  }
  void LineEnd() override {
    first_.LineEnd();
    second_.LineEnd();
  }
  void Foot() override {
    first_.Foot();
    second_.Foot();
  }
  void Row(const ParsedLine& row, const RowShape& shape) override {
    first_.Row(row, shape);
    second_.Row(row, shape);
  }
  void EmptyRow() override {
    first_.EmptyRow();
    second_.EmptyRow();
  }

 private:
  PageRenderer& first_;
  PageRenderer& second_;
};

// page is taken by its own type because Finish is called on it directly, after the pass, with or
// without a second renderer. beside gets no such call.
template <typename Page>
void RenderPage(LineReader& help, const HelpFacts& facts, Page& page,
                ByteSink* warnings, const ConvertOptions& options,
                PageRenderer* beside) {
  if (beside == nullptr) {
    SecondPass(help, facts, page, warnings, options);
  } else {
    BothRenderers both(page, *beside);
    SecondPass(help, facts, both, warnings, options);
  }
  page.Finish();
}

}  // namespace

PageCounts WritePage(LineReader& help, TextWriter& page, const TextLine& title,
                     const HelpFacts& facts, ByteSink* warnings,
                     const ConvertOptions& options, PageRenderer* beside) {
  if (options.layout == PageLayout::kFar) {
    // The renderer lives for this one page; its counts are read after RenderPage, when the pass
    // has added them all.
    FarPage far(page, title, facts, options);
    RenderPage(help, facts, far, warnings, options, beside);
    return far.counts();
  }
  HtmlPage html(page, title, facts, options);
  RenderPage(help, facts, html, warnings, options, beside);
  return html.counts();
}

std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings,
                            const ConvertOptions& options) {
  // The reader and the writer hold their buffers inline; on the heap they
  // keep a caller's stack small.
  struct Files {
    LineReader help;
    TextWriter page;
  };
  auto files = std::make_unique<Files>();
  // The page grows in the same steps as the driver's.
  std::vector<char> buffer(kOutputBufferSize);
  std::string pageBytes;
  MemorySource source(help);
  StringSink sink(&pageBytes);
  BindReading(files->help, source, TextLine("help"));
  BindWriting(files->page, sink, TextLine("page"));
  SetBuffer(files->page, buffer.data(), kOutputBufferSize);
  std::string ignored;
  StringSink warningSink(warnings != nullptr ? warnings : &ignored);
  ConvertHelpFile(files->help, files->page, title, &warningSink, options);
  // Both are closed by hand before the return, since the page's last bytes may still be in the
  // writer's buffer. files is also declared first and so destroyed after the buffer, source and
  // sink that its members are bound to.
  Close(files->help);
  Close(files->page);
  return pageBytes;
}
