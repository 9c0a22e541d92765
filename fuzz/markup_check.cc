/*
 * Checks generated HTML in one forward scan per function and returns an empty string when it
 * passes, or a description of the first problem with its byte position and surroundings.
 * ForeignMarkup holds a page body against a closed list of tags, UnclosedAtLineEnd follows which
 * spans and links are open across lines, and IllFormedDocument reads a whole document with a stack
 * of open elements. UnclosedAtLineEnd knows tags only by how they begin, so it relies on
 * ForeignMarkup having accepted the same text first, the order the two-pass target uses.
 */
#include "fuzz/markup_check.h"

#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

// Takes either case, unlike the true-colour digits in SkipStyleSpan, which must be upper case.
bool IsColorDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') ||
         (c >= 'a' && c <= 'f');
}

// Skips an attribute value up to its closing quote and ">". Returns the
// position after them, or npos when the value holds a byte that would end
// it early or break the tag.
size_t SkipValue(std::string_view html, size_t at) {
  while (at < html.size()) {
    char c = html[at];
    if (c == '"') {
      // The quote must be followed at once by ">", so a tag with a further attribute is refused.
      // For x.htm"> read from 0, the quote is at 5 and the result is 7.
      return html.substr(at, 2) == "\">" ? at + 2 : std::string_view::npos;
    }
    if (c == '<' || c == '>') return std::string_view::npos;
    ++at;
  }
  return std::string_view::npos;
}

std::string Found(std::string_view what, std::string_view html, size_t at) {
  // Shows up to 40 bytes before the problem and 100 in all. at may equal the size of html, for a
  // problem at its end.
  size_t from = at < 40 ? 0 : at - 40;
  return std::string(what) + " at byte " + std::to_string(at) + ": ..." +
         Printable(html.substr(from, 100), 100);
}

// `<span style="...">` of a true colour: "color:#RRGGBB",
// "background-color:#RRGGBB" or both, joined by ";". Returns the position
// after the tag, or npos.
size_t SkipStyleSpan(std::string_view html, size_t at) {
  // Moves at only when the whole property matches, so a failed try for the foreground leaves the
  // position right for the background.
  auto colour = [&](std::string_view property) {
    if (html.substr(at, property.size()) != property) return false;
    size_t digits = at + property.size();
    if (html.size() < digits + 6) return false;
    for (size_t k = digits; k < digits + 6; ++k) {
      char c = html[k];
      if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    at = digits + 6;
    return true;
  };
  bool foreground = colour("color:#");
  // A ";" commits the tag to a background colour after it; a trailing ";" is refused, and so is a
  // background written before a foreground.
  if (foreground && html.substr(at, 1) == ";") {
    ++at;
    if (!colour("background-color:#")) return std::string_view::npos;
  } else if (!foreground && !colour("background-color:#")) {
    return std::string_view::npos;
  }
  return html.substr(at, 2) == "\">" ? at + 2 : std::string_view::npos;
}

}  // namespace

// Works by exclusion: a "<" that begins none of the listed forms is foreign. The position moves
// past a whole tag at a time, so the quotes and ">" of an accepted tag never reach the test for
// raw ones.
std::string ForeignMarkup(std::string_view html, TopicTags topicTags) {
  static constexpr std::string_view kFixedTags[] = {
      "<span class=\"center1\">", "<span class=\"high1\">", "</span>", "</a>"};
  static constexpr std::string_view kLinkOpen = "<a class=\"link1\" href=\"";
  // A link out of the page's reach, shown as its text.
  static constexpr std::string_view kTitleLinkOpen =
      "<a class=\"link1\" title=\"";
  static constexpr std::string_view kColorOpen = "<span class=c";
  static constexpr std::string_view kAnchorOpen = "<a name=\"";
  static constexpr std::string_view kTitleOpen = "<span class=\"top1\">";
  static constexpr std::string_view kStyleOpen = "<span style=\"";

  size_t at = 0;
  while (at < html.size()) {
    char c = html[at];
    if (c == '>' || c == '"') return Found("a raw > or quote", html, at);
    if (c != '<') {
      ++at;
      continue;
    }
    std::string_view rest = html.substr(at);
    bool known = false;
    for (std::string_view tag : kFixedTags) {
      if (rest.substr(0, tag.size()) == tag) {
        at += tag.size();
        known = true;
        break;
      }
    }
    if (known) continue;
    if (rest.substr(0, kColorOpen.size()) == kColorOpen) {
      // Two hex digits and ">" must follow, as in <span class=c1F>; the length is tested before
      // the digits are indexed.
      size_t digits = kColorOpen.size();
      if (rest.size() < digits + 3 || !IsColorDigit(rest[digits]) ||
          !IsColorDigit(rest[digits + 1]) || rest[digits + 2] != '>') {
        return Found("a broken colour span", html, at);
      }
      at += digits + 3;
    } else if (rest.substr(0, kStyleOpen.size()) == kStyleOpen) {
      // SkipStyleSpan may turn at into npos, so the tag's start is kept for the report.
      size_t start = at;
      at = SkipStyleSpan(html, at + kStyleOpen.size());
      if (at == std::string_view::npos) {
        return Found("a broken true-colour span", html, start);
      }
    } else if (rest.substr(0, kLinkOpen.size()) == kLinkOpen) {
      at = SkipValue(html, at + kLinkOpen.size());
      if (at == std::string_view::npos) {
        // rest runs from the tag to the end of html, so the difference of the sizes gives back the
        // tag's start after at was overwritten.
        return Found("a broken link target", html, html.size() - rest.size());
      }
    } else if (rest.substr(0, kTitleLinkOpen.size()) == kTitleLinkOpen) {
      at = SkipValue(html, at + kTitleLinkOpen.size());
      if (at == std::string_view::npos) {
        return Found("a broken link title", html, html.size() - rest.size());
      }
    } else if (topicTags == TopicTags::kAllowed &&
               rest.substr(0, kAnchorOpen.size()) == kAnchorOpen) {
      // Reached only with TopicTags::kAllowed; otherwise an anchor falls to the last branch and is
      // reported as foreign.
      size_t start = at;
      at = SkipValue(html, at + kAnchorOpen.size());
      if (at == std::string_view::npos) {
        return Found("a broken anchor name", html, start);
      }
      // A topic's anchor opens its title span at once; a far2l anchor
      // closes at once.
      if (html.substr(at, kTitleOpen.size()) == kTitleOpen) {
        // This is the only place a title span is accepted; one without an anchor right before it
        // is foreign.
        at += kTitleOpen.size();
      } else if (html.substr(at, 4) == "</a>") {
        at += 4;
      } else {
        return Found("an anchor neither a topic's nor closed", html, start);
      }
    } else {
      return Found("a tag the converter never writes", html, at);
    }
  }
  return "";
}

