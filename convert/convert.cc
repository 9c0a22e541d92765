#include "convert/convert.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "convert/color_scan.h"
#include "convert/topics.h"
#include "html/html_writer.h"
#include "html/page_frame.h"
#include "text/cp866.h"
#include "text/utf8_page_sink.h"

namespace {

// "Предупреждение. Строка " N " длиннее 65536 байт, её конец пропущен.", code
// page 866.
constexpr std::string_view kOverlongStart =
    "\x8F\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA5. \x91\xE2\xE0\xAE"
    "\xAA\xA0 ";
constexpr std::string_view kOverlongEnd =
    " \xA4\xAB\xA8\xAD\xAD\xA5\xA5 65536 \xA1\xA0\xA9\xE2, \xA5\xF1 "
    "\xAA\xAE\xAD\xA5"
    "\xE6 \xAF\xE0\xAE\xAF\xE3\xE9\xA5\xAD.\r\n";

// The address of FAR's main help as the page writes it: in the page's
// encoding, with "<", ">", "&" and the double quote as references, as an
// attribute's value from outside the help file must be.
std::string MainHelpAddress(std::string_view address, bool utf8) {
  std::string text(address);
  if (utf8) {
    text.assign(3 * address.size() + 1, '\0');
    text.resize(static_cast<size_t>(Cp866ToUtf8(
        address.data(), static_cast<int>(address.size()), text.data())));
  }
  std::string escaped;
  for (char c : text) {
    std::string_view reference = c == '&' ? "&amp;" : CharacterReference(c);
    if (reference.empty()) {
      reference = kGlyphReferences[static_cast<unsigned char>(c)];
    }
    if (!reference.empty()) {
      escaped += reference;
    } else if (c != '\0') {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

void ConvertHelpFile(LineReader& help, TextWriter& page, const TextLine& title,
                     ByteSink* warnings, const ConvertOptions& options) {
  const HelpFacts facts = ScanHelp(help);
  Reopen(help);
  WritePage(help, page, title, facts, warnings, options);
}

void WritePage(LineReader& help, TextWriter& page, const TextLine& title,
               const HelpFacts& facts, ByteSink* warnings,
               const ConvertOptions& options) {
  ReadAsHelpFile(help, facts.textLength);
  // The marks at the start of a UTF-8 file are not text; the first line
  // starts after them.
  const bool utf8 = facts.encoding == TextEncoding::kUtf8;
  help.wholeCharacters = utf8;
  if (utf8) SkipByteOrderMarks(help);
  const TextEncoding encoding =
      utf8 || options.utf8Page ? TextEncoding::kUtf8 : TextEncoding::kCp866;
  SetTextEncoding(page, encoding);
  WriteHtmlHeader(page, title, facts.colorPairs, encoding);
  // A page made UTF-8 goes through a writer of its own, whose sink converts
  // the help file's text on its way to the page.
  std::unique_ptr<Utf8PageSink> sink;
  std::unique_ptr<TextWriter> converted;
  std::vector<char> buffer;
  TextWriter* out = &page;
  if (options.utf8Page) {
    sink = std::make_unique<Utf8PageSink>(page, !utf8);
    converted = std::make_unique<TextWriter>();
    BindWriting(*converted, *sink, page.name);
    converted->controlsAsGlyphs = true;
    buffer.resize(kOutputBufferSize);
    SetBuffer(*converted, buffer.data(), kOutputBufferSize);
    out = converted.get();
  }
  // Large: it holds a line's worth of marks and of title.
  auto topics = std::make_unique<TopicConverter>(
      *out, facts, options, MainHelpAddress(options.mainHelp, utf8),
      options.utf8Page && !utf8);
  for (bool more = !AtEnd(help); more;) {
    const HelpLine line = ReadHelpLine(help);
    if (line.overlong) WriteOverlongWarning(warnings, line.number);
    more = !AtEnd(help);
    TakeLine(*topics, line, !more);
  }
  FinishTopics(*topics);
  if (converted != nullptr) Close(*converted);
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
  Close(files->help);
  Close(files->page);
  return pageBytes;
}

void WriteOverlongWarning(ByteSink* warnings, long lineNumber) {
  if (warnings == nullptr) return;
  char number[24];
  int digits = std::snprintf(number, sizeof number, "%ld", lineNumber);
  std::string_view parts[] = {
      kOverlongStart, std::string_view(number, static_cast<size_t>(digits)),
      kOverlongEnd};
  // One write, so the line reaches the console in one piece; its failure
  // is ignored.
  char text[160];
  size_t length = 0;
  for (std::string_view part : parts) {
    part.copy(text + length, part.size());
    length += part.size();
  }
  warnings->Write(text, static_cast<int>(length));
}
