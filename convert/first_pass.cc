#include "convert/first_pass.h"

#include <algorithm>
#include <cstring>

#include "convert/color_codes.h"
#include "convert/line_kinds.h"

namespace {

// Flags the pair of every colour code in text, which is one line or a
// stretch of whole lines: a code cannot reach across a line's end, since
// neither LF nor CR is a digit. The digits are not skipped: in "\\1F" the
// second marker still counts.
void FlagPairs(HelpFacts& facts, std::string_view text) {
  const char marker = facts.colorMarker;
  if (text.size() < 3) return;
  const char* at = text.data();
  const char* last = text.data() + text.size() - 2;  // past the last place a
                                                     // code can start
  while ((at = static_cast<const char*>(std::memchr(
              at, marker, static_cast<size_t>(last - at)))) != nullptr) {
    int background = ColorDigitValue(at[1]);
    int foreground = ColorDigitValue(at[2]);
    if (background >= 0 && foreground >= 0) {
      facts.colorPairs.flags[foreground][background] = true;
    }
    if (++at == last) break;
  }
}

// The header's ".Language=Name,Own name" line; true once it is found.
bool LearnLanguage(HelpFacts& facts, std::string_view line) {
  constexpr std::string_view kLanguage = ".Language=";
  if (line.substr(0, kLanguage.size()) != kLanguage) return false;
  std::string_view fields = line.substr(kLanguage.size());
  const size_t comma = fields.find(',');
  facts.language = TrimBlanks(fields.substr(0, comma));
  if (comma != std::string_view::npos) {
    std::string_view name = fields.substr(comma + 1);
    while (!name.empty() && name[0] == ' ') name.remove_prefix(1);
    facts.languageName = TrimBlanks(name);
  }
  if (facts.languageName.empty()) facts.languageName = facts.language;
  return true;
}

// The same for each line of a stretch, up to the header's end.
bool LearnLanguages(HelpFacts& facts, std::string_view lines) {
  size_t at = 0;
  while (at < lines.size()) {
    size_t end = lines.find('\n', at);
    if (end == std::string_view::npos) end = lines.size();
    std::string_view line = lines.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (KindOfLine(line) == LineKind::kTopic && EndsHeader(line)) return false;
    if (LearnLanguage(facts, line)) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

HelpFacts ScanHelp(LineReader& help) {
  HelpFacts facts;
  ReadAsHelpFile(help, -1);
  Utf8Check utf8;
  WatchUtf8(help, &utf8);
  const bool startsMarked = SkipByteOrderMarks(help) > 0;
  // A line of a file known to be UTF-8 is cut after a whole character.
  help.wholeCharacters = startsMarked;
  bool inHeader = true;
  bool languageSeen = false;
  // Where the line after the marker's option line begins, and whether the
  // marker stood in that line's last run of SUBs: a final SUB there ends
  // the text before the marker, and the line names none.
  std::int64_t markerLineNext = 0;
  bool markerAmongLastSubs = false;
  // The first option line of the whole file wins here, wherever it stands;
  // its marker already counts for the pairs of its own line.
  // The lines are counted here: the reader numbers none of a stretch.
  long number = 0;
  while (facts.colorMarker == '\0' && !AtEnd(help)) {
    const HelpLine line = ReadHelpLine(help);
    const std::int64_t next = help.bufferStart + help.position;
    LearnTopicLine(facts.topics, &inHeader, line.text, next, ++number);
    if (inHeader && !languageSeen)
      languageSeen = LearnLanguage(facts, line.text);
    if (IsOptionLine(line.text)) {
      facts.colorMarker = MarkerOfOptionLine(line.text);
      if (facts.colorMarker != '\0') {
        FlagPairs(facts, line.text);
        const size_t marker = line.text.find('=') + 1;
        size_t subs = line.text.size();
        while (subs > 0 && line.text[subs - 1] == kEndOfFile) --subs;
        markerLineNext = next;
        markerAmongLastSubs = marker >= subs;
      }
    }
  }
  // From here on no line matters as a line: the whole lines of a buffer are
  // taken as one stretch.
  while (!AtEnd(help)) {
    const std::int64_t at = help.bufferStart + help.position;
    std::string_view lines = ReadWholeLines(help);
    if (!lines.empty()) {
      if (inHeader && !languageSeen)
        languageSeen = LearnLanguages(facts, lines);
      LearnTopicLines(facts.topics, &inHeader, lines, at, number + 1);
      number += static_cast<long>(std::count(lines.begin(), lines.end(), '\n'));
    } else {
      lines = ReadHelpLine(help).text;
      if (inHeader && !languageSeen) languageSeen = LearnLanguage(facts, lines);
      LearnTopicLine(facts.topics, &inHeader, lines,
                     help.bufferStart + help.position, ++number);
    }
    FlagPairs(facts, lines);
  }
  WatchUtf8(help, nullptr);
  facts.textLength = TextLength(help);
  facts.size = help.bytesRead;
  facts.hash = HashValue(help.hash);
  if (markerAmongLastSubs && facts.textLength < markerLineNext) {
    facts.colorMarker = '\0';
    facts.colorPairs = {};
  }
  // What follows the final SUB is SUB, CR and LF alone: it cannot change
  // the pairs, the marker or the encoding, which were taken from it too.
  if (startsMarked || (IsWellFormed(utf8) && utf8.multiByte)) {
    facts.encoding = TextEncoding::kUtf8;
  }
  facts.topics.encoding = facts.encoding;
  FinishTopicNames(facts.topics, facts.textLength);
  return facts;
}