// Keeps a stack of letters and tests it at each CR LF and at the end. A title span may stay open
// over several lines, but a stack such as "ts", a span inside the title, is reported at the line
// end.
std::string UnclosedAtLineEnd(std::string_view html) {
  static constexpr std::string_view kTitleOpen = "<span class=\"top1\">";
  static constexpr std::string_view kAnchorOpen = "<a name=\"";
  // What is open, innermost last: 's' a span, 'a' a link, 't' the title span.
  std::string open;
  size_t lineStart = 0;
  // Between title lines only the title span itself may be open.
  auto leftOpen = [&] { return !(open.empty() || open == "t"); };
  // The position after the ">" that ends the tag at, or the end.
  auto past = [&](size_t at) {
    size_t end = html.find('>', at);
    return end == std::string_view::npos ? html.size() : end + 1;
  };
  size_t at = 0;
  while (at < html.size()) {
    std::string_view rest = html.substr(at);
    if (rest.substr(0, 2) == "\r\n") {
      if (leftOpen()) {
        return Found("open at the line end: " + open, html, lineStart);
      }
      at += 2;
      lineStart = at;
    } else if (rest.substr(0, 7) == "</span>") {
      // An innermost 'a' means the span would close across a link that is still open; 's' and 't'
      // both end with </span>.
      if (open.empty() || open.back() == 'a') {
        return Found("a </span> with no span open", html, at);
      }
      open.pop_back();
      at += 7;
    } else if (rest.substr(0, 4) == "</a>") {
      if (open.empty() || open.back() != 'a') {
        return Found("a </a> with no link open", html, at);
      }
      open.pop_back();
      at += 4;
    } else if (rest.substr(0, kAnchorOpen.size()) == kAnchorOpen) {
      // An anchor is never put on the stack: an </a> right after it is consumed here, and any
      // later one must belong to a link. This test has to come before the general "<a" below, or
      // anchors would count as open links.
      at = past(at);
      if (html.substr(at, 4) == "</a>") at += 4;
    } else if (rest.substr(0, kTitleOpen.size()) == kTitleOpen) {
      // Tested before the general "<span", which would record it as 's' and make every line end
      // inside a title a failure.
      open += 't';
      at += kTitleOpen.size();
    } else if (rest.substr(0, 5) == "<span") {
      open += 's';
      at = past(at);
    } else if (rest.substr(0, 2) == "<a") {
      open += 'a';
      at = past(at);
    } else {
      ++at;
    }
  }
  // Stricter than at a line end: here even the title span must be closed.
  if (!open.empty()) return Found("open at the end: " + open, html, lineStart);
  return "";
}

namespace {

// Lower case only, so an upper-case tag such as <HTML> yields an empty name and is reported as a
// raw "<".
bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Returns at itself when no name byte stands there, which callers take as a missing name.
size_t NameEnd(std::string_view html, size_t at) {
  while (at < html.size() && IsNameByte(html[at])) ++at;
  return at;
}

// The position after the reference that starts at at ("&"), or npos.
size_t SkipReference(std::string_view html, size_t at) {
  // Accepts "&" with letters, or "&#" with one to seven decimal digits, closed by ";". For "&amp;"
  // at 0 the result is 5; "&#x41;" is refused, since "x" is no decimal digit. Names are not looked
  // up.
  size_t end = at + 1;
  if (end < html.size() && html[end] == '#') {
    ++end;
    const size_t digits = end;
    while (end < html.size() && html[end] >= '0' && html[end] <= '9') ++end;
    if (end == digits || end - digits > 7) return std::string_view::npos;
  } else {
    const size_t name = end;
    while (end < html.size() && ((html[end] >= 'a' && html[end] <= 'z') ||
                                 (html[end] >= 'A' && html[end] <= 'Z'))) {
      ++end;
    }
    if (end == name) return std::string_view::npos;
  }
  return end < html.size() && html[end] == ';' ? end + 1
                                               : std::string_view::npos;
}

}  // namespace

