#include "fuzz/model.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

namespace model {
namespace {

std::string ReadGoldenFile(const std::string& path) {
  std::ifstream in(std::string(VELLOMAR_SOURCE_DIR) + "/" + path,
                   std::ios::binary);
  if (!in) std::abort();
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

constexpr char kLf = 10;
constexpr char kCr = 13;
constexpr char kSub = 26;

bool IsAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that
// cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes every sequence and checks its value: the shortest form for it,
// no surrogate, nothing above U+10FFFF.
bool IsWellFormedUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int length = SequenceLength(lead);
    if (length == 0 || i + length > bytes.size()) return false;
    unsigned value = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = value << 6 | (next & 0x3F);
    }
    static const unsigned kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// At a cut: a last sequence whose lead byte announces more bytes than came
// goes.
void DropIncompleteCharacter(std::string* line) {
  for (size_t back = 1; back <= 4 && back <= line->size(); ++back) {
    unsigned char c = static_cast<unsigned char>((*line)[line->size() - back]);
    if ((c & 0xC0) == 0x80) continue;
    int length = SequenceLength(c);
    if (length > static_cast<int>(back)) line->resize(line->size() - back);
    return;
  }
}

bool IsSpecial(char c) {
  return c == '~' || c == '#' || c == '@' || c == '\\';
}

bool IsDoubled(char a, char b) {
  return IsSpecial(a) && a == b;
}

// The value of a colour digit, "a" to "f" counting as "A" to "F"; -1 for
// any other byte.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsOptionLine(const std::string& line) {
  return line.find("CtrlColorChar") != std::string::npos;
}

// The character after the first "="; NUL when there is none.
char MarkerOf(const std::string& line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos || equals + 1 >= line.size()) return '\0';
  return line[equals + 1];
}

// "<", ">" and the double quote as the references the line markup reads.
std::string Escape(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The glyphs code page 866 shows for the bytes 01 to 1F, in UTF-8; TAB,
// LF and CR (09, 0A, 0D) stand for themselves on the page.
constexpr std::string_view kControlGlyphs = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
// The glyph of 7F.
constexpr std::string_view kDeleteGlyph = "⌂";

// The code point of the UTF-8 character that begins at *at; *at moves past
// it.
unsigned DecodeAt(std::string_view text, size_t* at) {
  unsigned char lead = static_cast<unsigned char>(text[*at]);
  int length = SequenceLength(lead);
  unsigned value = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) {
    value = value << 6 | (static_cast<unsigned char>(text[*at + k]) & 0x3F);
  }
  *at += length;
  return value;
}

// The reference that stands on the page for a control byte; empty for any
// other byte.
std::string GlyphReference(unsigned char c) {
  unsigned code = 0;
  if (c == 0x7F) {
    size_t at = 0;
    code = DecodeAt(kDeleteGlyph, &at);
  } else if (c >= 0x01 && c <= 0x1F && c != 0x09 && c != 0x0A && c != 0x0D) {
    size_t at = 0;
    for (unsigned char k = 1; k <= c; ++k) code = DecodeAt(kControlGlyphs, &at);
  }
  return code == 0 ? "" : "&#" + std::to_string(code) + ";";
}

// Text of the help file as the page holds it, once the markup is read: each
// control byte as its glyph's reference, NUL gone, every other byte itself.
// The tags of the converter hold no such byte.
std::string Glyphs(std::string_view text) {
  std::string shown;
  for (char c : text) {
    std::string reference = GlyphReference(static_cast<unsigned char>(c));
    if (c == '\0') {
      continue;
    } else if (!reference.empty()) {
      shown += reference;
    } else {
      shown += c;
    }
  }
  return shown;
}

// Trailing spaces and TABs go, as FAR trims every line.
std::string TrimBlanks(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(0, end));
}

bool StartsWith(std::string_view line, std::string_view start) {
  return line.substr(0, start.size()) == start;
}

// The line after escaping, its centring mark removed, with the look-ahead
// space behind it. Positions are 1-based as in the rules. Each position
// also knows the byte of the line it came from, when it is the first of
// that byte's escaped form: a link's target is resolved as the help file
// writes it.
class ScanLine {
 public:
  explicit ScanLine(std::string_view line) {
    for (char c : line) {
      const std::string escaped = Escape(std::string_view(&c, 1));
      for (size_t k = 0; k < escaped.size(); ++k) {
        text_ += escaped[k];
        starts_.push_back(k == 0);
        raw_ += c;
      }
    }
  }
  int n() const { return static_cast<int>(text_.size()); }
  char At(int q) const {
    // No rule may look past the look-ahead space.
    if (q < 1 || q > n() + 1) std::abort();
    return q == n() + 1 ? ' ' : text_[static_cast<size_t>(q - 1)];
  }
  // Whether q is the first position of a byte of the line, and that byte.
  bool StartsByte(int q) const {
    return starts_.at(static_cast<size_t>(q - 1));
  }
  char Raw(int q) const { return raw_.at(static_cast<size_t>(q - 1)); }

 private:
  std::string text_;
  std::vector<bool> starts_;
  std::string raw_;
};

// From q to the closing character, one not followed by another of its kind;
// doubled specials count once. The closing position, or 0 when the line
// ends first. *raw gets the same text as the help file writes it: a
// reference that q cuts into counts with the rest of its characters, every
// later one as the byte it stands for.
int Collect(const ScanLine& s, int q, char closing, std::string* collected,
            std::string* raw = nullptr) {
  collected->clear();
  if (raw != nullptr) raw->clear();
  bool pastCutReference = false;
  while (q <= s.n()) {
    if (s.At(q) == closing && s.At(q + 1) != closing) return q;
    if (IsDoubled(s.At(q), s.At(q + 1))) ++q;
    *collected += s.At(q);
    if (s.StartsByte(q)) pastCutReference = true;
    if (raw == nullptr) {
      // the escaped text alone
    } else if (s.StartsByte(q)) {
      *raw += s.Raw(q);
    } else if (!pastCutReference) {
      *raw += s.At(q);
    }
    ++q;
  }
  return 0;
}

