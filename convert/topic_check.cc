#include "convert/topic_check.h"

#include <algorithm>
#include <string>

#include "convert/line_kinds.h"
#include "convert/line_markup.h"
#include "text/letter_case.h"

namespace {

// The topics FAR opens by itself need no link: a plugin's Contents (and
// Config, from the plugins' configuration menu), and FAR's own Editor,
// Viewer and Help topics. FAR compares names without letter case.
bool OpenedByFar(std::string_view name, TextEncoding encoding) {
  std::string small;
  AppendLowerCase(name, encoding, &small);
  return small == "contents" || small == "config" || small == "editor" ||
         small == "viewer" || small.compare(0, 4, "help") == 0;
}

// FAR 1.x shows no help line of more than 300 characters, and reading
// keeps 65,536 bytes.
constexpr long kFarLineLimit = 300;

void Take(CheckLog& check, std::vector<bool>& reached,
          const std::vector<Finding>& findings, const std::vector<int>& links,
          long line) {
  for (const Finding& finding : findings) {
    check.findings.push_back(finding);
    check.findings.back().line = line;
  }
  for (int topic : links) reached[static_cast<size_t>(topic)] = true;
}

bool HasIncompleteLink(const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) {
    if (finding.kind == FindingKind::kIncompleteLink) return true;
  }
  return false;
}

// The line as FAR takes it into a paragraph (as the paragraph stage does):
// its trailing blanks trimmed, and a "#" in front of a line of an odd
// number of them (one that begins with "$" apart), so that its first "#"
// shows.
std::string_view FarText(std::string_view line, std::string& storage) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  if ((line.empty() || line[0] != '$') &&
      std::count(line.begin(), line.end(), '#') % 2 != 0) {
    storage.assign(1, '#');
    storage += line;
    return storage;
  }
  return line;
}

// From q on, the closing character as the link markup finds it: one not
// followed by another of its kind, doubled specials passing in pairs;
// npos when the text ends first.
size_t FindClosing(std::string_view text, size_t q, char closing) {
  while (q < text.size()) {
    const char c = text[q];
    const char next = q + 1 < text.size() ? text[q + 1] : ' ';
    if (c == closing && next != closing) return q;
    q += IsDoubledSpecial(c, next) ? 2 : 1;
  }
  return std::string_view::npos;
}

// Where a link of the joined text begins ("~") and ends (after its closing
// "@") whose text holds the blank that joins the two lines (at `join`);
// false for none.
bool FindSplitLink(const ParsedLine& parsed, std::string_view joined,
                   size_t join, size_t* start, size_t* end) {
  const char* base = joined.data();
  bool inText = false;
  const char* first = nullptr;
  const char* last = nullptr;
  for (const Run& run : parsed) {
    if (run.kind == RunKind::kLinkText) {
      inText = true;
      first = last = nullptr;
    } else if (run.kind == RunKind::kLinkEnd) {
      inText = false;
      if (first == nullptr) continue;
      const size_t from = static_cast<size_t>(first - base);
      const size_t to = static_cast<size_t>(last - base);
      // The text begins after the "~" and ends at the closing one.
      if (from == 0 || from > join || to <= join || to >= joined.size() ||
          joined[from - 1] != '~' || joined[to] != '~') {
        continue;
      }
      const size_t at = FindClosing(joined, to + 2, '@');
      if (at == std::string_view::npos) continue;
      *start = from - 1;
      *end = at + 1;
      return true;
    } else if (inText && !run.text.empty() && run.text.data() >= base &&
               run.text.data() < base + joined.size()) {
      if (first == nullptr) first = run.text.data();
      last = run.text.data() + run.text.size();
    }
  }
  return false;
}

// The findings of a piece of the joined text, and the topics its links
// reach.
void ParsePiece(SplitLinks& split, const LineRules& rules,
                std::string_view piece, std::vector<Finding>* findings,
                std::vector<int>* links) {
  LineState state;
  ParseLine(rules, state, piece, split.parse);
  *findings = split.parse.findings;
  *links = split.parse.reached;
}

// The line held and the next one, which FAR joins onto it, as one text:
// when a link runs over the join, the held line gets what comes before the
// link, the note and the link's own findings, and findings and links become
// those of the rest of the next line, which is left in *rest (links holds
// the next line's own on the way in). False, and nothing changed, when no
// link runs over the join.
bool Join(SplitLinks& split, CheckLog& check, std::vector<bool>& reached,
          const LineRules& lineRules, std::string_view next,
          std::vector<Finding>* findings, std::vector<int>* links,
          std::string* rest) {
  // The joined text is read whole, however long, as one line; a "^" is
  // text there.
  LineRules rules = lineRules;
  rules.capacity = 3 * kHelpLineCapacity;
  rules.centring = false;
  std::string& joined = split.joined;
  joined.assign(split.text);
  const size_t join = joined.size();
  joined += ' ';
  joined += next;
  LineState state;
  const ParsedLine parsed = ParseLine(rules, state, joined, split.parse);
  size_t start = 0;
  size_t end = 0;
  if (!FindSplitLink(parsed, joined, join, &start, &end)) return false;
  const std::string_view text = joined;
  std::vector<Finding> found;
  std::vector<int> reaches;
  ParsePiece(split, rules, text.substr(0, start), &found, &reaches);
  Take(check, reached, found, reaches, split.line);
  Finding note;
  note.kind = FindingKind::kSplitLink;
  check.findings.push_back(note);
  check.findings.back().line = split.line;
  ParsePiece(split, rules, text.substr(start, end - start), &found, &reaches);
  Take(check, reached, found, reaches, split.line);
  // A topic that a link of either line reaches when read on its own stays
  // reached: the page of lines links it there.
  for (int topic : split.reached) reached[static_cast<size_t>(topic)] = true;
  for (int topic : *links) reached[static_cast<size_t>(topic)] = true;
  ParsePiece(split, rules, text.substr(end), findings, links);
  rest->assign(text.substr(end));
  split.held = false;
  return true;
}

}  // namespace

