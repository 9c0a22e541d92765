#include "convert/convert.h"

#include <cstdio>
#include <memory>

#include "convert/topics.h"
#include "text/failure.h"
#include "text/message_table.h"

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
      WriteOverlongWarning(warnings, line.number, options.warningLineEnd,
                           options.language);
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
                          std::string_view lineEnd, Language language) {
  if (warnings == nullptr) return;
  char number[24];
  int digits = std::snprintf(number, sizeof number, "%ld", lineNumber);
  // "Предупреждение. Строка N длиннее 65536 байт, её конец пропущен."
  std::string_view parts[] = {
      Text(Message::kWarning, language), Text(Message::kOverlongLine, language),
      std::string_view(number, static_cast<size_t>(digits)),
      Text(Message::kOverlongLineEnd, language), lineEnd.substr(0, 2)};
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