bool IsOutsideAddress(const std::string& target) {
  static const char* const kPrefixes[] = {"file:", "ftp:/", "http:", "mailt",
                                          "news:", "telne", "https"};
  if (target.size() < 5) return false;
  for (const char* prefix : kPrefixes) {
    if (target.compare(0, 5, prefix) == 0) return true;
  }
  return false;
}

// The topics, aliases and far2l anchors of a help file, as the first pass
// learns them, and the topic the line being converted belongs to.
struct Names {
  bool utf8 = false;
  // Distinct topic names, in the order they first come, and the same in
  // small letters.
  std::vector<std::string> topics;
  std::vector<std::string> smallTopics;
  struct Alias {
    std::string name;
    std::string target;
    std::string smallName;
  };
  std::vector<Alias> aliases;
  // "Topic??name" of every "@??name" line inside a topic.
  std::set<std::string> anchors;
};

// The name an anchor goes by: its own up to 255 bytes, else a short one,
// "topic-N" or "alias-N" (N from 1, in the first pass's order), or for the
// name part of "Topic??name" "anchor-" and the 16 hex digits of the name's
// 64-bit FNV-1a hash.
constexpr size_t kLongestAnchor = 255;
std::string NumberedAnchor(const std::string& name, const char* prefix,
                           int index) {
  if (name.size() <= kLongestAnchor) return name;
  return prefix + std::to_string(index + 1);
}
std::string InnerAnchor(const std::string& name) {
  if (name.size() <= kLongestAnchor) return name;
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (unsigned char c : name) {
    hash = (hash ^ c) * 0x100000001B3u;
  }
  std::string text = "anchor-";
  for (int shift = 60; shift >= 0; shift -= 4) {
    text += "0123456789abcdef"[(hash >> shift) & 0xF];
  }
  return text;
}

struct Links {
  const Names* names = nullptr;
  int currentTopic = -1;  // none in the header
};

// A name in small letters: A-Z; in code page 866 the Cyrillic capitals
// 80-9F and F0, F2, F4, F6; in UTF-8 the Latin capitals and U+0400-U+042F.
std::string Small(std::string_view name, bool utf8) {
  std::string small;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const unsigned char next =
        i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (c >= 'A' && c <= 'Z') {
      small += static_cast<char>(c + 32);
    } else if (utf8 && c == 0xD0 && next >= 0x80 && next <= 0x8F) {
      // U+0400-U+040F -> U+0450-U+045F
      small += '\xD1';
      small += static_cast<char>(next + 0x10);
      ++i;
    } else if (utf8 && c == 0xD0 && next >= 0x90 && next <= 0x9F) {
      // U+0410-U+041F -> U+0430-U+043F
      small += '\xD0';
      small += static_cast<char>(next + 0x20);
      ++i;
    } else if (utf8 && c == 0xD0 && next >= 0xA0 && next <= 0xAF) {
      // U+0420-U+042F -> U+0440-U+044F
      small += '\xD1';
      small += static_cast<char>(next - 0x20);
      ++i;
    } else if (!utf8 && c >= 0x80 && c <= 0x8F) {
      small += static_cast<char>(c + 0x20);
    } else if (!utf8 && c >= 0x90 && c <= 0x9F) {
      small += static_cast<char>(c + 0x50);
    } else if (!utf8 && (c == 0xF0 || c == 0xF2 || c == 0xF4 || c == 0xF6)) {
      small += static_cast<char>(c + 1);
    } else {
      small += static_cast<char>(c);
    }
  }
  return small;
}

// The first topic of that name exactly; -1 for none.
int TopicExactly(const Names& names, std::string_view name) {
  for (size_t t = 0; t < names.topics.size(); ++t) {
    if (names.topics[t] == name) return static_cast<int>(t);
  }
  return -1;
}

// The first topic whose name differs at most in letter case; -1 for none.
int TopicInAnyCase(const Names& names, std::string_view name) {
  const std::string small = Small(name, names.utf8);
  for (size_t t = 0; t < names.topics.size(); ++t) {
    if (names.smallTopics[t] == small) return static_cast<int>(t);
  }
  return -1;
}

// The topic an alias names: its target exactly, else in another letter
// case; an alias of an alias is not followed.
int AliasTopic(const Names& names, const Names::Alias& alias) {
  const int exact = TopicExactly(names, alias.target);
  return exact >= 0 ? exact : TopicInAnyCase(names, alias.target);
}

// The first alias of that name exactly; nullptr for none.
const Names::Alias* AliasExactly(const Names& names, std::string_view name) {
  for (const Names::Alias& alias : names.aliases) {
    if (alias.name == name) return &alias;
  }
  return nullptr;
}

// The first alias whose name differs at most in letter case.
const Names::Alias* AliasInAnyCase(const Names& names, std::string_view name) {
  const std::string small = Small(name, names.utf8);
  for (const Names::Alias& alias : names.aliases) {
    if (alias.smallName == small) return &alias;
  }
  return nullptr;
}

// A topic's name, an alias's, an alias's in another letter case, a topic's
// in another letter case: the first of these that leads to a topic; -1
// for none.
int FindTopic(const Names& names, std::string_view name) {
  const int exact = TopicExactly(names, name);
  if (exact >= 0) return exact;
  const Names::Alias* alias = AliasExactly(names, name);
  if (alias != nullptr && AliasTopic(names, *alias) >= 0) {
    return AliasTopic(names, *alias);
  }
  alias = AliasInAnyCase(names, name);
  if (alias != nullptr && AliasTopic(names, *alias) >= 0) {
    return AliasTopic(names, *alias);
  }
  return TopicInAnyCase(names, name);
}

