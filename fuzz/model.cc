#include "fuzz/model.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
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

bool IsSpecial(char c) { return c == '~' || c == '#' || c == '@' || c == '\\'; }

bool IsDoubled(char a, char b) { return IsSpecial(a) && a == b; }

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

// The line after escaping, its centring mark removed, with the look-ahead
// space behind it. Positions are 1-based as in the rules.
class ScanLine {
 public:
  explicit ScanLine(std::string text) : text_(std::move(text)) {}
  int n() const { return static_cast<int>(text_.size()); }
  char At(int q) const {
    // No rule may look past the look-ahead space.
    if (q < 1 || q > n() + 1) std::abort();
    return q == n() + 1 ? ' ' : text_[static_cast<size_t>(q - 1)];
  }

 private:
  std::string text_;
};

// From q to the closing character, one not followed by another of its kind;
// doubled specials count once. The closing position, or 0 when the line
// ends first.
int Collect(const ScanLine& s, int q, char closing, std::string* collected) {
  collected->clear();
  while (q <= s.n()) {
    if (s.At(q) == closing && s.At(q + 1) != closing) return q;
    if (IsDoubled(s.At(q), s.At(q + 1))) ++q;
    *collected += s.At(q);
    ++q;
  }
  return 0;
}

bool IsOutsideAddress(const std::string& target) {
  static const char* const kPrefixes[] = {
      "file:", "ftp:/", "http:", "mailt", "news:", "telne", "https"};
  if (target.size() < 5) return false;
  for (const char* prefix : kPrefixes) {
    if (target.compare(0, 5, prefix) == 0) return true;
  }
  return false;
}

// The hyperlink at p; the position after it, or 0 when it is incomplete.
int Hyperlink(const ScanLine& s, int p, std::string* out) {
  std::string text;
  std::string target;
  int t = Collect(s, p + 1, '~', &text);
  if (t == 0 || t + 1 > s.n()) return 0;
  int e = Collect(s, t + 2, '@', &target);
  if (e == 0) return 0;
  *out += "<a class=\"link1\" href=\"";
  if (!IsOutsideAddress(target)) *out += '#';
  *out += target + "\">" + text + "</a>";
  return e + 1;
}

struct ColorPairs {
  bool flagged[16][16] = {};  // [background][foreground]
};

const char* const kPalette[16] = {"#000000", "#000099", "#009900", "#009999",
                                  "#990000", "#990099", "#666600", "#CCCCCC",
                                  "#999999", "#0000FF", "#00FF00", "#00FFFF",
                                  "#FF0000", "#FF00FF", "#FFFF00", "#FFFFFF"};
constexpr const char* kDigits = "0123456789ABCDEF";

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

bool IsTopicLine(const std::string& line) {
  return !line.empty() && line[0] == '@' &&
         !(line.size() >= 2 && (line[1] == '+' || line[1] == '-'));
}

bool IsDroppedLine(const std::string& line) {
  return line.size() >= 2 && line[0] == '@' &&
         (line[1] == '+' || line[1] == '-');
}

// The lines of the help file in the order the second pass reads them, with
// the end-of-file test it makes before each step.
class Lines {
 public:
  explicit Lines(const std::vector<std::string>& lines) : lines_(lines) {}
  bool AtEnd() const { return next_ == lines_.size(); }
  std::string Read() { return lines_[next_++]; }

 private:
  const std::vector<std::string>& lines_;
  size_t next_ = 0;
};

}  // namespace

