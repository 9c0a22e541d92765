// The markup of one line of help text, turned into HTML on the page.
#ifndef VELLOMAR_CONVERT_LINE_MARKUP_H_
#define VELLOMAR_CONVERT_LINE_MARKUP_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/link_check.h"
#include "convert/topic_names.h"
#include "text/byte_scan.h"
#include "text/line_reader.h"
#include "text/text_writer.h"

// The special characters, "~", "#", "@" and "\\": doubled, each stands for
// itself.
inline bool IsSpecial(char c) {
  return c == '~' || c == '#' || c == '@' || c == '\\';
}
// A link target beginning with one of these five-character texts is an
// outside address; any other target names a topic. "https" is ours: the
// help files of today link to https addresses.
constexpr int kExternalLinkPrefixCount = 7;
constexpr std::string_view kExternalLinkPrefixes[kExternalLinkPrefixCount] = {
    "file:", "ftp:/", "http:", "mailt", "news:", "telne", "https"};

bool IsDoubledSpecial(char c1, char c2);

// The longest opening tag of a colour's span:
// <span style="color:#RRGGBB;background-color:#RRGGBB">
constexpr int kColorTagCapacity = 56;

// What links are resolved against, when a whole help file is converted:
// without names, a link's target is written as it stands.
struct LinkContext {
  const TopicNames* names = nullptr;
  int currentTopic = -1;  // the topic of the line, -1 in the header
  // "--main-help" in the help file's encoding, escaped; empty for none.
  std::string mainHelp;
  // A site's other help files, and whether the page's text is code page
  // 866 on its way to UTF-8 (their addresses are UTF-8).
  OtherFiles* otherFiles = nullptr;
  bool viaCp866 = false;
  // The link check, when one is made: the line's number for its findings,
  // and the topics that a link reaches.
  CheckLog* check = nullptr;
  long line = 0;
  std::vector<bool> reached;
  // Room for a target and its small letters, reused from link to link.
  std::string target;
  std::string small;
};

struct LineMarkup;
// The markup of the help text that follows reads colour codes with marker.
void SetMarker(LineMarkup& markup, char marker);

// What the line markup keeps from one line to the next: the marker in force
// and the search made for it, and whether the last line that was not empty
// was centred.
struct LineMarkup {
  explicit LineMarkup(char colorMarker = '\0') {
    SetMarker(*this, colorMarker);
  }

  // The character that introduces a colour code; NUL while none is known.
  char marker = '\0';
  // The bytes where a rule may begin, for that marker (SetMarker).
  ByteSet ruleStarts;
  bool centered = false;
  // The colour in force, as the opening tag of its span: set by a colour
  // code, ended by a colour end or a topic line (EndColor); empty while
  // none is.
  char color[kColorTagCapacity];
  int colorLength = 0;
  LinkContext links;
  // Where in the line being converted a rule may begin, found in one pass
  // of the widest search the processor has (tests choose others).
  ScanWidth scanWidth = BestScanWidth();
  std::uint64_t marks[MarkWords(kHelpLineCapacity)];
};

// The colour in force ends: a topic begins.
inline void EndColor(LineMarkup& markup) {
  markup.colorLength = 0;
}

// Writes the HTML of the line (at most kHelpLineCapacity bytes, as reading
// keeps them) to the page, whole, with no line end; nothing at all for an
// empty line. Sets centered for a line that is not empty. The colour in
// force opens the line, and every span the line leaves open is closed at
// its end. Its time grows
// with the line's length, whatever the line holds.
//
// The rules read the line as escaping leaves it ("<", ">" and the double
// quote as references), and escaping is done while the line is written; so
// where a rule would meet a reference's own characters, the scan behaves as
// it would on the escaped line.
// controls: whether the line may hold a control byte, for a caller that
// has looked already.
void ConvertLine(LineMarkup& markup, std::string_view line, TextWriter& page,
                 bool controls);
inline void ConvertLine(LineMarkup& markup, std::string_view line,
                        TextWriter& page) {
  ConvertLine(
      markup, line, page,
      FindControlByte(line.data(), static_cast<int>(line.size()),
                      markup.scanWidth) < static_cast<int>(line.size()));
}

#endif  // VELLOMAR_CONVERT_LINE_MARKUP_H_