// The page's anchor for an internal link's target (raw: as the help file
// writes it; escaped: as the line holds it), with its "#".
std::string InternalHref(const Links& links, const std::string& raw,
                         const std::string& escaped) {
  const Names& names = *links.names;
  // A file without topics has no anchor to send a link to.
  if (names.topics.empty()) return "#" + escaped;
  auto href = [&](int topic) {
    return "#" +
           PageText(NumberedAnchor(names.topics[static_cast<size_t>(topic)],
                                   "topic-", topic));
  };
  const int topic = FindTopic(names, raw);
  if (topic >= 0) return href(topic);
  // far2l's "Topic??name", "??name" within the current topic.
  const size_t split = raw.find("??");
  if (split != std::string::npos) {
    const std::string part = raw.substr(0, split);
    const int inTopic =
        part.empty() ? links.currentTopic : FindTopic(names, part);
    if (inTopic >= 0) {
      const std::string& spelled = names.topics[static_cast<size_t>(inTopic)];
      const std::string anchor = spelled + "??" + raw.substr(split + 2);
      if (names.anchors.count(anchor) != 0) {
        return href(inTopic) + "??" +
               PageText(InnerAnchor(raw.substr(split + 2)));
      }
      return href(inTopic);
    }
  }
  // Where FAR goes for a topic it cannot find: Contents, else the first.
  const int contents = FindTopic(names, "Contents");
  return href(contents >= 0 ? contents : 0);
}

// The hyperlink at p; the position after it, or 0 when it is incomplete.
// Without links (a line converted on its own) an internal target is written
// as it stands.
int Hyperlink(const ScanLine& s, int p, const Links* links, std::string* out) {
  std::string text;
  std::string target;
  std::string raw;
  int t = Collect(s, p + 1, '~', &text);
  if (t == 0 || t + 1 > s.n()) return 0;
  int e = Collect(s, t + 2, '@', &target, &raw);
  if (e == 0) return 0;
  if (IsOutsideAddress(target)) {
    *out += "<a class=\"link1\" href=\"" + target + "\">";
  } else if (links == nullptr) {
    *out += "<a class=\"link1\" href=\"#" + target + "\">";
  } else if (StartsWith(raw, ":")) {
    // FAR's main help: a link that goes nowhere on this page, shown as text.
    *out += "<a class=\"link1\" title=\"" + PageText(raw.substr(1)) + "\">";
  } else if (StartsWith(raw, "<")) {
    // Another help file, "<path\\>Topic".
    *out += "<a class=\"link1\" title=\"" + PageText(raw) + "\">";
  } else {
    *out += "<a class=\"link1\" href=\"" + InternalHref(*links, raw, target) +
            "\">";
  }
  *out += text + "</a>";
  return e + 1;
}

const char* const kPalette[16] = {"#000000", "#000099", "#009900", "#009999",
                                  "#990000", "#990099", "#666600", "#CCCCCC",
                                  "#999999", "#0000FF", "#00FF00", "#00FFFF",
                                  "#FF0000", "#FF00FF", "#FFFF00", "#FFFFFF"};
constexpr const char* kDigits = "0123456789ABCDEF";

// The xterm colour of a console colour index from 16 to 255: the 6x6x6
// cube, then 24 greys.
std::string XtermColor(unsigned index) {
  static const unsigned kLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  unsigned rgb[3];
  if (index < 232) {
    unsigned cube = index - 16;
    rgb[0] = kLevels[cube / 36];
    rgb[1] = kLevels[(cube / 6) % 6];
    rgb[2] = kLevels[cube % 6];
  } else {
    rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (index - 232);
  }
  std::string out = "#";
  for (unsigned part : rgb) {
    out += kDigits[part / 16];
    out += kDigits[part % 16];
  }
  return out;
}

// One colour part of a true-colour code: empty (no colour), "T" and hex
// digits (the low 24 bits, #RRGGBB), or hex digits v: with the bit
// 0x800000 the console's default (no colour, *isDefault), else the console
// colour of index v & 0xFF. False for anything else.
bool TrueColorPart(const std::string& part, std::string* value,
                   bool* isDefault) {
  value->clear();
  if (part.empty()) return true;
  const bool rgb = part[0] == 'T';
  const std::string digits = rgb ? part.substr(1) : part;
  if (digits.empty()) return false;
  for (char d : digits) {
    if (DigitValue(d) < 0) return false;
  }
  std::string low = digits.size() > 6
                        ? digits.substr(digits.size() - 6)
                        : std::string(6 - digits.size(), '0') + digits;
  if (!rgb) {
    if (DigitValue(low[0]) >= 8) {
      *isDefault = true;
      return true;
    }
    const unsigned index =
        static_cast<unsigned>(16 * DigitValue(low[4]) + DigitValue(low[5]));
    *value = index < 16 ? kPalette[index] : XtermColor(index);
    return true;
  }
  *value = "#";
  for (char d : low) *value += kDigits[DigitValue(d)];
  return true;
}

