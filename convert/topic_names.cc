#include "convert/topic_names.h"

#include <algorithm>
#include <cstring>

#include "convert/line_kinds.h"
#include "text/letter_case.h"

namespace {

TopicNames::Name Keep(TopicNames& names, std::string_view text) {
  TopicNames::Name name;
  name.at = static_cast<std::uint32_t>(names.bytes.size());
  name.size = static_cast<std::uint32_t>(text.size());
  names.bytes.append(text);
  return name;
}

std::string_view SmallOf(TopicNames& names, std::string_view text) {
  const size_t at = names.small.size();
  AppendSmallLetters(text, names.encoding, &names.small);
  return std::string_view(names.small).substr(at);
}

TopicNames::Named Lookup(
    const std::unordered_map<std::string_view, TopicNames::Named>& map,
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
  AppendSmallLetters(target, names.encoding, small);
  *caseOnly = true;
  const TopicNames::Named other = Lookup(names.bySmallName, *small);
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
  AppendSmallLetters(target, names.encoding, &small);
  return Lookup(names.bySmallName, small).topic;
}

}  // namespace

void LearnTopicLine(TopicNames& names, bool* inHeader, std::string_view line) {
  switch (KindOfLine(line)) {
    case LineKind::kTopic:
      // A line shorter than two characters never ends the header.
      if (*inHeader && line.size() < 2) return;
      *inHeader = false;
      names.topics.push_back(Keep(names, TrimBlanks(line.substr(1))));
      return;
    case LineKind::kAlias: {
      TopicNames::Alias alias;
      alias.name = Keep(names, AliasName(line));
      alias.target = Keep(names, AliasTarget(line));
      names.aliases.push_back(alias);
      return;
    }
    case LineKind::kAnchor: {
      if (*inHeader || names.topics.empty()) return;
      const TopicNames::Name topic = names.topics.back();
      TopicNames::Name anchor;
      anchor.at = static_cast<std::uint32_t>(names.bytes.size());
      names.bytes.append(names.bytes, topic.at, topic.size);
      names.bytes.append("??");
      names.bytes.append(TrimBlanks(line.substr(3)));
      anchor.size = static_cast<std::uint32_t>(names.bytes.size() - anchor.at);
      names.anchors.push_back(anchor);
      return;
    }
    default:
      return;
  }
}

void LearnTopicLines(TopicNames& names, bool* inHeader,
                     std::string_view lines) {
  // Only a line that begins with "@" can be learnt, and "@" is rare: each
  // one is looked at, rather than each line.
  const char* const start = lines.data();
  const char* const end = start + lines.size();
  for (const char* at = start; at < end;) {
    at = static_cast<const char*>(
        std::memchr(at, '@', static_cast<size_t>(end - at)));
    if (at == nullptr) return;
    if (at != start && at[-1] != '\n') {
      ++at;
      continue;
    }
    const char* lineEnd = static_cast<const char*>(
        std::memchr(at, '\n', static_cast<size_t>(end - at)));
    if (lineEnd == nullptr) lineEnd = end;
    std::string_view line(at, static_cast<size_t>(lineEnd - at));
    // The stretch holds no CR but those before an LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    LearnTopicLine(names, inHeader, line);
    at = lineEnd;
  }
}

void FinishTopicNames(TopicNames& names) {
  // Every name's small letters first: the look-ups then point into strings
  // that no longer grow.
  std::vector<std::string_view> smallTopics;
  std::vector<std::string_view> smallAliases;
  for (const TopicNames::Name& topic : names.topics) {
    smallTopics.push_back(SmallOf(names, NameOf(names, topic)));
  }
  for (const TopicNames::Alias& alias : names.aliases) {
    smallAliases.push_back(SmallOf(names, NameOf(names, alias.name)));
  }
  // SmallOf appends: the views are made anew once the string stands.
  size_t at = 0;
  for (auto* list : {&smallTopics, &smallAliases}) {
    for (std::string_view& view : *list) {
      view = std::string_view(names.small).substr(at, view.size());
      at += view.size();
    }
  }
  // The first of each name counts.
  for (size_t i = 0; i < names.topics.size(); ++i) {
    for (auto [map, name] :
         {std::pair{&names.byName, NameOf(names, names.topics[i])},
          std::pair{&names.bySmallName, smallTopics[i]}}) {
      TopicNames::Named& named = (*map)[name];
      if (named.topic < 0) named.topic = static_cast<int>(i);
    }
  }
  for (size_t i = 0; i < names.aliases.size(); ++i) {
    for (auto [map, name] :
         {std::pair{&names.byName, NameOf(names, names.aliases[i].name)},
          std::pair{&names.bySmallName, smallAliases[i]}}) {
      TopicNames::Named& named = (*map)[name];
      if (named.alias < 0) named.alias = static_cast<int>(i);
    }
  }
  for (TopicNames::Alias& alias : names.aliases) {
    alias.topic = TopicOfAlias(names, NameOf(names, alias.target));
  }
  for (const TopicNames::Name& anchor : names.anchors) {
    names.anchorNames.insert(NameOf(names, anchor));
  }
  for (size_t i = 0; i < names.aliases.size(); ++i) {
    const TopicNames::Alias& alias = names.aliases[i];
    const std::string_view name = NameOf(names, alias.name);
    const TopicNames::Named named = Lookup(names.byName, name);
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
    std::string small;
    bool caseOnly = false;
    names.contents = FindTopic(names, "Contents", &small, &caseOnly);
    if (names.contents < 0) names.contents = 0;
  }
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
        const std::string_view spelled =
            NameOf(names, names.topics[static_cast<size_t>(link.topic)]);
        small->assign(spelled);
        small->append("??");
        small->append(anchor);
        if (names.anchorNames.count(*small) != 0) link.anchor = anchor;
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