void CheckLine(CheckLog& check, const HelpLine& help, bool utf8) {
  if (help.overlong) {
    Finding finding;
    finding.line = help.number;
    finding.kind = FindingKind::kOverlongLine;
    check.findings.push_back(finding);
  }
  long characters = 0;
  for (char c : help.text) {
    // UTF-8 continuation bytes (10xxxxxx) are skipped: C3 A9 counts one, but two in a single-byte
    // encoding.
    if (!utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++characters;
    }
  }
  if (characters > kFarLineLimit) {
    Finding finding;
    finding.line = help.number;
    finding.kind = FindingKind::kLongLine;
    finding.number = characters;
    check.findings.push_back(finding);
  }
}

void CheckAlias(CheckLog& check, const TopicNames& names, std::string_view line,
                long number) {
  const auto alias = names.byName.find(AliasName(line));
  // An alias the first pass did not learn (the file changed) is passed by.
  if (alias == names.byName.end() || alias->second.alias < 0) return;
  const std::string_view target = AliasTarget(line);
  const auto exact = names.byName.find(target);
  if (exact != names.byName.end() && exact->second.topic >= 0) return;
  std::string small;
  AppendLowerCase(target, names.encoding, &small);
  const auto other = names.byLowerCaseName.find(small);
  if (other != names.byLowerCaseName.end() && other->second.topic >= 0) {
    return;
  }
  Finding finding;
  finding.line = number;
  finding.kind = FindingKind::kAliasWithoutTopic;
  finding.first = target;
  finding.second = alias->first;
  check.findings.push_back(finding);
}

void CheckBodyLine(SplitLinks& split, CheckLog& check,
                   std::vector<bool>& reached, const LineRules& rules,
                   std::string_view text, long number, const LineParse& parse) {
  const std::string_view far = FarText(text, split.fixed);
  // FAR joins a line that starts in column 0 onto the paragraph above.
  const bool joins = split.formatting && !far.empty() && far[0] != ' ';
  std::vector<Finding> findings = parse.findings;
  std::vector<int> links = parse.reached;
  std::string rest;
  bool joined = false;
  if (split.held) {
    joined = joins &&
             Join(split, check, reached, rules, far, &findings, &links, &rest);
    // A line of plain words that FAR joins is the link's text going on
    // (a link over two line ends, or more): held with the line before it,
    // while the two stay within what one join reads.
    if (!joined && joins && findings.empty() && links.empty() &&
        far.find('~') == std::string_view::npos &&
        split.text.size() + 1 + far.size() <= 2 * kHelpLineCapacity) {
      split.text += ' ';
      split.text += far;
      return;
    }
    if (!joined) ReleaseHeldLine(split, check, reached);
  }
  if (!HasIncompleteLink(findings)) {
    Take(check, reached, findings, links, number);
    return;
  }
  // A link of this line may go on in the next one.
  split.held = true;
  split.line = number;
  if (joined) {
    split.text = std::move(rest);
  } else {
    split.text.assign(far);
  }
  split.findings = std::move(findings);
  split.reached = std::move(links);
}

void ReleaseHeldLine(SplitLinks& split, CheckLog& check,
                     std::vector<bool>& reached) {
  if (!split.held) return;
  split.held = false;
  Take(check, reached, split.findings, split.reached, split.line);
}

void CheckTopics(CheckLog& check, const TopicNames& names,
                 const std::vector<bool>& reached,
                 const std::vector<long>& topicLines) {
  const size_t count = std::min(names.topics.size(), topicLines.size());
  for (size_t i = 0; i < count; ++i) {
    const std::string_view name = names.topics[i];
    std::string small;
    AppendLowerCase(name, names.encoding, &small);
    const auto first = names.byLowerCaseName.find(small);
    if (first != names.byLowerCaseName.end() && first->second.topic >= 0 &&
        static_cast<size_t>(first->second.topic) != i) {
      const size_t other = static_cast<size_t>(first->second.topic);
      Finding finding;
      finding.line = topicLines[i];
      finding.kind = FindingKind::kCaseTwins;
      finding.first = name;
      finding.second = names.topics[other];
      finding.number = other < count ? topicLines[other] : 0;
      check.findings.push_back(finding);
    }
    if (!reached[i] && !OpenedByFar(name, names.encoding)) {
      Finding finding;
      finding.line = topicLines[i];
      finding.kind = FindingKind::kUnreachedTopic;
      finding.first = name;
      check.findings.push_back(finding);
    }
  }
  std::stable_sort(
      check.findings.begin(), check.findings.end(),
      [](const Finding& a, const Finding& b) { return a.line < b.line; });
}
