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

// The value of a header line that names the tab size: a decimal number of
// at most 16 right after its first "=", then blanks at most; any other
// text gives the default.
int TabSizeOf(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return kDefaultTabSize;
  size_t at = equals + 1;
  int value = 0;
  const size_t digits = at;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    value = value * 10 + (line[at] - '0');
    if (value > 16) return kDefaultTabSize;
  }
  if (at == digits || TrimBlanks(line.substr(at)).size() != 0) {
    return kDefaultTabSize;
  }
  return value;
}

// What the header learns as it is read: the line that named the marker
// last, and where the line after it begins (the text's final SUB may end
// the text inside it).
struct HeaderLines {
  bool languageSeen = false;
  bool pluginContentsSeen = false;
  std::string markerLine;
  std::int64_t markerLineNext = 0;
};

// A line of the header section, or the topic line that ends it; next is
// where the line after it begins.
void LearnHeaderLine(HelpFacts& facts, HeaderLines& lines,
                     std::string_view line, std::int64_t next) {
  if (!lines.languageSeen) lines.languageSeen = LearnLanguage(facts, line);
  constexpr std::string_view kPluginContents = ".PluginContents=";
  if (!lines.pluginContentsSeen &&
      line.substr(0, kPluginContents.size()) == kPluginContents) {
    lines.pluginContentsSeen = true;
    facts.header.pluginContents =
        TrimBlanks(line.substr(kPluginContents.size()));
  }
  HeaderOptions& options = facts.header;
  if (IsOptionLine(line)) {
    options.markerSet = true;
    options.marker = MarkerOfOptionLine(line);
    lines.markerLine.assign(line);
    lines.markerLineNext = next;
  }
  if (line.find("TabSize") != std::string_view::npos) {
    options.tabSize = TabSizeOf(line);
  }
  if (line.find("CtrlStartPosChar") != std::string_view::npos) {
    const size_t equals = line.find('=');
    options.startPosition =
        equals == std::string_view::npos
            ? std::string()
            : std::string(TrimBlanks(line.substr(equals + 1)));
  }
}

// The same for each line of a stretch of whole lines that begins at at, up
// to and with the line that ends the header.
void LearnHeaderLines(HelpFacts& facts, HeaderLines& header,
                      std::string_view lines, std::int64_t at) {
  size_t from = 0;
  while (from < lines.size()) {
    size_t end = lines.find('\n', from);
    if (end == std::string_view::npos) end = lines.size();
    std::string_view line = lines.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::int64_t next =
        at + static_cast<std::int64_t>(end < lines.size() ? end + 1 : end);
    LearnHeaderLine(facts, header, line, next);
    if (KindOfLine(line) == LineKind::kTopic && EndsHeader(line)) return;
    from = end + 1;
  }
}

// The marker's line, when the text's final SUB ends the text inside it,
// names what the second pass reads of it.
void FinishHeader(HelpFacts& facts, HeaderLines& header) {
  if (!facts.header.markerSet || facts.textLength >= header.markerLineNext) {
    return;
  }
  std::string& line = header.markerLine;
  while (!line.empty() && line.back() == kEndOfFile) line.pop_back();
  facts.header.marker = MarkerOfOptionLine(line);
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
  HeaderLines header;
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
    if (inHeader) LearnHeaderLine(facts, header, line.text, next);
    LearnTopicLine(facts.topics, &inHeader, line.text, next, ++number);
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
      if (inHeader) LearnHeaderLines(facts, header, lines, at);
      number += LearnTopicLines(facts.topics, &inHeader, lines, at, number + 1);
    } else {
      lines = ReadHelpLine(help).text;
      const std::int64_t next = help.bufferStart + help.position;
      if (inHeader) LearnHeaderLine(facts, header, lines, next);
      LearnTopicLine(facts.topics, &inHeader, lines, next, ++number);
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
  FinishHeader(facts, header);
  FinishTopicNames(facts.topics, facts.textLength);
  return facts;
}
