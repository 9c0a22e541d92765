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

int Lookup(const std::unordered_map<std::string_view, int>& map,
           std::string_view name) {
  auto found = map.find(name);
  return found == map.end() ? -1 : found->second;
}

// The topic a name reaches: a topic's name, an alias's (one step: the alias
// names a topic, never another alias), or either in another letter case,
// in that order. -1 for none.
int FindTopic(const TopicNames& names, std::string_view target,
              std::string* small, bool* caseOnly) {
  *caseOnly = false;
  int topic = Lookup(names.topicByName, target);
  if (topic >= 0) return topic;
  int alias = Lookup(names.aliasByName, target);
  if (alias >= 0 && names.aliases[static_cast<size_t>(alias)].topic >= 0) {
    return names.aliases[static_cast<size_t>(alias)].topic;
  }
  small->clear();
  AppendSmallLetters(target, names.encoding, small);
  *caseOnly = true;
  alias = Lookup(names.aliasBySmallName, *small);
  if (alias >= 0 && names.aliases[static_cast<size_t>(alias)].topic >= 0) {
    return names.aliases[static_cast<size_t>(alias)].topic;
  }
  return Lookup(names.topicBySmallName, *small);
}

// The topic an alias names: a topic's name, exactly or in another case.
int TopicOfAlias(const TopicNames& names, std::string_view target) {
  int topic = Lookup(names.topicByName, target);
  if (topic >= 0) return topic;
  std::string small;
  AppendSmallLetters(target, names.encoding, &small);
  return Lookup(names.topicBySmallName, small);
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
  size_t at = 0;
  while (at < lines.size()) {
    const void* end =
        std::memchr(lines.data() + at, '\n', lines.size() - at);
    const size_t lineEnd =
        end == nullptr ? lines.size()
                       : static_cast<size_t>(static_cast<const char*>(end) -
                                             lines.data());
    if (lines[at] == '@') {
      std::string_view line = lines.substr(at, lineEnd - at);
      // The stretch holds no CR but those before an LF.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      LearnTopicLine(names, inHeader, line);
    }
    at = lineEnd + 1;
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
  for (size_t i = 0; i < names.topics.size(); ++i) {
    names.topicByName.emplace(NameOf(names, names.topics[i]),
                              static_cast<int>(i));
    names.topicBySmallName.emplace(smallTopics[i], static_cast<int>(i));
  }
  for (size_t i = 0; i < names.aliases.size(); ++i) {
    names.aliasByName.emplace(NameOf(names, names.aliases[i].name),
                              static_cast<int>(i));
    names.aliasBySmallName.emplace(smallAliases[i], static_cast<int>(i));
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
    if (alias.topic >= 0 && names.topicByName.count(name) == 0 &&
        Lookup(names.aliasByName, name) == static_cast<int>(i)) {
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
