// What the markup of a line says, as the parser hands it to a renderer:
// runs of text and the marks between them, each pointing into the line (or
// into the facts, or into the parser's storage for the line), none of them
// written. The renderer owns every tag and every escaping.
#ifndef VELLOMAR_CONVERT_RUNS_H_
#define VELLOMAR_CONVERT_RUNS_H_

#include <cstdint>
#include <string_view>
#include <vector>

enum class RunKind : std::uint8_t {
  kPlain,    // help text that holds no "<", ">" or double quote
  kEscaped,  // help text that may hold them
  // The reference of text[0] ("<", ">" or the double quote) without its
  // final ";": with the marker ";" that ";" introduces a colour code.
  kClippedReference,
  kHighlight,  // a "#": the highlight begins, or ends when it is on
  kColor,      // a colour code: its colour is in force from here
  kColorEnd,   // the colour in force ends
  kLinkStart,  // a link begins; `link` tells where it goes
  kLinkText,   // the link's target is done, its text follows
  kLinkEnd,
};

// Where a link goes.
enum class LinkKind : std::uint8_t {
  // An outside address ("http:..."), or a target taken as it stands (no
  // topics to resolve it against): the target's text runs follow, up to
  // kLinkText.
  kOutside,
  kAsWritten,
  // A topic of the page: text is its name (or the target as written, for a
  // file of no topic), anchor a far2l anchor inside it when toAnchor.
  kTopic,
  // Another help file's page: text is its address, UTF-8, escaped.
  kAddress,
  // FAR's main help page: text is the topic there.
  kMainHelp,
  // Nowhere to go: text is shown as the link's title.
  kTitled,
};

// A colour: a code of two digits as the help text writes them
// (background, foreground), or a true colour whose parts are each a
// console colour index (0 to 255: the page's sixteen colours, then xterm's
// palette), a 24-bit value (direct) or no colour (-1: empty, or the
// console's default).
struct RunColor {
  bool code = true;
  char background = '0';
  char foreground = '0';
  std::int32_t trueForeground = -1;
  std::int32_t trueBackground = -1;
  bool foregroundDirect = false;
  bool backgroundDirect = false;
};

struct Run {
  RunKind kind = RunKind::kPlain;
  LinkKind link = LinkKind::kOutside;
  bool toAnchor = false;
  // A link to a topic of the file: the first pass's number of the topic it
  // reaches; -1 for none.
  int topic = -1;
  std::string_view text;
  std::string_view anchor;
  RunColor color;
};

// One line, parsed: whether it is centred ("^" first), whether its text
// runs may hold control bytes (which a renderer writes otherwise), and its
// runs in order. Spans the line leaves open end with it.
struct ParsedLine {
  bool centered = false;
  bool controls = false;
  const Run* runs = nullptr;
  int count = 0;
  const Run* begin() const { return runs; }
  const Run* end() const { return runs + count; }
};

#endif  // VELLOMAR_CONVERT_RUNS_H_
