#include "app/site_watch.h"

#include "app/site_model.h"
#include "convert/color_codes.h"
#include "convert/line_kinds.h"
#include "text/console_text.h"
#include "text/cp866.h"
#include "text/letter_case.h"

std::string PlainTitle(std::string_view line, char marker,
                       TextEncoding encoding) {
  if (!line.empty() && line[0] == '$') line.remove_prefix(1);
  std::string cleaned;
  for (char c : line) {
    if (c != '#') cleaned += c == '\t' ? ' ' : c;
  }
  size_t start = 0;
  while (start < cleaned.size() &&
         (cleaned[start] == ' ' || cleaned[start] == '^')) {
    ++start;
  }
  const std::string_view text = std::string_view(cleaned).substr(start);
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if ((c == '~' || c == '@' || c == '\\') && next == c) {
      plain += c;
      ++i;
      continue;
    }
    if (marker != '\0' && c == marker && i + 1 < text.size()) {
      if (next == '-') {
        ++i;
        continue;
      }
      if (next == '(') {
        const size_t close = text.find(')', i + 2);
        if (close != std::string_view::npos) {
          i = close;
          continue;
        }
      }
      if (i + 2 < text.size() && ColorDigitValue(next) >= 0 &&
          ColorDigitValue(text[i + 2]) >= 0) {
        i += 2;
        continue;
      }
    }
    if (c == '~') {
      // A link: its text stays, its target goes.
      const size_t close = text.find('~', i + 1);
      if (close != std::string_view::npos) {
        plain.append(text.substr(i + 1, close - i - 1));
        i = close;
        if (i + 1 < text.size() && text[i + 1] == '@') {
          const size_t end = text.find('@', i + 2);
          i = end == std::string_view::npos ? text.size() : end;
        }
        continue;
      }
    }
    plain += c;
  }
  const std::string_view trimmed = TrimBlanks(plain);
  return TextToUtf8(trimmed, encoding);
}

namespace {

// A line of the first pass ends: kept when it may be a topic's or a title.
void EndLine(TopicLineWatch& watch) {
  const bool kept = watch.keeping;
  watch.keeping = false;
  if (!kept) {
    watch.awaiting = -1;
    return;
  }
  const std::string_view line = watch.kept;
  if (watch.awaiting >= 0 && !line.empty() && line[0] == '$') {
    watch.titles.push_back({watch.awaiting, std::string(line)});
    watch.awaiting = -1;
    return;
  }
  const LineKind kind = KindOfLine(line);
  // Alias lines may stand between a topic line and its title.
  if (kind == LineKind::kAlias && watch.awaiting >= 0) return;
  watch.awaiting = -1;
  if (kind != LineKind::kTopic) return;
  // As the first pass learns topics: a line shorter than two characters
  // never ends the header.
  if (watch.inHeader && line.size() < 2) return;
  watch.inHeader = false;
  // A name that came before is the same topic, as the first pass keeps it.
  const std::string_view name = TrimBlanks(line.substr(1));
  if (!watch.names.emplace(name).second) return;
  const int topic = static_cast<int>(watch.topicLines.size());
  watch.topicLines.push_back(watch.line);
  if (topic == 0 || SameIgnoringAsciiCase(name, "contents")) {
    watch.awaiting = topic;
  }
}

// Kept lines are cut here: a topic's name or a title of more would be none
// a reader needs whole.
constexpr size_t kKeptLineCapacity = 4096;

}  // namespace

void WatchBytes(TopicLineWatch& watch, const char* bytes, int size) {
  static const char kMark[] = "\xEF\xBB\xBF";
  int i = 0;
  // The reader passes over byte order marks at the start, whole ones.
  while (watch.fileStart && i < size) {
    if (bytes[i] == kMark[watch.marks]) {
      if (++watch.marks == 3) watch.marks = 0;
      ++i;
      continue;
    }
    watch.fileStart = false;
    if (watch.marks > 0) watch.lineStart = false;
  }
  // Only a line's first byte tells whether it is kept; the rest of a line
  // that is not is passed over by a search for its end.
  while (i < size) {
    if (watch.lineStart) {
      watch.lineStart = false;
      const char c = bytes[i];
      watch.keeping = c == '@' || (watch.awaiting >= 0 && c == '$');
      watch.kept.clear();
    }
    const void* found =
        std::memchr(bytes + i, '\n', static_cast<size_t>(size - i));
    const int end =
        found == nullptr
            ? size
            : static_cast<int>(static_cast<const char*>(found) - bytes);
    if (watch.keeping) {
      for (int k = i; k < end && watch.kept.size() < kKeptLineCapacity; ++k) {
        if (bytes[k] != '\r') watch.kept += bytes[k];
      }
    }
    if (found == nullptr) return;
    EndLine(watch);
    ++watch.line;
    watch.lineStart = true;
    i = end + 1;
  }
}

void FinishWatch(TopicLineWatch& watch) {
  if (!watch.lineStart) EndLine(watch);
  watch.lineStart = true;
}

std::string ContentsTitle(const TopicLineWatch& watch, const HelpFacts& facts) {
  const TopicNames& names = facts.topics;
  if (names.contents < 0) return {};
  if (!names.contentsTitle.empty()) {
    std::string plain =
        PlainTitle(names.contentsTitle, facts.colorMarker, facts.encoding);
    if (!plain.empty()) return plain;
  }
  for (const TopicLineWatch::Title& title : watch.titles) {
    if (title.topic != names.contents) continue;
    std::string plain =
        PlainTitle(title.line, facts.colorMarker, facts.encoding);
    if (!plain.empty()) return plain;
  }
  return TextToUtf8(names.topics[static_cast<size_t>(names.contents)],
                    facts.encoding);
}