// Stricter than HTML itself: names are lower case, one space stands before each attribute, values
// use double quotes, and elements close in exact reverse order. The names in open are views into
// html.
std::string IllFormedDocument(std::string_view html) {
  constexpr std::string_view kDoctype = "<!DOCTYPE html>";
  std::vector<std::string_view> open;
  bool inStyle = false;
  size_t at = 0;
  // The doctype is optional, but has to be skipped here: in the loop its "<!" would count as a raw
  // "<".
  if (html.substr(0, kDoctype.size()) == kDoctype) at = kDoctype.size();
  while (at < html.size()) {
    const char c = html[at];
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) {
      // Each half of a line end checks for the other, so a CR or an LF alone is reported.
      const bool crlf = c == '\r' && html.substr(at, 2) == "\r\n";
      const bool lf = c == '\n' && at > 0 && html[at - 1] == '\r';
      if (c != '\t' && !crlf && !lf) {
        return Found("a control byte", html, at);
      }
      ++at;
      continue;
    }
    if (c == '>') return Found("a raw >", html, at);
    // A style sheet may hold double quotes, but a raw ">" or "&" is refused there as well.
    if (c == '"' && !inStyle) return Found("a raw double quote", html, at);
    if (c == '&') {
      const size_t end = SkipReference(html, at);
      if (end == std::string_view::npos) return Found("a raw &", html, at);
      at = end;
      continue;
    }
    if (c != '<') {
      ++at;
      continue;
    }
    const size_t start = at;
    if (html.substr(at, 2) == "</") {
      const size_t end = NameEnd(html, at + 2);
      const std::string_view name = html.substr(at + 2, end - at - 2);
      // At the end of html substr gives an empty view, so a cut-off end tag fails here too.
      if (name.empty() || html.substr(end, 1) != ">") {
        return Found("a broken end tag", html, start);
      }
      if (open.empty() || open.back() != name) {
        return Found("an end tag of no open element", html, start);
      }
      open.pop_back();
      // No tag can open inside a style sheet, so an end tag that matches while inStyle is set is
      // the style's own.
      inStyle = false;
      at = end + 1;
      continue;
    }
    if (inStyle) return Found("a tag in the style sheet", html, start);
    const size_t end = NameEnd(html, at + 1);
    const std::string_view name = html.substr(at + 1, end - at - 1);
    if (name.empty()) return Found("a raw <", html, start);
    at = end;
    for (;;) {
      if (html.substr(at, 1) == ">") {
        ++at;
        break;
      }
      if (html.substr(at, 1) != " ") return Found("a broken tag", html, start);
      const size_t attributeEnd = NameEnd(html, at + 1);
      if (attributeEnd == at + 1) return Found("a broken attribute", html, at);
      at = attributeEnd;
      // An attribute without a value ends here, and the loop looks for the next space or ">".
      if (html.substr(at, 2) != "=\"") continue;
      at += 2;
      while (at < html.size() && html[at] != '"') {
        const char v = html[at];
        if (v == '<' || v == '>') {
          return Found("a < or > in an attribute", html, at);
        }
        // TAB is an attribute's character like any other: a topic's name
        // may hold one.
        if ((static_cast<unsigned char>(v) < 32 && v != '\t') || v == 127) {
          return Found("a control byte in an attribute", html, at);
        }
        ++at;
      }
      if (at >= html.size()) return Found("an open attribute", html, start);
      ++at;
    }
    // Elements that have no end tag.
    if (name == "meta" || name == "input" || name == "link" || name == "br" ||
        name == "img" || name == "hr") {
      continue;
    }
    if (name == "a") {
      // The whole stack is searched, so a link nested deeper, as in a span within a link, is found
      // too.
      for (std::string_view element : open) {
        if (element == "a") return Found("a link in a link", html, start);
      }
    }
    if (name == "style") inStyle = true;
    open.push_back(name);
    // A script's text is the page's own, not markup: on to its end tag.
    if (name == "script") {
      const size_t close = html.find("</script>", at);
      if (close == std::string_view::npos) {
        return Found("a script with no end", html, start);
      }
      // Stops on the end tag, not after it, so that the branch for end tags takes the script off
      // the stack. The script's bytes skip every check, the one for control bytes included.
      at = close;
    }
  }
  if (!open.empty()) {
    // Names only the innermost open element; outer ones may be open as well.
    return Found("left open at the end: " + std::string(open.back()), html,
                 html.size());
  }
  return "";
}
