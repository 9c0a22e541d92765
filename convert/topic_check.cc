#include "convert/topic_check.h"

#include <algorithm>
#include <string>

#include "text/letter_case.h"

namespace {

// The topics FAR opens by itself need no link.
bool OpenedByFar(std::string_view name) {
  return name == "Contents" || name == "Config" || name == "Editor" ||
         name == "Viewer" || name.substr(0, 4) == "Help";
}

// FAR shows no help line of more than 300 characters, and reading keeps
// 65,536 bytes.
constexpr long kFarLineLimit = 300;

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
    if (!reached[i] && !OpenedByFar(name)) {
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