// The true-colour code "M(FG:BG:...)" at p (the marker at p, "(" at p+1):
// the position after its ")", or 0 when it does not read as one. *span is
// its span's opening tag, empty when it names neither colour; *ends when
// it names none but the console's default colours (it ends the colour).
int TrueColor(const ScanLine& s, int p, std::string* span, bool* ends) {
  int close = p + 2;
  while (close <= s.n() && s.At(close) != ')') ++close;
  if (close > s.n()) return 0;
  std::vector<std::string> parts(1);
  for (int q = p + 2; q < close; ++q) {
    if (s.At(q) == ':') {
      parts.emplace_back();
    } else {
      parts.back() += s.At(q);
    }
  }
  if (parts.size() > 4) return 0;
  std::string foreground;
  std::string background;
  bool isDefault = false;
  if (!TrueColorPart(parts[0], &foreground, &isDefault)) return 0;
  if (parts.size() >= 2 && !TrueColorPart(parts[1], &background, &isDefault)) {
    return 0;
  }
  span->clear();
  *ends = false;
  if (foreground.empty() && background.empty()) {
    *ends = isDefault;
    return close + 1;
  }
  std::string style;
  if (!foreground.empty()) style += "color:" + foreground;
  if (!foreground.empty() && !background.empty()) style += ";";
  if (!background.empty()) style += "background-color:" + background;
  *span = "<span style=\"" + style + "\">";
  return close + 1;
}

// The HTML of one line; with links, its internal links are resolved
// among the help file's topics.
std::string ConvertLinkedLine(std::string_view line, char marker,
                              bool* centered, std::string* color,
                              const Links* links) {
  if (line.empty()) return "";
  std::string out;
  *centered = line[0] == '^';
  if (*centered) {
    out += "<span class=\"center1\">";
    line.remove_prefix(1);
  }
  // The colour in force carries into the line, inside its centring.
  out += *color;
  const ScanLine s(line);
  bool highlight = false;
  std::string trueColor;
  int p = 1;
  while (p <= s.n()) {
    char c = s.At(p);
    int afterTrueColor = 0;
    bool ends = false;
    if (IsDoubled(c, s.At(p + 1))) {
      out += c;
      p += 2;
    } else if (c == '#') {
      out += highlight ? "</span>" : "<span class=\"high1\">";
      highlight = !highlight;
      p += 1;
    } else if (c == '~') {
      int after = Hyperlink(s, p, links, &out);
      if (after == 0) {
        out += '~';
        p += 1;
      } else {
        p = after;
      }
    } else if (marker != '\0' && c == marker && s.At(p + 1) == '-') {
      if (!color->empty()) out += "</span>";
      color->clear();
      p += 2;
    } else if (marker != '\0' && c == marker && DigitValue(s.At(p + 1)) >= 0 &&
               DigitValue(s.At(p + 2)) >= 0) {
      if (!color->empty()) out += "</span>";
      *color = std::string("<span class=c") + s.At(p + 1) + s.At(p + 2) + ">";
      out += *color;
      p += 3;
    } else if (marker != '\0' && c == marker && s.At(p + 1) == '(' &&
               (afterTrueColor = TrueColor(s, p, &trueColor, &ends)) != 0) {
      // A code with neither colour is dropped and changes nothing, unless
      // it names the default colours: then it is a colour end.
      if (!trueColor.empty() || ends) {
        if (!color->empty()) out += "</span>";
        *color = trueColor;
        out += *color;
      }
      p = afterTrueColor;
    } else {
      out += c;
      p += 1;
    }
  }
  // No span passes the end of its line; the colour stays in force.
  if (highlight) out += "</span>";
  if (!color->empty()) out += "</span>";
  if (*centered) out += "</span>";
  return Glyphs(out);
}

struct ColorPairs {
  bool flagged[16][16] = {};  // [background][foreground]
};

// The first pass: the marker of the first option line that names one, and
// every pair it finds from that line on. Returns the marker.
char ScanColors(const std::vector<std::string>& lines, ColorPairs* pairs) {
  char marker = '\0';
  for (const std::string& line : lines) {
    if (marker == '\0' && IsOptionLine(line)) marker = MarkerOf(line);
    if (marker == '\0') continue;
    for (size_t p = 0; p + 2 < line.size(); ++p) {
      int background = DigitValue(line[p + 1]);
      int foreground = DigitValue(line[p + 2]);
      if (line[p] == marker && background >= 0 && foreground >= 0) {
        pairs->flagged[background][foreground] = true;
      }
    }
  }
  return marker;
}

// The fixed parts of the page are not restated here: they are taken from
// the golden page of an empty help file, cut where the title and the colour
// rules go.
struct Frame {
  std::string beforeTitle;
  std::string beforeRules;
  std::string afterRules;
};

const Frame& GoldenFrame() {
  static const Frame frame = [] {
    const std::string page = ReadGoldenFile("tests/golden/Empty.expected.htm");
    const std::string title = "<TITLE>Empty.hlf</TITLE>\r\n";
    const size_t t = page.find(title);
    const size_t r = page.find("-->\r\n");
    const size_t pre = page.find("<PRE>\r\n") + 7;
    if (t == std::string::npos || r == std::string::npos || pre < r) {
      std::abort();
    }
    Frame f;
    f.beforeTitle = page.substr(0, t) + "<TITLE>";
    f.beforeRules =
        "</TITLE>\r\n" + page.substr(t + title.size(), r - t - title.size());
    f.afterRules = page.substr(r, pre - r);
    return f;
  }();
  return frame;
}

