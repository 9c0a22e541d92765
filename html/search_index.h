// The search index of a site, search-index.js in OUTDIR: every topic's
// title and plain text, as a script that sets one global, so that a page
// read from file:// loads it by <script src> as well as one a web server
// sends (a script may not fetch a file:// address). search.js reads it:
//
//   window.vellomarSearch={"files":[
//     {"page":"Folder/Help.htm","file":"Help.hlf","title":"...",
//      "language":"English","topics":[["anchor","title","text"],...]},
//     ...]};
//
// after a line of comment; the value is JSON as well, so a tool reads it.
// page is the page's address from OUTDIR, escaped as the site's links are;
// anchor is the topic's anchor as the page's DOM holds it (not escaped for
// an address); title and text have their blanks and line ends collapsed
// into single spaces and box-drawing characters dropped.
#ifndef VELLOMAR_HTML_SEARCH_INDEX_H_
#define VELLOMAR_HTML_SEARCH_INDEX_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "html/plain_text.h"
#include "text/text_writer.h"

// The longest text of a topic kept, in bytes of UTF-8 before escaping:
// larger than nearly every topic of FAR's own help, small enough that one
// huge topic does not make every page's search slow to load.
inline constexpr size_t kSearchTextLimit = 32 * 1024;

// The help file of a page, its texts UTF-8.
struct SearchFile {
  std::string page;  // the page's address from OUTDIR, escaped, ASCII
  std::string fileName;
  std::string title;     // of its Contents topic
  std::string language;  // the language's own name; may be empty
};

// text as a JavaScript string literal, quotes included, that is safe
// anywhere in a script file and inside an HTML <script> element: the
// quote and backslash escaped, "<" as \u003C (so no "</script" and no
// "<!--"), control characters as \u00HH, U+2028 and U+2029 (line ends to
// JavaScript) as \u2028 and \u2029, ill-formed UTF-8 as U+FFFD. A JSON
// string too.
void AppendJsString(std::string& out, std::string_view text);
// The same for text to search: blanks (space, TAB, line ends, U+00A0) and
// box-drawing characters (U+2500 to U+259F) collapse into one space, none
// at either end; at most limit bytes of the collapsed text are kept, cut
// at a character's boundary.
void AppendJsSearchText(std::string& out, std::string_view text,
                        size_t limit = kSearchTextLimit);

// One help file's entry in the index: the object above, with its topics
// in file order. A topic of no title goes by its name.
std::string SearchIndexEntry(const SearchFile& file,
                             const std::vector<PlainTopic>& topics);

// The script in parts, as the entries come: its start, each entry (first:
// the first of them), its end.
void WriteSearchIndexStart(TextWriter& out);
void WriteSearchIndexEntry(TextWriter& out, std::string_view entry, bool first);
void WriteSearchIndexEnd(TextWriter& out);
// The whole script, the entries in the order given.
void WriteSearchIndex(TextWriter& out,
                      const std::vector<std::string_view>& entries);

#endif  // VELLOMAR_HTML_SEARCH_INDEX_H_
