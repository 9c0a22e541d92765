#include "convert/topic_names.h"

#include <algorithm>
#include <cstring>

#include "convert/line_kinds.h"
#include "text/byte_scan.h"
#include "text/letter_case.h"

namespace {

TopicNames::Named Lookup(
    const std::unordered_map<std::string, TopicNames::Named, NameHash,
                             NameEqual>& map,
    std::string_view name) {
  auto found = map.find(name);
  return found == map.end() ? TopicNames::Named() : found->second;
}

int TopicOfAliasAt(const TopicNames& names, int alias) {
  return alias < 0 ? -1 : names.aliases[static_cast<size_t>(alias)].topic;
}

// The topic a name reaches: a topic's name, an alias's (one step: the alias
// names a topic, never another alias), or either in another letter case,
// in that order. -1 for none.
int FindTopic(const TopicNames& names, std::string_view target,
              std::string* small, bool* caseOnly) {
  *caseOnly = false;
  const TopicNames::Named exact = Lookup(names.byName, target);
  if (exact.topic >= 0) return exact.topic;
  if (TopicOfAliasAt(names, exact.alias) >= 0) {
    return TopicOfAliasAt(names, exact.alias);
  }
  small->clear();
  AppendLowerCase(target, names.encoding, small);
  *caseOnly = true;
  const TopicNames::Named other = Lookup(names.byLowerCaseName, *small);
  if (TopicOfAliasAt(names, other.alias) >= 0) {
    return TopicOfAliasAt(names, other.alias);
  }
  return other.topic;
}

// The topic an alias names: a topic's name, exactly or in another case.
int TopicOfAlias(const TopicNames& names, std::string_view target) {
  const int topic = Lookup(names.byName, target).topic;
  if (topic >= 0) return topic;
  std::string small;
  AppendLowerCase(target, names.encoding, &small);
  return Lookup(names.byLowerCaseName, small).topic;
}

}  // namespace

namespace {

// Learns a line of a kind that names something, as it stood in the header
// section (inHeader) or not.
void Learn(TopicNames& names, bool inHeader, std::string_view line,
           long number) {
  switch (KindOfLine(line)) {
    case LineKind::kTopic: {
      if (inHeader && !EndsHeader(line)) return;
      const std::string_view name = TrimBlanks(line.substr(1));
      names.lastTopic = name;
      names.lastLearntTopic = -1;
      TopicNames::Named& named = names.byName[names.lastTopic];
      if (named.topic >= 0) return;  // a name that came before
      named.topic = static_cast<int>(names.topics.size());
      names.topics.emplace_back(name);
      names.topicLines.push_back(number);
      names.titleLines.emplace_back();
      names.lastLearntTopic = named.topic;
      return;
    }
    case LineKind::kAlias: {
      TopicNames::Alias alias;
      alias.name = AliasName(line);
      alias.target = AliasTarget(line);
      TopicNames::Named& named = names.byName[alias.name];
      if (named.alias < 0) named.alias = static_cast<int>(names.aliases.size());
      names.aliases.push_back(std::move(alias));
      return;
    }
    case LineKind::kAnchor: {
      if (inHeader || names.topics.empty()) return;
      // The anchor belongs to the topic line last read.
      std::string key = names.lastTopic;
      key += "??";
      key += TrimBlanks(line.substr(3));
      names.anchors.insert(std::move(key));
      return;
    }
    default: return;
  }
}

// The title line of the topic learnt last, the first of its name.
void LearnTitle(TopicNames& names, std::string_view line, std::int64_t end) {
  if (names.lastLearntTopic < 0) return;
  names.titleLines[static_cast<size_t>(names.lastLearntTopic)] =
      line.substr(0, kTitleLineCapacity);
  names.lastTitleTopic = names.lastLearntTopic;
  names.lastTitleEnd = end;
}

// The line waiting is learnt: a later line that names something shows
// that the text goes on behind it.
void LearnWaiting(TopicNames& names) {
  if (!names.waiting) return;
  names.waiting = false;
  Learn(names, names.waitingInHeader, names.waitingLine, names.waitingNumber);
  if (!names.waitingTitle.empty()) {
    LearnTitle(names, names.waitingTitle, names.waitingTitleEnd);
    names.waitingTitle.clear();
  }
}

}  // namespace