// The golden page is a code page 866 one; a UTF-8 page names its own
// character set. The title must be ASCII, the same in both encodings.
std::string Head(std::string_view title, const ColorPairs& pairs, bool utf8) {
  if (!IsAscii(title)) std::abort();
  const Frame& frame = GoldenFrame();
  std::string head = frame.beforeTitle + std::string(title) + frame.beforeRules;
  if (utf8) {
    const std::string cp866 = "charset=cp866>";
    size_t at = head.find(cp866);
    if (at == std::string::npos) std::abort();
    head.replace(at, cp866.size(), "charset=utf-8>");
  }
  for (int b = 0; b < 16; ++b) {
    std::string selectors;
    for (int f = 0; f < 16; ++f) {
      if (!pairs.flagged[b][f]) continue;
      if (!selectors.empty()) selectors += ", ";
      selectors += std::string(".c") + kDigits[b] + kDigits[f];
    }
    if (!selectors.empty()) {
      head += selectors + " { background-color: " + kPalette[b] + "}\r\n";
    }
  }
  for (int f = 0; f < 16; ++f) {
    std::string selectors;
    for (int b = 0; b < 16; ++b) {
      if (!pairs.flagged[b][f]) continue;
      if (!selectors.empty()) selectors += ", ";
      selectors += std::string(".c") + kDigits[b] + kDigits[f];
    }
    if (!selectors.empty()) {
      head += selectors + " { color: " + kPalette[f] + "}\r\n";
    }
  }
  return head + frame.afterRules;
}

// The kinds of line the second pass tells apart, tried in this order.
enum class Kind { kDropped, kAlias, kRule, kAnchor, kTopic, kMacro, kText };

// "@Name=Topic": "=" with text on both sides, no space before it.
bool IsAlias(std::string_view line) {
  const std::string name = TrimBlanks(line.substr(1));
  const size_t k = name.find('=');
  return k != std::string::npos && k >= 1 && k + 1 < name.size() &&
         name.substr(0, k).find(' ') == std::string::npos;
}

Kind KindOf(std::string_view line) {
  if (StartsWith(line, "<!Macro:")) return Kind::kMacro;
  if (!StartsWith(line, "@")) return Kind::kText;
  if (StartsWith(line, "@+") || StartsWith(line, "@-")) return Kind::kDropped;
  if (IsAlias(line)) return Kind::kAlias;
  if (StartsWith(line, "@=")) return Kind::kRule;
  if (StartsWith(line, "@??")) return Kind::kAnchor;
  return Kind::kTopic;
}

// Lines that write nothing in a topic's body.
bool IsPassedOver(Kind kind) {
  return kind == Kind::kDropped || kind == Kind::kAlias || kind == Kind::kMacro;
}

bool Contains(std::string_view line, std::string_view what) {
  return line.find(what) != std::string_view::npos;
}

// ".Options TabSize=n": n from 0 to 16 right after the first "=", only
// blanks after it; anything else means 8.
int TabSizeOf(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return 8;
  const std::string rest = TrimBlanks(line.substr(equals + 1));
  if (rest.empty()) return 8;
  int value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return 8;
    value = value * 10 + (c - '0');
    if (value > 16) return 8;
  }
  return value;
}

// ".Options CtrlStartPosChar=S": the whole text after the first "=",
// right-trimmed; none without "=".
std::string StartPosOf(std::string_view line) {
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return "";
  return TrimBlanks(line.substr(equals + 1));
}

// What the second pass keeps while it writes the topics.
struct Conversion {
  std::string page;
  bool utf8 = false;
  char marker = '\0';
  int tabSize = 8;
  std::string startPos;
  std::string color;  // the colour in force, as its span's opening tag
  bool centered = false;
  std::string topic;      // the current topic's name, trimmed
  int currentTopic = -1;  // its place among the names; none in the header
  bool firstTitle = false;
  Names names;
  std::set<std::string> topicsWritten;  // the names of the topic lines so far
};

// Each TAB becomes the spaces up to the next multiple of the tab size
// (one space for 0 and 1), columns counted on the line as it stands; in a
// UTF-8 file a continuation byte takes no column. Cut at the line limit.
std::string ExpandTabs(const Conversion& c, std::string_view line) {
  std::string expanded;
  long column = 0;
  for (char ch : line) {
    const unsigned char code = static_cast<unsigned char>(ch);
    if (ch == '\t') {
      const long spaces = c.tabSize <= 1 ? 1 : c.tabSize - column % c.tabSize;
      expanded.append(static_cast<size_t>(spaces), ' ');
      column += spaces;
    } else {
      expanded += ch;
      if (!c.utf8 || code < 0x80 || code > 0xBF) ++column;
    }
  }
  if (expanded.size() > static_cast<size_t>(kHelpLineCapacity)) {
    expanded.resize(static_cast<size_t>(kHelpLineCapacity));
  }
  return expanded;
}

// A title or body line before its markup is read: tabs expanded, then the
// first block-alignment marker removed.
std::string Prepared(const Conversion& c, std::string_view line) {
  std::string prepared = ExpandTabs(c, line);
  const size_t at =
      c.startPos.empty() ? std::string::npos : prepared.find(c.startPos);
  if (at != std::string::npos) prepared.erase(at, c.startPos.size());
  return prepared;
}

void Convert(Conversion& c, const std::string& line) {
  const Links links{&c.names, c.currentTopic};
  c.page += ConvertLinkedLine(line, c.marker, &c.centered, &c.color, &links);
}

void BodyLine(Conversion& c, std::string_view line) {
  Convert(c, Prepared(c, line));
}

// A title line: its "$" and every "#" go, then its leading spaces; the
// title lines of a topic are separated by line ends.
void TitleLine(Conversion& c, std::string_view line) {
  std::string prepared = Prepared(c, line);
  prepared.erase(0, 1);
  std::string cleaned;
  for (char ch : prepared) {
    if (ch != '#') cleaned += ch;
  }
  cleaned.erase(0, cleaned.find_first_not_of(' '));
  if (!c.firstTitle) c.page += "\r\n";
  Convert(c, cleaned);
  c.firstTitle = false;
}

// The current topic's anchor.
std::string TopicAnchor(const Conversion& c) {
  return c.currentTopic >= 0 ? NumberedAnchor(c.topic, "topic-", c.currentTopic)
                             : c.topic;
}

