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

// Names looked up by a view, kept as strings of their own.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const {
    return std::hash<std::string_view>()(name);
  }
};
struct NameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const {
    return a == b;
  }
};

// Only the names are kept, each distinct one once, never the text: a help
// file of 10,000 topics of their own names costs about 160 bytes a topic
// (its name as written and in lower case, and the look-ups), and one
// whose topics repeat a few names costs those names alone.
struct TopicNames {
  TextEncoding encoding = TextEncoding::kCp866;
  // The topics of distinct names, in the order their names first come;
  // each stands for every topic line of its name. For each, the number of
  // the first line of its name, and the first title line after that one
  // (alias lines may stand between) as the file writes it, "$" included,
  // cut at kTitleLineCapacity; empty when there is none.
  std::vector<std::string> topics;
  std::vector<long> topicLines;
  std::vector<std::string> titleLines;
  struct Alias {
    std::string name;
    std::string target;  // as the alias line writes it
    int topic = -1;      // the topic it names, -1 for none
  };
  std::vector<Alias> aliases;
  // The first topic and the first alias of each name, as written; made in
  // lower case by FinishTopicNames.
  struct Named {
    int topic = -1;
    int alias = -1;
  };
  std::unordered_map<std::string, Named, NameHash, NameEqual> byName;
  std::unordered_map<std::string, Named, NameHash, NameEqual> byLowerCaseName;
  // far2l's anchors inside a topic: "Topic??name" as the page names them.
  std::unordered_set<std::string, NameHash, NameEqual> anchors;
  // The Contents topic, else the first, else -1.
  int contents = -1;
  // While learning: the name of the topic line last read.
  std::string lastTopic;
  // The last line that names something, not yet learnt: where the line
  // after it begins in the file, whether it stood in the header, its
  // number.
  bool waiting = false;
  bool waitingInHeader = false;
  std::string waitingLine;
  std::int64_t waitingNext = 0;
  long waitingNumber = 0;
  // The title line of the topic line last read, while that line waits;
  // whether the next line may be that title; the topic of the last title
  // learnt and where the line after it begins (the text's final SUB may
  // end the text inside it).
  std::string waitingTitle;
  std::int64_t waitingTitleEnd = 0;
  bool titleNext = false;
  int lastTitleTopic = -1;
  std::int64_t lastTitleEnd = 0;
  // The topic of the topic line last learnt, -1 for a name that came
  // before.
  int lastLearntTopic = -1;
  // The aliases that write an anchor, by the topic they name: those whose
  // name is no topic's and comes first, in file order within each topic.
  std::vector<int> anchoredAliases;
};

// A title line is kept to this many bytes: no reader needs more of one.
constexpr size_t kTitleLineCapacity = 4096;

// Whether a line that begins with "@" ends the header section: a line
// shorter than two characters never does. Both passes ask this.
inline bool EndsHeader(std::string_view topicLine) {
  return topicLine.size() >= 2;
}

// What the first pass learns from each line, in file order: a topic line
// (once the header section has ended, as the topic converter ends it) and
// its first title line, an alias line, an anchor line inside a topic.
// inHeader starts true; next is where the line after it begins in the file
// (or the data's end); number is the line's.
void LearnTopicLine(TopicNames& names, bool* inHeader, std::string_view line,
                    std::int64_t next, long number);
// The same for each line of a stretch of whole lines, each ended by LF,
// that begins at at with the line of that number; returns how many lines
// the stretch holds.
long LearnTopicLines(TopicNames& names, bool* inHeader, std::string_view lines,
                     std::int64_t at, long number);
// Once every line is learnt, with the length of the file's text (the bytes
// before its final SUB), which a last line may pass.
void FinishTopicNames(TopicNames& names, std::int64_t textLength);

// The first topic of that name, exactly; -1 for none.
int TopicNamed(const TopicNames& names, std::string_view name);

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
  // For a far2l anchor that the page has: "name" of "Topic??name" (which
  // may be empty: "@??" names an anchor too).
  bool toAnchor = false;
  std::string_view anchor;
};
// The target of an internal link, as the help file writes it (doubled
// specials once, nothing escaped), from inside the topic currentTopic
// (-1 before the first). small is scratch room.
ResolvedLink ResolveLink(const TopicNames& names, std::string_view target,
                         int currentTopic, std::string* small);

#endif  // VELLOMAR_CONVERT_TOPIC_NAMES_H_