void LearnTopicLine(TopicNames& names, bool* inHeader, std::string_view line,
                    std::int64_t next, long number) {
  const LineKind kind = KindOfLine(line);
  // The first title line of a topic: its topic line may still wait, or
  // alias lines after it have been learnt already.
  if (names.titleNext && kind != LineKind::kAlias) {
    names.titleNext = false;
    if (IsTitleLine(line)) {
      if (names.waiting && KindOfLine(names.waitingLine) == LineKind::kTopic) {
        names.waitingTitle = line.substr(0, kTitleLineCapacity);
        names.waitingTitleEnd = next;
      } else {
        LearnTitle(names, line, next);
      }
    }
  }
  if (kind != LineKind::kTopic && kind != LineKind::kAlias &&
      kind != LineKind::kAnchor) {
    return;
  }
  if (kind == LineKind::kTopic && *inHeader && !EndsHeader(line)) return;
  // The text of a help file ends at its final SUB, known only at its end:
  // the last line that names something waits, since a SUB there may end
  // the text inside it.
  LearnWaiting(names);
  names.waiting = true;
  names.waitingInHeader = *inHeader;
  names.waitingLine.assign(line);
  names.waitingNext = next;
  names.waitingNumber = number;
  if (kind == LineKind::kTopic) {
    *inHeader = false;
    names.titleNext = true;
  }
}