// A topic line: its anchor and the opening of its title span. It ends the
// colour in force.
void TopicLine(Conversion& c, std::string_view line) {
  c.topic = TrimBlanks(line.substr(1));
  c.currentTopic = TopicExactly(c.names, c.topic);
  c.color.clear();
  // Before the first anchor of a topic, those of the aliases that name it,
  // so that a link from another page arrives: the first alias of each name
  // only, and none whose name a topic has.
  if (c.topicsWritten.insert(c.topic).second) {
    for (const Names::Alias& alias : c.names.aliases) {
      if (AliasExactly(c.names, alias.name) == &alias &&
          TopicExactly(c.names, alias.name) < 0 &&
          AliasTopic(c.names, alias) == c.currentTopic) {
        const int index = static_cast<int>(&alias - c.names.aliases.data());
        c.page += "<a name=\"" +
                  PageText(NumberedAnchor(alias.name, "alias-", index)) +
                  "\"></a>";
      }
    }
  }
  c.page +=
      "<a name=\"" + PageText(TopicAnchor(c)) + "\"><span class=\"top1\">";
  c.firstTitle = true;
}

// "@=c": a space and 78 times c, or the box-drawing line "─" for "@=" alone.
// In a UTF-8 file c is the whole character when one is well-formed there.
void RuleLine(Conversion& c, std::string_view line) {
  std::string stroke;
  if (TrimBlanks(line) == "@=") {
    stroke = c.utf8 ? "\xE2\x94\x80" : "\xC4";
  } else if (!c.utf8) {
    stroke = std::string(line.substr(2, 1));
  } else {
    const size_t length = static_cast<size_t>(
        SequenceLength(static_cast<unsigned char>(line[2])));
    const bool whole = length >= 1 && 2 + length <= line.size() &&
                       IsWellFormedUtf8(line.substr(2, length));
    stroke = std::string(line.substr(2, whole ? length : 1));
  }
  c.page += " ";
  for (int k = 0; k < 78; ++k) c.page += PageText(stroke);
}

// "@??name": far2l's anchor within the current topic.
void AnchorLine(Conversion& c, std::string_view line) {
  c.page += "<a name=\"" + PageText(TopicAnchor(c)) + "??" +
            PageText(InnerAnchor(std::string(TrimBlanks(line.substr(3))))) +
            "\"></a>";
}

// A line of a topic's body (also the first after its titles); ended by a
// line end unless it is the file's last.
void InBody(Conversion& c, std::string_view line, bool last) {
  const Kind kind = KindOf(line);
  if (kind == Kind::kTopic) {
    TopicLine(c, line);
    if (last) c.page += "</span>";
  } else if (IsPassedOver(kind)) {
    // nothing
  } else if (kind == Kind::kRule) {
    RuleLine(c, line);
    if (!last) c.page += "\r\n";
  } else if (kind == Kind::kAnchor) {
    AnchorLine(c, line);
  } else {
    BodyLine(c, line);
    if (!last) c.page += "\r\n";
  }
}

enum class State { kHeader, kTitle, kBlankSkip, kBody };

// The first pass's names: every alias line wherever it stands; once a topic
// line of two characters or more has ended the header, every topic line
// and every far2l anchor line, this one under the topic line last read.
Names LearnNames(const HelpLines& help) {
  Names names;
  names.utf8 = help.utf8;
  bool header = true;
  std::string lastTopic;
  for (const std::string& line : help.scanned) {
    const Kind kind = KindOf(line);
    if (kind == Kind::kAlias) {
      const std::string alias = TrimBlanks(line.substr(1));
      const size_t equals = alias.find('=');
      const std::string name = alias.substr(0, equals);
      names.aliases.push_back(
          {name, alias.substr(equals + 1), Small(name, help.utf8)});
      continue;
    }
    if (header && !(kind == Kind::kTopic && line.size() >= 2)) continue;
    header = false;
    if (kind == Kind::kTopic) {
      lastTopic = TrimBlanks(line.substr(1));
      if (TopicExactly(names, lastTopic) < 0) {
        names.topics.push_back(lastTopic);
        names.smallTopics.push_back(Small(lastTopic, help.utf8));
      }
    } else if (kind == Kind::kAnchor) {
      names.anchors.insert(lastTopic + "??" + TrimBlanks(line.substr(3)));
    }
  }
  return names;
}

}  // namespace

bool LineReader::AtEnd() const {
  return at_ == bytes_.size() || (subEnds_ && bytes_[at_] == kSub);
}

std::string LineReader::ReadLine(int maximum, bool* dropped) {
  if (dropped != nullptr) *dropped = false;
  std::string line;
  int count = 0;
  // Taking: up to the line end, the end of the data, a SUB or the maximum.
  while (count < maximum && !AtEnd()) {
    char c = bytes_[at_++];
    if (c == kLf) return line;
    ++count;
    if (c != kCr) line += c;
  }
  if (count < maximum) return line;  // the data ended, or a SUB stands next
  // Skipping the rest: here a lone CR ends the line as well.
  while (!AtEnd()) {
    char c = bytes_[at_++];
    if (c == kLf) break;
    if (c == kCr) {
      if (!AtEnd() && bytes_[at_] == kLf) ++at_;
      break;
    }
    if (dropped != nullptr) *dropped = true;
  }
  return line;
}

std::string_view HelpText(std::string_view bytes) {
  // The final SUB is the first one in the run of SUB, CR and LF bytes that
  // ends the file.
  const size_t text = bytes.find_last_not_of("\x1A\r\n");
  const size_t sub =
      bytes.find(kSub, text == std::string_view::npos ? 0 : text + 1);
  return sub == std::string_view::npos ? bytes : bytes.substr(0, sub);
}

