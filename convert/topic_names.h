// The topics, aliases and far2l anchors of a help file, as the first pass
// learns them, and a link's target resolved as FAR resolves it.
#ifndef VELLOMAR_CONVERT_TOPIC_NAMES_H_
#define VELLOMAR_CONVERT_TOPIC_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "text/byte_stream.h"

// Only the names are kept, never the text: a help file of 10,000 topics
// costs its names, twice (as written and in small letters), and about 100
// bytes a name for the lists and the look-ups.
struct TopicNames {
  // The look-ups hold views of the two strings of names: a move keeps them
  // (the strings are never short enough to be kept inline, which a move
  // would copy), a copy would not.
  TopicNames() {
    bytes.reserve(64);
    small.reserve(64);
  }
  TopicNames(const TopicNames&) = delete;
  TopicNames& operator=(const TopicNames&) = delete;
  TopicNames(TopicNames&&) = default;
  TopicNames& operator=(TopicNames&&) = default;

  TextEncoding encoding = TextEncoding::kCp866;
  // A name is a stretch of bytes: every name, one after another.
  struct Name {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
  };
  std::string bytes;
  std::vector<Name> topics;  // in file order
  struct Alias {
    Name name;
    Name target;  // as the alias line writes it
    int topic = -1;  // the topic it names, -1 for none
  };
  std::vector<Alias> aliases;
  // far2l's anchors inside a topic: "Topic??name" as the page names them.
  std::vector<Name> anchors;

  // Made by FinishTopicNames from the lists above, which then stay as they
  // are: the first topic or alias of each name, as written and in small
  // letters; the anchors; the Contents topic, else the first, else -1.
  std::string small;
  std::unordered_map<std::string_view, int> topicByName;
  std::unordered_map<std::string_view, int> topicBySmallName;
  std::unordered_map<std::string_view, int> aliasByName;
  std::unordered_map<std::string_view, int> aliasBySmallName;
  std::unordered_set<std::string_view> anchorNames;
  int contents = -1;
  // The aliases that write an anchor, by the topic they name: those whose
  // name is no topic's and comes first, in file order within each topic.
  std::vector<int> anchoredAliases;
};

inline std::string_view NameOf(const TopicNames& names, TopicNames::Name name) {
  return std::string_view(names.bytes).substr(name.at, name.size);
}

// What the first pass learns from each line, in file order: a topic line
// (once the header section has ended, as the topic converter ends it), an
// alias line, an anchor line inside a topic. inHeader starts true.
void LearnTopicLine(TopicNames& names, bool* inHeader, std::string_view line);
// The same for each line of a stretch of whole lines.
void LearnTopicLines(TopicNames& names, bool* inHeader,
                     std::string_view lines);
// Once every line is learnt.
void FinishTopicNames(TopicNames& names);

// How a link's target was found.
enum class LinkMatch {
  kTopic,     // a topic's name, exactly, or an alias's
  kCaseOnly,  // only in another letter case
  kMissing,   // nothing: the page sends it to Contents or the first topic
  kNoTopic,   // the file has no topic at all
};
struct ResolvedLink {
  LinkMatch match = LinkMatch::kNoTopic;
  int topic = -1;
  // For a far2l anchor that the page has: "name" of "Topic??name".
  std::string_view anchor;
};
// The target of an internal link, as the help file writes it (doubled
// specials once, nothing escaped), from inside the topic currentTopic
// (-1 before the first). small is scratch room.
ResolvedLink ResolveLink(const TopicNames& names, std::string_view target,
                         int currentTopic, std::string* small);

#endif  // VELLOMAR_CONVERT_TOPIC_NAMES_H_
