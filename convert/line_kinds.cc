#include "convert/line_kinds.h"

namespace {

bool StartsWith(std::string_view line, std::string_view start) {
  return line.substr(0, start.size()) == start;
}

// A topic line's name holds "=" with text on both sides of the first one
// and no space before it.
bool IsAliasName(std::string_view name) {
  const size_t equals = name.find('=');
  return equals != std::string_view::npos && equals >= 1 &&
         equals + 1 < name.size() &&
         name.substr(0, equals).find(' ') == std::string_view::npos;
}

}  // namespace

std::string_view TrimBlanks(std::string_view line) {
  size_t end = line.size();
  while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
  return line.substr(0, end);
}

LineKind KindOfLine(std::string_view line) {
  // Most lines are text, told by their first byte.
  if (line.empty() || (line[0] != '@' && line[0] != '<'))
    return LineKind::kText;
  if (line[0] == '<') {
    return StartsWith(line, "<!Macro:") ? LineKind::kMacro : LineKind::kText;
  }
  const char second = line.size() >= 2 ? line[1] : '\0';
  if (second == '+' || second == '-') return LineKind::kDropped;
  if (IsAliasName(TrimBlanks(line.substr(1)))) return LineKind::kAlias;
  if (second == '=') return LineKind::kRule;
  if (StartsWith(line, "@??")) return LineKind::kAnchor;
  return LineKind::kTopic;
}

std::string_view AliasName(std::string_view line) {
  const std::string_view name = TrimBlanks(line.substr(1));
  return name.substr(0, name.find('='));
}

std::string_view AliasTarget(std::string_view line) {
  const std::string_view name = TrimBlanks(line.substr(1));
  return name.substr(name.find('=') + 1);
}
