// The one property every piece of a page's body has, whatever the help
// text holds: the only markup in it is the converter's own. A help file
// must not be able to put a tag, or the end of an attribute, into the page.
#ifndef VELLOMAR_FUZZ_MARKUP_CHECK_H_
#define VELLOMAR_FUZZ_MARKUP_CHECK_H_

#include <string>
#include <string_view>

enum class TopicTags { kRefused, kAllowed };

// Empty when every "<" in html starts one of the converter's tags, link
// targets and anchor names hold no "<", ">" or double quote, and no ">" or
// double quote stands outside a tag; otherwise what was found where.
// The anchor and title-span tags of the topic converter count only when
// allowed.
std::string ForeignMarkup(std::string_view html, TopicTags topicTags);

#endif  // VELLOMAR_FUZZ_MARKUP_CHECK_H_