HelpLines ReadHelpFile(std::string_view bytes) {
  HelpLines help;
  const std::string_view mark = "\xEF\xBB\xBF";
  const std::string_view text = HelpText(bytes);
  const bool marked = text.substr(0, 3) == mark;
  help.utf8 = marked || (IsWellFormedUtf8(text) && !IsAscii(text));
  std::string_view lines = text;
  while (marked && lines.substr(0, 3) == mark) lines.remove_prefix(3);
  LineReader reader(lines, /*subEnds=*/false);
  while (!reader.AtEnd()) {
    bool dropped = false;
    std::string line = reader.ReadLine(kHelpLineCapacity, &dropped);
    std::string scanned = line;
    if (dropped) {
      if (help.utf8) DropIncompleteCharacter(&line);
      if (marked) DropIncompleteCharacter(&scanned);
      help.overlong.push_back(static_cast<long>(help.lines.size()) + 1);
    }
    help.lines.push_back(line);
    help.scanned.push_back(scanned);
  }
  return help;
}

std::vector<std::string> SplitCommandLine(std::string_view text) {
  auto separates = [](char c) {
    unsigned char code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
  };
  std::vector<std::string> pieces;
  size_t i = 0;
  while (true) {
    // Separators, and empty quoted pairs at the start of a piece.
    while (i < text.size()) {
      if (separates(text[i])) {
        ++i;
      } else if (text.substr(i, 2) == "\"\"") {
        i += 2;
      } else {
        break;
      }
    }
    if (i == text.size()) break;
    std::string piece;
    bool quoted = false;
    while (i < text.size() && (quoted || !separates(text[i]))) {
      if (text[i] == '"') {
        quoted = !quoted;
      } else {
        piece += text[i];
      }
      ++i;
    }
    pieces.push_back(piece);
  }
  // The first piece is the program's own name; empty ones are none.
  std::vector<std::string> given;
  for (size_t k = 1; k < pieces.size(); ++k) {
    if (!pieces[k].empty()) given.push_back(pieces[k]);
  }
  // "--main-help" takes the next one as its value unless it starts with
  // "-"; the value, whole, comes last as "=value", a missing one as "=?".
  // "--utf-8" is no argument: it comes last as "=utf-8".
  // "--layout" and "--width" take the next one, whatever it is: "far" or
  // "lines", a width of 20 to 1000; a value missing or wrong is "=?" too.
  // They come last as "=layout:" and "=width:".
  std::vector<std::string> arguments;
  std::string mainHelp;
  bool missing = false;
  bool utf8 = false;
  std::string layout;
  long width = 0;
  for (size_t k = 0; k < given.size(); ++k) {
    // "--" ends the options: what follows it is names, as they stand.
    if (given[k] == "--") {
      for (++k; k < given.size(); ++k) {
        arguments.push_back(given[k].substr(0, kLineCapacity));
      }
      break;
    }
    if (given[k] == "--layout" || given[k] == "--width") {
      if (k + 1 >= given.size()) {
        missing = true;
        continue;
      }
      const std::string& value = given[++k];
      if (given[k - 1] == "--layout") {
        if (value == "far" || value == "lines") {
          layout = value;
        } else {
          missing = true;
        }
        continue;
      }
      long number = value.empty() ? -1 : 0;
      for (char c : value) {
        if (c < '0' || c > '9' || number > 1000) {
          number = -1;
          break;
        }
        number = number * 10 + (c - '0');
      }
      if (number >= 20 && number <= 1000) {
        width = number;
      } else {
        missing = true;
      }
    } else if (given[k] == "--utf-8") {
      utf8 = true;
    } else if (given[k] != "--main-help") {
      arguments.push_back(given[k].substr(0, kLineCapacity));
    } else if (k + 1 < given.size() && given[k + 1][0] != '-') {
      mainHelp = given[++k];
    } else {
      missing = true;
    }
  }
  if (!mainHelp.empty()) arguments.push_back("=" + mainHelp);
  if (missing) arguments.push_back("=?");
  if (utf8) arguments.push_back("=utf-8");
  if (!layout.empty()) arguments.push_back("=layout:" + layout);
  if (width > 0) arguments.push_back("=width:" + std::to_string(width));
  return arguments;
}

std::string PageText(std::string_view text) {
  return Glyphs(Escape(text));
}

std::string ConvertLine(std::string_view line, char marker, bool* centered,
                        std::string* color) {
  return ConvertLinkedLine(line, marker, centered, color, nullptr);
}

std::string PageHead(std::string_view helpFile, std::string_view title) {
  const HelpLines help = ReadHelpFile(helpFile);
  ColorPairs pairs;
  ScanColors(help.scanned, &pairs);
  return Head(title, pairs, help.utf8);
}

std::string Warnings(std::string_view helpFile) {
  // "Предупреждение. Строка N длиннее 65536 байт, её конец пропущен." in code
  // page 866.
  const std::string start =
      "\x8F\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA5. "
      "\x91\xE2\xE0\xAE\xAA\xA0 ";
  const std::string end =
      " \xA4\xAB\xA8\xAD\xAD\xA5\xA5 65536 \xA1\xA0\xA9\xE2, \xA5\xF1 "
      "\xAA\xAE\xAD\xA5\xE6 \xAF\xE0\xAE\xAF\xE3\xE9\xA5\xAD.\r\n";
  std::string warnings;
  for (long number : ReadHelpFile(helpFile).overlong) {
    warnings += start + std::to_string(number) + end;
  }
  return warnings;
}