bool LineReader::AtEnd() const {
  return at_ == bytes_.size() || bytes_[at_] == kSub;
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

HelpLines ReadHelpFile(std::string_view bytes) {
  HelpLines help;
  const std::string_view mark = "\xEF\xBB\xBF";
  const std::string_view beforeSub = bytes.substr(0, bytes.find(kSub));
  const bool marked = bytes.substr(0, 3) == mark;
  help.utf8 = marked || (IsWellFormedUtf8(beforeSub) && !IsAscii(beforeSub));
  while (marked && bytes.substr(0, 3) == mark) bytes.remove_prefix(3);
  LineReader reader(bytes);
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
  std::vector<std::string> arguments;
  std::string mainHelp;
  bool missing = false;
  for (size_t k = 0; k < given.size(); ++k) {
    if (given[k] != "--main-help") {
      arguments.push_back(given[k].substr(0, kLineCapacity));
    } else if (k + 1 < given.size() && given[k + 1][0] != '-') {
      mainHelp = given[++k];
    } else {
      missing = true;
    }
  }
  if (!mainHelp.empty()) arguments.push_back("=" + mainHelp);
  if (missing) arguments.push_back("=?");
  return arguments;
}

std::string ConvertLine(std::string_view line, char marker, bool* centered) {
  std::string escaped = Escape(line);
  if (escaped.empty()) return "";
  std::string out;
  *centered = escaped[0] == '^';
  if (*centered) {
    out += "<span class=\"center1\">";
    escaped.erase(0, 1);
  }
  const ScanLine s(escaped);
  bool highlight = false;
  bool colorSpan = false;
  int p = 1;
  while (p <= s.n()) {
    char c = s.At(p);
    if (IsDoubled(c, s.At(p + 1))) {
      out += c;
      p += 2;
    } else if (c == '#') {
      out += highlight ? "</span>" : "<span class=\"high1\">";
      highlight = !highlight;
      p += 1;
    } else if (c == '~') {
      int after = Hyperlink(s, p, &out);
      if (after == 0) {
        out += '~';
        p += 1;
      } else {
        p = after;
      }
    } else if (marker != '\0' && c == marker && s.At(p + 1) == '-') {
      if (colorSpan) out += "</span>";
      colorSpan = false;
      p += 2;
    } else if (marker != '\0' && c == marker && DigitValue(s.At(p + 1)) >= 0 &&
               DigitValue(s.At(p + 2)) >= 0) {
      if (colorSpan) out += "</span>";
      out += "<span class=c";
      out += s.At(p + 1);
      out += s.At(p + 2);
      out += '>';
      colorSpan = true;
      p += 3;
    } else {
      out += c;
      p += 1;
    }
  }
  if (*centered) out += "</span>";
  return out;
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
  const std::vector<std::string>& all = help.lines;
  ColorPairs pairs;
  char marker = ScanColors(help.scanned, &pairs);
  std::string page = Head(title, pairs, help.utf8);
  bool centered = false;
  auto convert = [&](const std::string& line) {
    page += ConvertLine(line, marker, &centered);
  };

  Lines lines(all);
  std::string line;  // nothing read yet
  // Header section: up to the first topic line of two or more characters;
  // every option line read here sets the marker, the last one winning.
  while (!lines.AtEnd() && !(line.size() >= 2 && IsTopicLine(line))) {
    line = lines.Read();
    if (IsOptionLine(line)) marker = MarkerOf(line);
  }
  while (!lines.AtEnd()) {
    // A topic: the anchor, with the characters that would end its
    // attribute written as references.
    page += "<a name=\"" + Escape(std::string_view(line).substr(1)) + "\">";
    line = lines.Read();
    page += "<span class=\"top1\">";
    bool first = true;
    while (!lines.AtEnd() && !line.empty() && line[0] == '$') {
      std::string title = line.substr(1);
      std::string cleaned;
      for (char c : title) {
        if (c != '#') cleaned += c;
      }
      cleaned.erase(0, cleaned.find_first_not_of(' '));
      if (!first) page += "\r\n";
      convert(cleaned);
      first = false;
      line = lines.Read();
    }
    page += "</span>\r\n\r\n";
    while (!lines.AtEnd() && line.empty()) line = lines.Read();
    while (!lines.AtEnd() && !IsTopicLine(line)) {
      if (!IsDroppedLine(line)) {
        convert(line);
        page += "\r\n";
      }
      line = lines.Read();
    }
  }
  // The last line read, whatever it is, ends the page's last text line.
  convert(line);
  page += kPageFoot;
  return page;
}

}  // namespace model
