// The kinds of line of a help file, which both passes tell alike.
#ifndef VELLOMAR_CONVERT_LINE_KINDS_H_
#define VELLOMAR_CONVERT_LINE_KINDS_H_

#include <string_view>

// What a line of the help file is to the topic converter.
enum class LineKind {
  kText,     // a title or body line
  kTopic,    // "@Name": a topic begins
  kDropped,  // "@+", "@-": marks for FAR's own printing, never shown
  kAlias,    // "@Name=Topic": another name of a topic, no topic itself
  kRule,     // "@=" or "@=c": a horizontal line across the window
  kAnchor,   // "@??name": far2l's place to jump to inside a topic
  kMacro,    // "<!Macro:Area!>": FAR lists the session's macros there
};
LineKind KindOfLine(std::string_view line);
// A text line that begins with "$": among the lines right after a topic
// line (aliases aside), one of the topic's title lines.
inline bool IsTitleLine(std::string_view line) {
  return !line.empty() && line[0] == '$';
}
// The line without the spaces and TABs at its end, as FAR reads names.
std::string_view TrimBlanks(std::string_view line);

// The name an alias line gives, and the topic it names.
std::string_view AliasName(std::string_view line);
std::string_view AliasTarget(std::string_view line);

#endif  // VELLOMAR_CONVERT_LINE_KINDS_H_