std::string Page(std::string_view helpFile, std::string_view title) {
  const HelpLines help = ReadHelpFile(helpFile);
  ColorPairs pairs;
  Conversion c;
  c.marker = ScanColors(help.scanned, &pairs);
  c.utf8 = help.utf8;
  c.names = LearnNames(help);
  c.page = Head(title, pairs, help.utf8);

  State state = State::kHeader;
  for (size_t i = 0; i < help.lines.size(); ++i) {
    const std::string& line = help.lines[i];
    const bool last = i + 1 == help.lines.size();
    const Kind kind = KindOf(line);
    if (state == State::kHeader) {
      // Every line read here sets the options, the topic line that ends the
      // section too; the last such line wins.
      if (Contains(line, "CtrlColorChar")) c.marker = MarkerOf(line);
      if (Contains(line, "TabSize")) c.tabSize = TabSizeOf(line);
      if (Contains(line, "CtrlStartPosChar")) c.startPos = StartPosOf(line);
      // "@" alone is a header line.
      const bool topic = kind == Kind::kTopic && line.size() >= 2;
      if (topic) {
        TopicLine(c, line);
        if (last) c.page += "</span>";
        state = State::kTitle;
      } else if (last) {
        // A last line in the header is converted as it stands, like the
        // text it is: no tabs expanded, no block alignment removed.
        Convert(c, line);
      }
      continue;
    }
    if (state == State::kTitle) {
      if (kind == Kind::kAlias && !last) continue;
      if (!line.empty() && line[0] == '$') {
        TitleLine(c, line);
        if (last) c.page += "</span>";
        continue;
      }
      // Any other line ends the titles, the file's end too.
      c.page += "</span>\r\n\r\n";
      state = State::kBlankSkip;
    }
    if (state == State::kBlankSkip) {
      // An alias is passed over here too. "@+", "@-" and a macro line end
      // the skip as they always did, though they write nothing: the empty
      // lines after them stay on the page.
      if (!last && (line.empty() || kind == Kind::kAlias)) continue;
      state = State::kBody;
    }
    InBody(c, line, last);
    if (kind == Kind::kTopic) state = State::kTitle;
  }
  c.page += kPageFoot;
  return c.page;
}

namespace {

bool IsPathSeparator(char c) {
  return c == '/' || c == '\\';
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') ||
          (path[0] >= 'a' && path[0] <= 'z'));
}

// The root of a path ("" for none) and the rest after it.
std::pair<std::string, std::string_view> SplitRoot(std::string_view path) {
  if (HasDrive(path))
    return {std::string(path.substr(0, 2)) + "/", path.substr(2)};
  if (!path.empty() && IsPathSeparator(path[0])) return {"/", path};
  return {"", path};
}

// Code points of code page 866's upper half, by rows of sixteen.
unsigned UpperCodePoint(unsigned char byte) {
  static const unsigned kBoxes[48] = {
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
      0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
      0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
      0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
      0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};
  static const unsigned kLastRow[16] = {
      0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};
  if (byte < 0xB0) return 0x0410 + (byte - 0x80u);  // А to п
  if (byte < 0xE0) return kBoxes[byte - 0xB0];
  if (byte < 0xF0) return 0x0440 + (byte - 0xE0u);  // р to я
  return kLastRow[byte - 0xF0];
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::string NormalPath(std::string_view base, std::string_view relative) {
  auto [root, rest] = SplitRoot(relative);
  std::string whole;
  if (root.empty()) {
    auto [baseRoot, baseRest] = SplitRoot(base);
    root = baseRoot;
    whole = std::string(baseRest) + "/" + std::string(rest);
  } else {
    whole = std::string(rest);
  }
  std::vector<std::string> parts;
  std::string part;
  whole += '/';
  for (char c : whole) {
    if (!IsPathSeparator(c)) {
      part += c;
      continue;
    }
    if (part == "..") {
      const bool backable = !parts.empty() && parts.back() != "..";
      if (backable) {
        parts.pop_back();
      } else if (root.empty()) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  std::string path = root;
  // Without a root, a first part "X:..." is a folder's name, not a drive:
  // "./" says so.
  if (root.empty() && !parts.empty() && parts[0].size() >= 2 &&
      parts[0][1] == ':' &&
      ((parts[0][0] >= 'a' && parts[0][0] <= 'z') ||
       (parts[0][0] >= 'A' && parts[0][0] <= 'Z'))) {
    path = "./";
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    path += (i == 0 ? "" : "/") + parts[i];
  }
  return path;
}

std::string Utf8Of866(std::string_view text) {
  std::string utf8;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    AppendUtf8(utf8, b < 0x80 ? b : UpperCodePoint(b));
  }
  return utf8;
}

std::string EscapePathPart(std::string_view part) {
  std::string escaped;
  for (char c : Utf8Of866(part)) {
    const auto b = static_cast<unsigned char>(c);
    const bool kept = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') ||
                      (b >= 'a' && b <= 'z') || b == '-' || b == '.' ||
                      b == '_' || b == '~';
    if (kept) {
      escaped += c;
    } else {
      static const char kDigits[] = "0123456789ABCDEF";
      escaped += '%';
      escaped += kDigits[b / 16];
      escaped += kDigits[b % 16];
    }
  }
  return escaped;
}

std::string RelativeAddress(const std::vector<std::string>& fromFolder,
                            const std::vector<std::string>& toPage) {
  // The page's name is never a folder, even of the same name.
  const size_t folders = toPage.empty() ? 0 : toPage.size() - 1;
  size_t shared = 0;
  while (shared < fromFolder.size() && shared < folders &&
         fromFolder[shared] == toPage[shared]) {
    ++shared;
  }
  std::string address;
  for (size_t up = shared; up < fromFolder.size(); ++up) address += "../";
  for (size_t i = shared; i < toPage.size(); ++i) {
    if (i > shared) address += "/";
    address += EscapePathPart(toPage[i]);
  }
  return address;
}

}  // namespace model