long LearnTopicLines(TopicNames& names, bool* inHeader, std::string_view lines,
                     std::int64_t at, long number) {
  const long first = number;
  // Only a line that begins with "@" can be learnt, and "@" is rare: each
  // one is looked at, rather than each line.
  const char* const start = lines.data();
  const char* const end = start + lines.size();
  // Where the line that ends at lineEnd (its LF, or the stretch's end)
  // is followed by the next.
  auto next = [&](const char* lineEnd) {
    return at + (lineEnd - start) + (lineEnd < end ? 1 : 0);
  };
  // The number of the line that begins at lineStart: the lines are
  // counted from the last one numbered.
  const char* counted = start;
  auto numberOf = [&](const char* lineStart) {
    number += CountByte(counted, lineStart - counted, '\n', BestScanWidth());
    counted = lineStart;
    return number;
  };
  // The title line after a topic's line is wanted too.
  auto learnNext = [&](const char* from) {
    if (!names.titleNext || from >= end || *from != '$') return;
    const char* lineEnd = static_cast<const char*>(
        std::memchr(from, '\n', static_cast<size_t>(end - from)));
    if (lineEnd == nullptr) lineEnd = end;
    std::string_view line(from, static_cast<size_t>(lineEnd - from));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    LearnTopicLine(names, inHeader, line, next(lineEnd), numberOf(from));
  };
  learnNext(start);
  for (const char* p = start; p < end;) {
    p = static_cast<const char*>(
        std::memchr(p, '@', static_cast<size_t>(end - p)));
    if (p == nullptr) return numberOf(end) - first;
    if (p != start && p[-1] != '\n') {
      ++p;
      continue;
    }
    const char* lineEnd = static_cast<const char*>(
        std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (lineEnd == nullptr) lineEnd = end;
    std::string_view line(p, static_cast<size_t>(lineEnd - p));
    // The stretch holds no CR but those before an LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    LearnTopicLine(names, inHeader, line, next(lineEnd), numberOf(p));
    p = lineEnd;
    if (p < end) learnNext(p + 1);
  }
  return numberOf(end) - first;
}

void FinishTopicNames(TopicNames& names, std::int64_t textLength) {
  // The text ends inside the line that waits: from its final SUB on, the
  // line holds SUBs alone (its CRs are dropped), and they go.
  if (names.waiting && textLength < names.waitingNext) {
    while (!names.waitingLine.empty() && names.waitingLine.back() == '\x1A') {
      names.waitingLine.pop_back();
    }
  }
  LearnWaiting(names);
  if (names.lastTitleTopic >= 0 && textLength < names.lastTitleEnd) {
    std::string& title =
        names.titleLines[static_cast<size_t>(names.lastTitleTopic)];
    while (!title.empty() && title.back() == '\x1A') title.pop_back();
  }
  names.lastTopic.clear();
  names.lastTopic.shrink_to_fit();
  names.waitingLine.clear();
  names.waitingLine.shrink_to_fit();
  names.waitingTitle.clear();
  names.waitingTitle.shrink_to_fit();
  // The first of each name in lower case counts.
  std::string small;
  for (size_t i = 0; i < names.topics.size(); ++i) {
    small.clear();
    AppendLowerCase(names.topics[i], names.encoding, &small);
    TopicNames::Named& named = names.byLowerCaseName[small];
    if (named.topic < 0) named.topic = static_cast<int>(i);
  }
  for (size_t i = 0; i < names.aliases.size(); ++i) {
    small.clear();
    AppendLowerCase(names.aliases[i].name, names.encoding, &small);
    TopicNames::Named& named = names.byLowerCaseName[small];
    if (named.alias < 0) named.alias = static_cast<int>(i);
  }
  for (TopicNames::Alias& alias : names.aliases) {
    alias.topic = TopicOfAlias(names, alias.target);
  }
  for (size_t i = 0; i < names.aliases.size(); ++i) {
    const TopicNames::Alias& alias = names.aliases[i];
    const TopicNames::Named named = Lookup(names.byName, alias.name);
    if (alias.topic >= 0 && named.topic < 0 &&
        named.alias == static_cast<int>(i)) {
      names.anchoredAliases.push_back(static_cast<int>(i));
    }
  }
  std::stable_sort(names.anchoredAliases.begin(), names.anchoredAliases.end(),
                   [&names](int a, int b) {
                     return names.aliases[static_cast<size_t>(a)].topic <
                            names.aliases[static_cast<size_t>(b)].topic;
                   });
  if (!names.topics.empty()) {
    bool caseOnly = false;
    names.contents = FindTopic(names, "Contents", &small, &caseOnly);
    if (names.contents < 0) names.contents = 0;
  }
}

int TopicNamed(const TopicNames& names, std::string_view name) {
  return Lookup(names.byName, name).topic;
}

ResolvedLink ResolveLink(const TopicNames& names, std::string_view target,
                         int currentTopic, std::string* small) {
  ResolvedLink link;
  if (names.topics.empty()) return link;
  bool caseOnly = false;
  link.topic = FindTopic(names, target, small, &caseOnly);
  if (link.topic < 0) {
    // far2l's "Topic??name", and "??name" in the current topic.
    const size_t marks = target.find("??");
    if (marks != std::string_view::npos) {
      const std::string_view topicPart = target.substr(0, marks);
      const std::string_view anchor = target.substr(marks + 2);
      caseOnly = false;
      link.topic = topicPart.empty()
                       ? currentTopic
                       : FindTopic(names, topicPart, small, &caseOnly);
      if (link.topic >= 0) {
        small->assign(names.topics[static_cast<size_t>(link.topic)]);
        small->append("??");
        small->append(anchor);
        if (names.anchors.find(std::string_view(*small)) !=
            names.anchors.end()) {
          link.toAnchor = true;
          link.anchor = anchor;
        }
      }
    }
  }
  if (link.topic < 0) {
    link.match = LinkMatch::kMissing;
    link.topic = names.contents;
    return link;
  }
  link.match = caseOnly ? LinkMatch::kCaseOnly : LinkMatch::kTopic;
  return link;
}
