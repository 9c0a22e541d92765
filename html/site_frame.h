// The frame of a site's page in FAR's layout and of the site's index: the
// head that links the site's one style sheet (site.css, OUTDIR's), the
// panel beside the text (the site's name, the file's topics, its other
// languages, the search and the theme switch), the links to the previous
// and next topic, and the few lines of script that keep the title and the
// panel's mark on the topic the reader is at. Everything works without
// script; the script only improves it.
#ifndef VELLOMAR_HTML_SITE_FRAME_H_
#define VELLOMAR_HTML_SITE_FRAME_H_

#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "text/text_writer.h"

// The site's files beside index.html in OUTDIR.
inline constexpr std::string_view kSiteStyleName = "site.css";
inline constexpr std::string_view kCustomStyleName = "custom.css";

// The BCP 47 tag of a ".Language" line's first field in lower case
// ("english": "en", "russian": "ru", ...); empty for a language not known.
std::string_view LanguageTag(std::string_view languageKey);

// The words of a site's pages, UTF-8: Russian for "ru", else English.
struct SiteWords {
  std::string_view helpFiles;  // the index's heading, the site's name
  std::string_view topics;
  std::string_view languages;
  std::string_view previous;
  std::string_view next;
  std::string_view search;
  std::string_view theme;
  std::string_view system;
  std::string_view light;
  std::string_view dark;
  std::string_view rootFolder;
  std::string_view fileOrder;
  std::string_view alphabetical;
  std::string_view topicCount;
  // The one link, in a topic's header or the panel, to the languages page
  // where a file has more translations than a page names one by one; the
  // heading of that page.
  std::string_view allLanguages;
};
const SiteWords& WordsFor(std::string_view lang);

// site.css, whole.
std::string_view SiteStyleSheet();

// "Plugin — Topic", or the plugin's name alone for a topic of no title.
std::string SitePageTitle(const SitePage& site, int topic);

// The head, from "<!DOCTYPE html>" to the "<style>" that takes the page's
// own rules (its canvas's widths and its file's colours).
void WriteSiteHeadStart(TextWriter& page, const SitePage& site);
// From "</style>" through the panel to the "<main>" that holds the text.
void WriteSiteHeadEnd(TextWriter& page, const SitePage& site);
// The links to the topics before and after it, at its box's end; out is
// the writer of the page's text (viaCp866: UTF-8 goes as references).
void WriteTopicSteps(TextWriter& out, const SitePage& site, int topic,
                     bool viaCp866);
// From "</main>" to the page's end.
void WriteSiteFoot(TextWriter& out);

// For the index: its head's links and theme, the switch and the script.
void AppendSiteStyleLinks(std::string& out, std::string_view root,
                          bool customCss);
void AppendThemeSwitch(std::string& out, const SiteWords& words);
std::string_view ThemeRestoreScript();  // a <script> for the head
std::string_view SiteScript();          // a <script> for the body's end

#endif  // VELLOMAR_HTML_SITE_FRAME_H_
