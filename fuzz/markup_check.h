// The properties every piece of a page's body has, whatever the help text
// holds: the only markup in it is the converter's own, and no span or link
// outlives its page line. A help file must not be able to put a tag, or the
// end of an attribute, into the page, nor style the lines after its own.
#ifndef VELLOMAR_FUZZ_MARKUP_CHECK_H_
#define VELLOMAR_FUZZ_MARKUP_CHECK_H_

#include <string>
#include <string_view>

enum class TopicTags { kRefused, kAllowed };

// Empty when every "<" in html starts one of the converter's tags, link
// targets, link titles and anchor names hold no "<", ">" or double quote,
// and no ">" or double quote stands outside a tag; otherwise what was
// found where.
// The anchor and title-span tags of the topic converter count only when
// allowed.
std::string ForeignMarkup(std::string_view html, TopicTags topicTags);

// Empty when, following the tags of html (known good by ForeignMarkup),
// every span and link opened on a page line (ended by CR LF, the last by
// the end of html) is closed on it; only the title span of a topic may stay
// open across the line ends between its title lines. A topic's anchor has
// no closing tag by design and counts for nothing; an anchor "<a name=...>"
// followed at once by "</a>" neither. Otherwise what was left open where.
std::string UnclosedAtLineEnd(std::string_view html);

// Empty when html is a well-formed document as far as this can tell:
// every element closed in the order opened ("<meta>" alone needs no end),
// no link inside a link; every attribute's value quoted, with no "<", ">"
// or double quote in it; no raw ">" and, but in the style sheet, no double
// quote outside a tag; every "&" outside a tag starts a reference (&name;
// or &#digits;), while a value may hold one alone (an anchor keeps the help
// file's "&" as the page's anchor does);
// no control byte but TAB, and CR only before LF, LF only after CR.
// Otherwise what was found where.
std::string IllFormedDocument(std::string_view html);

#endif  // VELLOMAR_FUZZ_MARKUP_CHECK_H_
