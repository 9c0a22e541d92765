#include "html/search_index.h"

#include <algorithm>
#include <array>

#include "text/version.h"

namespace {

constexpr unsigned kReplacement = 0xFFFD;

// The character at text[*at], *at moved past it: ill-formed UTF-8 gives
// U+FFFD for the longest start of a sequence that could have been one, as
// a browser decodes it.
unsigned NextCharacter(std::string_view text, size_t* at) {
  size_t i = *at;
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) {
    *at = i;
    return lead;
  }
  int more = 0;
  unsigned c = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    *at = i;
    return kReplacement;
  }
  for (int k = 0; k < more; ++k) {
    if (i >= text.size()) break;
    const auto next = static_cast<unsigned char>(text[i]);
    if (next < low || next > high) break;
    c = (c << 6) | (next & 0x3Fu);
    low = 0x80;
    high = 0xBF;
    ++i;
    if (k == more - 1) {
      *at = i;
      return c;
    }
  }
  *at = i;
  return kReplacement;
}

size_t Utf8Length(unsigned c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

void AppendEscapedCharacter(std::string& out, unsigned c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  if (c < 0x80) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F || c == '<') {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  } else if (c == 0x2028 || c == 0x2029) {
    out += c == 0x2028 ? "\\u2028" : "\\u2029";
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// No word: blanks, and the lines and boxes of pictures and rules.
bool Separates(unsigned c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 ||
         (c >= 0x2500 && c <= 0x259F);
}

// A title's lines as one, or the topic's name for a topic of none.
std::string_view TitleOrName(const PlainTopic& topic) {
  for (char c : topic.title) {
    if (c != ' ' && c != '\n' && c != '\t') return topic.title;
  }
  return topic.name;
}

// What a byte is to a text to search: one that stands for itself, a
// blank, an ASCII byte to escape, or part of a character beyond ASCII.
enum class ByteKind : unsigned char { kItself, kBlank, kEscaped, kNotAscii };
constexpr std::array<ByteKind, 256> MakeByteKinds() {
  std::array<ByteKind, 256> kinds{};
  for (int b = 0; b < 256; ++b) {
    ByteKind& kind = kinds[static_cast<size_t>(b)];
    if (b >= 0x80) {
      kind = ByteKind::kNotAscii;
    } else if (b == ' ' || b == '\t' || b == '\n' || b == '\r') {
      kind = ByteKind::kBlank;
    } else if (b < 0x20 || b == 0x7F || b == '"' || b == '\\' || b == '<') {
      kind = ByteKind::kEscaped;
    } else {
      kind = ByteKind::kItself;
    }
  }
  return kinds;
}
constexpr std::array<ByteKind, 256> kByteKinds = MakeByteKinds();

ByteKind KindOf(char c) {
  return kByteKinds[static_cast<unsigned char>(c)];
}

// Where the run of bytes from at that stand for themselves ends: ASCII
// that needs no escaping, single spaces between such bytes, and characters
// of two bytes but U+00A0 (a blank); at for none.
size_t RunEnd(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size()) {
    if (KindOf(text[end]) == ByteKind::kItself) {
      ++end;
      continue;
    }
    if (end + 1 >= text.size()) break;
    const auto lead = static_cast<unsigned char>(text[end]);
    const auto next = static_cast<unsigned char>(text[end + 1]);
    if (lead == ' ' && end > at &&
        (KindOf(text[end + 1]) == ByteKind::kItself ||
         (next >= 0xC3 && next <= 0xDF))) {
      ++end;  // what follows is looked at next
    } else if (lead >= 0xC2 && lead <= 0xDF && (next & 0xC0) == 0x80 &&
               !(lead == 0xC2 && next == 0xA0)) {
      end += 2;
    } else {
      break;
    }
  }
  return end;
}

}  // namespace

void AppendJsString(std::string& out, std::string_view text) {
  out += '"';
  size_t at = 0;
  while (at < text.size())
    AppendEscapedCharacter(out, NextCharacter(text, &at));
  out += '"';
}

void AppendJsSearchText(std::string& out, std::string_view text, size_t limit) {
  out.reserve(out.size() + std::min(text.size(), limit) + 2);
  out += '"';
  size_t kept = 0;
  bool blank = false;
  size_t at = 0;
  while (at < text.size()) {
    const ByteKind kind = KindOf(text[at]);
    if (kind == ByteKind::kBlank) {
      blank = kept > 0;
      ++at;
      continue;
    }
    if (size_t end = RunEnd(text, at); end > at) {
      // Most text is runs of such bytes: each copied whole.
      const size_t before = blank ? 1 : 0;
      if (kept + before >= limit) break;
      size_t length = std::min(end - at, limit - kept - before);
      if (length < end - at) {
        // Cut at a character's start.
        while (length > 0 &&
               (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
          --length;
        }
        while (length > 0 && text[at + length - 1] == ' ') --length;
        if (length == 0) break;
      }
      if (blank) out += ' ';
      blank = false;
      out.append(text.data() + at, length);
      kept += before + length;
      if (at + length < end) break;
      at = end;
      continue;
    }
    const unsigned c = NextCharacter(text, &at);
    if (Separates(c)) {
      blank = kept > 0;
      continue;
    }
    const size_t length = Utf8Length(c) + (blank ? 1 : 0);
    if (kept + length > limit) break;
    if (blank) out += ' ';
    blank = false;
    AppendEscapedCharacter(out, c);
    kept += length;
  }
  out += '"';
}

std::string SearchIndexEntry(const SearchFile& file,
                             const std::vector<PlainTopic>& topics) {
  size_t size = 256;
  for (const PlainTopic& topic : topics) {
    size += topic.anchor.size() + topic.title.size() +
            std::min(topic.text.size(), kSearchTextLimit) + 16;
  }
  std::string entry;
  entry.reserve(size);
  entry += "{\"page\":";
  AppendJsString(entry, file.page);
  entry += ",\"file\":";
  AppendJsString(entry, file.fileName);
  entry += ",\"title\":";
  AppendJsString(entry, file.title);
  entry += ",\"language\":";
  AppendJsString(entry, file.language);
  entry += ",\"topics\":[";
  for (size_t i = 0; i < topics.size(); ++i) {
    // A topic a line, so that the file reads in an editor.
    entry += i == 0 ? "\n[" : ",\n[";
    AppendJsString(entry, topics[i].anchor);
    entry += ',';
    AppendJsSearchText(entry, TitleOrName(topics[i]));
    entry += ',';
    AppendJsSearchText(entry, topics[i].text);
    entry += ']';
  }
  entry += "]}";
  return entry;
}

void WriteSearchIndexStart(TextWriter& out) {
  // The mark tells the browser the file's encoding whatever a server says.
  Write(out, "\xEF\xBB\xBF// The search index of this site, for search.js; ");
  Write(out, kProgramTitle);
  Write(out, " ");
  Write(out, kVersionText);
  Write(out, " wrote it.\nwindow.vellomarSearch={\"files\":[");
}

void WriteSearchIndexEntry(TextWriter& out, std::string_view entry,
                           bool first) {
  Write(out, first ? "\n" : ",\n");
  Write(out, entry);
}

void WriteSearchIndexEnd(TextWriter& out) {
  Write(out, "\n]};\n");
}

void WriteSearchIndex(TextWriter& out,
                      const std::vector<std::string_view>& entries) {
  WriteSearchIndexStart(out);
  for (size_t i = 0; i < entries.size(); ++i) {
    WriteSearchIndexEntry(out, entries[i], i == 0);
  }
  WriteSearchIndexEnd(out);
}
