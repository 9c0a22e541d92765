// The search box of a site's pages and of its index, and the two scripts
// beside the index page in OUTDIR that make it work: search-index.js,
// which the program writes (html/search_index.h), and search.js, the
// project's own plain JavaScript (html/assets/search.js), which the build
// puts into the program as it is.
//
// The box's markup: a <div class="vellomar-search"> whose data-root is the
// address of OUTDIR from the page ("" or "../", ...) holding an <input
// type="search"> and an <ol class="vellomar-search-results">, then the
// script tag of search.js. search.js loads the index (a <script> it adds,
// which works from file:// as from a server) once the box is first used,
// so that a page that is only read never loads it.
#ifndef VELLOMAR_HTML_SEARCH_BOX_H_
#define VELLOMAR_HTML_SEARCH_BOX_H_

#include <string>
#include <string_view>

#include "text/text_writer.h"

// Their names in OUTDIR.
inline constexpr std::string_view kSearchIndexName = "search-index.js";
inline constexpr std::string_view kSearchScriptName = "search.js";

// search.js, byte for byte as html/assets/search.js holds it.
std::string_view SearchScript();

// The box, with the address of OUTDIR from the page (escaped as an
// address already, as RelativeAddress gives it: "", "../", "../../"), and
// the word the empty box shows (UTF-8; empty: "Поиск").
void AppendSearchBox(std::string& out, std::string_view root,
                     std::string_view word = {});
void WriteSearchBox(TextWriter& out, std::string_view root);

// The style of the box and its results, rules for a page's <style>.
std::string_view SearchBoxStyle();

#endif  // VELLOMAR_HTML_SEARCH_BOX_H_
