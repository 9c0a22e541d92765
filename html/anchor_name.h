// The name an anchor of a page goes by. A name of up to kLongestAnchor
// bytes is its own anchor; a longer one is written as a short name of its
// own, so that a page, whose every link to a topic repeats the topic's
// anchor, stays a small multiple of its help file. The page and a site's
// links from other pages both ask here, so the two meet.
#ifndef VELLOMAR_HTML_ANCHOR_NAME_H_
#define VELLOMAR_HTML_ANCHOR_NAME_H_

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr size_t kLongestAnchor = 255;

// A topic's anchor: its name, or "topic-N" for topic N (from 1, in the
// order of the first pass's topics). storage holds a short name.
std::string_view TopicAnchorName(std::string_view name, int topic,
                                 std::string* storage);
// An alias's: its name, or "alias-N", alias N of the first pass (from 1).
std::string_view AliasAnchorName(std::string_view name, int alias,
                                 std::string* storage);
// The name part of a far2l anchor inside a topic ("Topic??name"): its
// name, or "anchor-" and 16 hexadecimal digits of the name's 64-bit hash
// (the first pass does not number these anchors).
std::string_view InnerAnchorName(std::string_view name, std::string* storage);

#endif  // VELLOMAR_HTML_ANCHOR_NAME_H_
