#include "fuzz/markup_check.h"

#include "fuzz/fuzz_support.h"

namespace {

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
      return html.substr(at, 2) == "\">" ? at + 2 : std::string_view::npos;
    }
    if (c == '<' || c == '>') return std::string_view::npos;
    ++at;
  }
  return std::string_view::npos;
}

std::string Found(std::string_view what, std::string_view html, size_t at) {
  size_t from = at < 40 ? 0 : at - 40;
  return std::string(what) + " at byte " + std::to_string(at) + ": ..." +
         Printable(html.substr(from, 100), 100);
}

}  // namespace

std::string ForeignMarkup(std::string_view html, TopicTags topicTags) {
  static constexpr std::string_view kFixedTags[] = {
      "<span class=\"center1\">", "<span class=\"high1\">", "</span>", "</a>"};
  static constexpr std::string_view kLinkOpen = "<a class=\"link1\" href=\"";
  static constexpr std::string_view kColorOpen = "<span class=c";
  static constexpr std::string_view kAnchorOpen = "<a name=\"";
  static constexpr std::string_view kTitleOpen = "<span class=\"top1\">";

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
      size_t digits = kColorOpen.size();
      if (rest.size() < digits + 3 || !IsColorDigit(rest[digits]) ||
          !IsColorDigit(rest[digits + 1]) || rest[digits + 2] != '>') {
        return Found("a broken colour span", html, at);
      }
      at += digits + 3;
    } else if (rest.substr(0, kLinkOpen.size()) == kLinkOpen) {
      at = SkipValue(html, at + kLinkOpen.size());
      if (at == std::string_view::npos) {
        return Found("a broken link target", html, html.size() - rest.size());
      }
    } else if (topicTags == TopicTags::kAllowed &&
               rest.substr(0, kAnchorOpen.size()) == kAnchorOpen) {
      size_t start = at;
      at = SkipValue(html, at + kAnchorOpen.size());
      if (at == std::string_view::npos) {
        return Found("a broken anchor name", html, start);
      }
      // Every anchor opens its topic's title span at once.
      if (html.substr(at, kTitleOpen.size()) != kTitleOpen) {
        return Found("an anchor without its title span", html, start);
      }
      at += kTitleOpen.size();
    } else {
      return Found("a tag the converter never writes", html, at);
    }
  }
  return "";
}
