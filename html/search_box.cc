/*
 * Builds the search box's markup as a string and hands out its style rules. AppendSearchBox does
 * the work; WriteSearchBox collects its output in memory, with the default word, and writes it in
 * one go. The root address goes out twice, for the script to read from data-root and for the
 * browser to load search.js by.
 */
#include "html/search_box.h"

#include "html/escaping.h"

namespace {

// "Поиск", UTF-8.
constexpr std::string_view kSearchWord =
    "\xD0\x9F\xD0\xBE\xD0\xB8\xD1\x81\xD0\xBA";

// The rules for li, .file, .snippet and mark are for results added later: the list is written
// empty.
constexpr std::string_view kStyle =
    ".vellomar-search{margin:.6em 0}\r\n"
    ".vellomar-search input{box-sizing:border-box;width:100%;max-width:30em;"
    "font:inherit;padding:.3em .5em}\r\n"
    ".vellomar-search-results{list-style:none;margin:.4em 0;padding:0}\r\n"
    ".vellomar-search-results li{margin:.5em 0;overflow-wrap:anywhere}\r\n"
    ".vellomar-search-results .file{color:#555;font-size:.85em}\r\n"
    ".vellomar-search-results .snippet{display:block;color:#333;"
    "font-size:.9em}\r\n"
    ".vellomar-search-results mark{background:#fe6;color:inherit}\r\n";

}  // namespace

void AppendSearchBox(std::string& out, std::string_view root,
                     std::string_view word) {
  if (word.empty()) word = kSearchWord;
  out += "<div class=\"vellomar-search\" data-root=\"";
  AppendEscaped(out, root, kOutsideEscapes);
  out += "\" role=\"search\"><input type=\"search\" placeholder=\"";
  AppendEscaped(out, word, kOutsideEscapes);
  out += "\" aria-label=\"";
  AppendEscaped(out, word, kOutsideEscapes);
  out += "\" autocomplete=\"off\">";
  out += "<ol class=\"vellomar-search-results\" aria-live=\"polite\"></ol>";
  out += "</div>\r\n<script src=\"";
  // The script's name follows root directly, so root must be empty or end with a slash: "../"
  // gives "../search.js".
  AppendEscaped(out, root, kOutsideEscapes);
  out += kSearchScriptName;
  out += "\" defer></script>\r\n";
}

void WriteSearchBox(TextWriter& out, std::string_view root) {
  std::string box;
  AppendSearchBox(box, root);
  Write(out, box);
}

std::string_view SearchBoxStyle() {
  return kStyle;
}
