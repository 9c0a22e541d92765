#include "convert/line_rules.h"

std::string_view ReferenceOf(char c) {
  switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return {};
  }
}

void SetMarker(LineRules& rules, char marker) {
  ByteSet starts;
  for (char c : {'~', '#', '@', '\\', '<', '>', '"'}) AddToSet(starts, c);
  // In the escaped line a "<", ">" or double quote is never met: such a
  // marker marks nothing.
  if (marker != '\0' && !IsEscapedOnThePage(marker)) AddToSet(starts, marker);
  rules.marker = marker;
  rules.ruleStarts = starts;
}

LineRules RulesWithMarker(char marker) {
  LineRules rules;
  SetMarker(rules, marker);
  return rules;
}

std::string& NewText(LineParse& parse) {
  if (parse.textsUsed == parse.texts.size()) parse.texts.emplace_back();
  std::string& text = parse.texts[parse.textsUsed++];
  text.clear();
  return text;
}
