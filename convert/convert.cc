#include "convert/convert.h"

#include <cstdio>
#include <memory>

#include "convert/topics.h"
#include "text/failure.h"

namespace {

// "Предупреждение. Строка " N " длиннее 65536 байт, её конец пропущен.", code
// page 866.
constexpr std::string_view kOverlongStart =
    "\x8F\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA5. \x91\xE2\xE0\xAE"
    "\xAA\xA0 ";
constexpr std::string_view kOverlongEnd =
    " \xA4\xAB\xA8\xAD\xAD\xA5\xA5 65536 \xA1\xA0\xA9\xE2, \xA5\xF1 "
    "\xAA\xAE\xAD\xA5"
    "\xE6 \xAF\xE0\xAE\xAF\xE3\xE9\xA5\xAD.";

}  // namespace

void SecondPass(LineReader& help, const HelpFacts& facts,
                PageRenderer& renderer, ByteSink* warnings,
                const ConvertOptions& options) {
  ReadAsHelpFile(help, facts.textLength);
  // The marks at the start of a UTF-8 file are not text; the first line
  // starts after them.
  const bool utf8 = facts.encoding == TextEncoding::kUtf8;
  help.wholeCharacters = utf8;
  if (utf8) SkipByteOrderMarks(help);
  renderer.Head();
  // Large: it holds a line's worth of marks and of title.
  auto topics = std::make_unique<TopicConverter>(renderer, facts, options);
  for (bool more = !AtEnd(help); more;) {
    const HelpLine line = ReadHelpLine(help);
    if (line.overlong) {
      WriteOverlongWarning(warnings, line.number, options.warningLineEnd);
    }
    more = !AtEnd(help);
    TakeLine(*topics, line, !more);
  }
  FinishTopics(*topics);
  // What the facts say of the file holds only for the bytes they were
  // learnt from: a file changed between the passes, or during this one,
  // has given a page of other bytes, and the run says so.
  ReadToEnd(help, facts.size);
  if (help.bytesRead != facts.size || HashValue(help.hash) != facts.hash) {
    FailRunOwnCode(kErrorChanged, "ReadLine", help.name);
  }
}

void WriteOverlongWarning(ByteSink* warnings, long lineNumber,
                          std::string_view lineEnd) {
  if (warnings == nullptr) return;
  char number[24];
  int digits = std::snprintf(number, sizeof number, "%ld", lineNumber);
  std::string_view parts[] = {
      kOverlongStart, std::string_view(number, static_cast<size_t>(digits)),
      kOverlongEnd, lineEnd.substr(0, 2)};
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
