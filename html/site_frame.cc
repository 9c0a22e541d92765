/*
 * Builds the parts that a site's pages share: style sheet, head, side panel, previous and next
 * links, foot and script. A page needs its calls in order: WriteSiteHeadStart stops inside an open
 * style element, the caller adds the page's own rules, WriteSiteHeadEnd closes it and opens the
 * main element, WriteTopicSteps adds links among the text, and WriteSiteFoot closes the rest.
 * Markup, style rules and script meet in class names, ids and data attributes, so a name changed
 * in one must change in the others.
 */
#include "html/site_frame.h"

#include "html/escaping.h"
#include "html/search_box.h"
#include "text/version.h"

namespace {

struct LanguageName {
  // Compared byte for byte, so a key must stand here in lower case: "english" is found, "English"
  // is not.
  std::string_view key;
  std::string_view tag;
};
// FAR's and its plugins' names of the languages, as .Language writes them.
constexpr LanguageName kLanguages[] = {
    {"english", "en"},    {"russian", "ru"},     {"ukrainian", "uk"},
    {"belarusian", "be"}, {"belorussian", "be"}, {"polish", "pl"},
    {"german", "de"},     {"czech", "cs"},       {"slovak", "sk"},
    {"spanish", "es"},    {"italian", "it"},     {"french", "fr"},
    {"hungarian", "hu"},  {"portuguese", "pt"},  {"dutch", "nl"},
    {"swedish", "sv"},    {"danish", "da"},      {"norwegian", "no"},
    {"finnish", "fi"},    {"estonian", "et"},    {"latvian", "lv"},
    {"lithuanian", "lt"}, {"bulgarian", "bg"},   {"serbian", "sr"},
    {"croatian", "hr"},   {"slovenian", "sl"},   {"romanian", "ro"},
    {"greek", "el"},      {"turkish", "tr"},     {"hebrew", "he"},
    {"arabic", "ar"},     {"japanese", "ja"},    {"chinese", "zh"},
    {"korean", "ko"},     {"vietnamese", "vi"},  {"indonesian", "id"},
};

// Filled by position in the order of SiteWords's fields. These all have one type, so the compiler
// does not notice two words swapped; a new field needs its word at the same place in both tables.
// Several words go into the markup unescaped. "topics: " ends in a blank because the number
// follows at once, as in "topics: 12".
constexpr SiteWords kEnglish = {
    "Help files",    "Topics",   "Other languages", "Previous",
    "Next",          "Search",   "Theme",           "System",
    "Light",         "Dark",     "Top folder",      "Topics in order",
    "Topics A to Z", "topics: ", "All languages",
};
// "Файлы помощи", "Темы", "Другие языки", "Предыдущая", "Следующая",
// "Поиск", "Оформление", "Как в системе", "Светлое", "Тёмное", "Папка
// сайта", "Темы по порядку", "Темы от А до Я", "тем: ", "Все языки".
constexpr SiteWords kRussian = {
    "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B "
    "\xD0\xBF\xD0\xBE\xD0\xBC\xD0\xBE\xD1\x89\xD0\xB8",
    "\xD0\xA2\xD0\xB5\xD0\xBC\xD1\x8B",
    "\xD0\x94\xD1\x80\xD1\x83\xD0\xB3\xD0\xB8\xD0\xB5 "
    "\xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB8",
    "\xD0\x9F\xD1\x80\xD0\xB5\xD0\xB4\xD1\x8B\xD0\xB4\xD1\x83\xD1\x89\xD0\xB0"
    "\xD1\x8F",
    "\xD0\xA1\xD0\xBB\xD0\xB5\xD0\xB4\xD1\x83\xD1\x8E\xD1\x89\xD0\xB0\xD1\x8F",
    "\xD0\x9F\xD0\xBE\xD0\xB8\xD1\x81\xD0\xBA",
    "\xD0\x9E\xD1\x84\xD0\xBE\xD1\x80\xD0\xBC\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8"
    "\xD0\xB5",
    "\xD0\x9A\xD0\xB0\xD0\xBA \xD0\xB2 "
    "\xD1\x81\xD0\xB8\xD1\x81\xD1\x82\xD0\xB5\xD0\xBC\xD0\xB5",
    "\xD0\xA1\xD0\xB2\xD0\xB5\xD1\x82\xD0\xBB\xD0\xBE\xD0\xB5",
    "\xD0\xA2\xD1\x91\xD0\xBC\xD0\xBD\xD0\xBE\xD0\xB5",
    "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 "
    "\xD1\x81\xD0\xB0\xD0\xB9\xD1\x82\xD0\xB0",
    "\xD0\xA2\xD0\xB5\xD0\xBC\xD1\x8B \xD0\xBF\xD0\xBE "
    "\xD0\xBF\xD0\xBE\xD1\x80\xD1\x8F\xD0\xB4\xD0\xBA\xD1\x83",
    "\xD0\xA2\xD0\xB5\xD0\xBC\xD1\x8B \xD0\xBE\xD1\x82 \xD0\x90 "
    "\xD0\xB4\xD0\xBE \xD0\xAF",
    "\xD1\x82\xD0\xB5\xD0\xBC: ",
    "\xD0\x92\xD1\x81\xD0\xB5 "
    "\xD1\x8F\xD0\xB7\xD1\x8B\xD0\xBA\xD0\xB8",
};

// " \xE2\x80\x94 ", an em dash between blanks.
constexpr std::string_view kDash = " \xE2\x80\x94 ";

// The three themes' colours: light by default, dark where the system asks
// for it or the reader chooses it, FAR's blue panel when chosen.
#define VELLOMAR_DARK                                                       \
  "--bg:#16181c;--fg:#dadada;--link:#8ab4f8;--head-bg:#243042;"             \
  "--head-fg:#d4e2ff;--high:#ffffff;--panel-bg:#1e2127;--panel-fg:#dddddd;" \
  "--line:#3b414b;--current:#314059;--muted:#aaaaaa;color-scheme:dark"

// Each theme sets the same colour variables, which the rules below read through var(). The
// system's dark colours apply while the root has no data-theme, so a chosen "light" needs no block
// of its own: being set, it shuts the dark one out. For a paragraph, padding and text-indent
// cancel on the first row: with --k at 3 it starts at column 0 and the later rows at 3. The
// panel's width and main's left margin, both 16rem, must stay equal.
constexpr std::string_view kStyleSheet =
    ":root{--bg:#ffffff;--fg:#000000;--link:#0645ad;--head-bg:#E4ECF4;"
    "--head-fg:#000066;--high:#000000;--panel-bg:#f2f4f7;--panel-fg:#111111;"
    "--line:#c8ccd4;--current:#dbe5f5;--muted:#555555;color-scheme:light}\r\n"
    "@media (prefers-color-scheme:dark){:root:not([data-theme]){" VELLOMAR_DARK
    "}}\r\n"
    ":root[data-theme=dark]{" VELLOMAR_DARK
    "}\r\n"
    ":root[data-theme=far]{--bg:#000080;--fg:#00FFFF;--link:#FFFFFF;"
    "--head-bg:#000080;--head-fg:#FFFFFF;--high:#FFFF00;--panel-bg:#00006A;"
    "--panel-fg:#00FFFF;--line:#00AAAA;--current:#008080;--muted:#00CCCC;"
    "color-scheme:dark}\r\n"
    "body{margin:0;background:var(--bg);color:var(--fg)}\r\n"
    "a{color:var(--link)}\r\n"
    // FAR's layout: one monospace font, so that \"ch\" is a column.
    ".far{font-family:\"Lucida Console\",\"Courier New\",Courier,monospace;"
    "font-size:15px;line-height:1.25}\r\n"
    ".topic{margin-bottom:1.25em}\r\n"
    // FAR keeps the header above a separator while the text scrolls.
    ".top1{position:sticky;top:0;z-index:1;background-color:var(--head-bg);"
    "border-bottom:1px solid var(--head-fg);color:var(--head-fg);"
    "font-weight:bold;margin-bottom:.25em}\r\n"
    ".top1 div,.far pre{margin:0;font:inherit;white-space:pre;"
    "overflow-x:auto}\r\n"
    ".top1 .lang{white-space:normal;font-weight:normal}\r\n"
    // A paragraph: the browser wraps it; its continuation rows start at
    // its hanging indent, --k columns.
    ".far p{margin:0;white-space:pre-wrap;overflow-wrap:anywhere;"
    "box-sizing:border-box;padding-left:calc(var(--k,1)*1ch);"
    "text-indent:calc(var(--k,1)*-1ch)}\r\n"
    ".far .center{padding-left:0;text-indent:0;text-align:center}\r\n"
    ".high1{color:var(--high);font-weight:bold}\r\n"
    "a.link1{white-space:nowrap}\r\n"
    // The panel beside the text; a bar above it on a narrow screen.
    ".side{position:fixed;top:0;left:0;bottom:0;width:16rem;"
    "box-sizing:border-box;overflow-y:auto;padding:.6em .8em;"
    "background:var(--panel-bg);color:var(--panel-fg);"
    "border-right:1px solid var(--line);"
    "font:14px/1.35 system-ui,\"Segoe UI\",Roboto,Arial,sans-serif}\r\n"
    ".side .site-name{display:block;font-weight:bold;font-size:1.15em;"
    "margin:.2em 0 .4em;overflow-wrap:anywhere}\r\n"
    ".side h2{font-size:1em;margin:.8em 0 .2em}\r\n"
    ".side ol,.side ul{list-style:none;margin:0;padding:0}\r\n"
    ".side li a{display:block;padding:.15em .35em;border-radius:3px;"
    "text-decoration:none;overflow-wrap:anywhere}\r\n"
    ".side li a[aria-current]{background:var(--current);font-weight:bold}\r\n"
    ".side select{font:inherit;margin:.3em 0}\r\n"
    "main.far{margin-left:16rem;padding:8px 12px}\r\n"
    ".steps{display:flex;justify-content:space-between;gap:1em;"
    "margin:.4em 0 0;font:14px/1.35 system-ui,\"Segoe UI\",Roboto,Arial,"
    "sans-serif}\r\n"
    ".steps .next{margin-left:auto;text-align:right}\r\n"
    "@media (max-width:700px){.side{position:static;width:auto;"
    "border-right:0;border-bottom:1px solid var(--line)}"
    ".side ol.toc{max-height:12em;overflow-y:auto}"
    "main.far{margin-left:0}}\r\n"
    // The index.
    "body.index{margin:0 auto;max-width:50em;padding:0 1em 2em;"
    "font:16px/1.45 system-ui,\"Segoe UI\",Roboto,Arial,sans-serif}\r\n"
    ".index h1{font-size:1.5em}\r\n"
    ".index h2{font-size:1.2em;margin:1.8em 0 .4em;padding-bottom:.2em;"
    "border-bottom:1px solid var(--line);overflow-wrap:anywhere}\r\n"
    ".index section{margin:.8em 0 1.2em}\r\n"
    ".index h3{font-size:1.05em;margin:.2em 0}\r\n"
    ".index p.about{margin:.1em 0;color:var(--muted);font-size:.9em;"
    "overflow-wrap:anywhere}\r\n"
    ".index details{margin:.3em 0}\r\n"
    ".index summary{cursor:pointer;padding:.2em 0}\r\n"
    ".index ol,.index ul{margin:.2em 0;padding-left:1.8em}\r\n"
    ".index li{margin:.15em 0;overflow-wrap:anywhere}\r\n"
    "@media (min-width:40em){.index details ol,.index details ul"
    "{columns:2}}\r\n";

// After the search box's own rules: its greys follow the theme.
constexpr std::string_view kStyleSheetEnd =
    ".vellomar-search-results .file,.vellomar-search-results .snippet"
    "{color:var(--muted)}\r\n"
    // On paper: the text alone, black on white, a topic to a page, no
    // sticky header, paragraphs wrapped at the paper, a picture never split.
    "@media print{"
    ":root,:root[data-theme]{--bg:#ffffff;--fg:#000000;--link:#000000;"
    "--head-bg:#ffffff;--head-fg:#000000;--high:#000000}"
    ".side,.steps,.vellomar-search,.theme{display:none}"
    "main.far{margin:0;padding:0}"
    ".top1{position:static}"
    ".topic+.topic{break-before:page}"
    ".far,.far p{max-width:none}"
    ".far pre{overflow-x:visible;break-inside:avoid}"
    ".far pre.rows{break-inside:auto}}\r\n";

// The reader's theme, before the page is painted.
constexpr std::string_view kThemeRestore =
    "<script>try{var t=localStorage.getItem(\"vellomar-theme\");"
    "if(t)document.documentElement.setAttribute(\"data-theme\",t)}"
    "catch(e){}</script>\r\n";

// The switch shows once the script can keep the choice; the title and the
// panel's mark follow the topic the reader follows a link to or scrolls to.
constexpr std::string_view kScript =
    "<script>(function(){\r\n"
    "var "
    "d=document,r=d.documentElement,s=d.getElementById(\"vellomar-theme\");\r\n"
    "if(s){s.hidden=false;s.parentNode.hidden=false;"
    "s.value=r.getAttribute(\"data-theme\")||\"\";\r\n"
    "s.onchange=function(){if(s.value)r.setAttribute(\"data-theme\",s.value);"
    "else r.removeAttribute(\"data-theme\");\r\n"
    "try{localStorage.setItem(\"vellomar-theme\",s.value)}catch(e){}};}\r\n"
    "var toc=d.querySelector(\".side .toc\");if(!toc)return;\r\n"
    "var "
    "plugin=toc.getAttribute(\"data-plugin\"),links={},shown=null,hashAt=0;\r\n"
    // Each topic's box by the anchor of its panel's link.
    "toc.querySelectorAll(\"a[data-topic]\").forEach(function(a){\r\n"
    "var "
    "n=a.getAttribute(\"data-topic\"),h=a.getAttribute(\"href\").slice(1);\r\n"
    "links[n]=a;try{h=decodeURIComponent(h)}catch(e){}\r\n"
    "var named=d.getElementsByName(h);for(var i=0;i<named.length;i++){\r\n"
    "var "
    "b=named[i].closest(\".topic\");if(b)b.setAttribute(\"data-topic\",n);}});"
    "\r\n"
    "var boxes=d.querySelectorAll(\".topic[data-topic]\");\r\n"
    "function mark(n){var a=links[n];if(!a||n===shown)return;\r\n"
    "for(var k in links)links[k].removeAttribute(\"aria-current\");\r\n"
    "shown=n;a.setAttribute(\"aria-current\",\"true\");\r\n"
    "d.title=plugin+\" \\u2014 \"+a.textContent;}\r\n"
    "function byHash(){var h=location.hash.slice(1);"
    "try{h=decodeURIComponent(h)}catch(e){}\r\n"
    "var t=h&&(d.getElementsByName(h)[0]||d.getElementById(h)),"
    "b=t&&t.closest(\".topic\");\r\n"
    "if(b){hashAt=Date.now();mark(b.getAttribute(\"data-topic\"));}}\r\n"
    "function byScroll(){if(Date.now()-hashAt<300||!boxes.length)return;"
    "var at=boxes[0];\r\n"
    "for(var i=1;i<boxes.length;i++){"
    "if(boxes[i].getBoundingClientRect().top>60)break;at=boxes[i];}\r\n"
    // At the page's end the last topic, however short.
    "if(innerHeight+scrollY>=r.scrollHeight-2)at=boxes[boxes.length-1];\r\n"
    "mark(at.getAttribute(\"data-topic\"));}\r\n"
    "var queued=false;addEventListener(\"scroll\",function(){if(queued)return;"
    "queued=true;\r\n"
    "setTimeout(function(){queued=false;byScroll();},80);},"
    "{passive:true});\r\n"
    "addEventListener(\"hashchange\",byHash);if(location.hash)byHash();\r\n"
    "})();</script>\r\n";

// Adds the text unescaped, so it is for markup; titles and names go through AddEscaped.
void AddLine(std::string& out, std::string_view text) {
  out += text;
  out += "\r\n";
}

void AddEscaped(std::string& out, std::string_view text) {
  AppendEscaped(out, text, kOutsideEscapes);
}

// The address of a file of OUTDIR from the page.
void AddRootAddress(std::string& out, std::string_view root,
                    std::string_view name) {
  // The root must bring its own slash: "../" and "index.html" give "../index.html", and an empty
  // root means the page's own folder. The names passed here are constants that need no escaping.
  AddEscaped(out, root);
  out += name;
}

// An index outside the topics gives an empty title instead of an access past the end: with 3
// topics, 7 gives the empty string.
std::string TopicTitle(const SitePage& site, int topic) {
  if (topic < 0 || static_cast<size_t>(topic) >= site.topics.size()) return {};
  return site.topics[static_cast<size_t>(topic)].title;
}

// The topic must be a valid index, which AddPanel's loop ensures. It also goes into data-topic,
// the key by which the script ties this link to the topic's box in the text. The anchor is written
// as it stands.
void AddTopicLink(std::string& out, const SitePage& site, int topic) {
  const SitePage::Topic& entry = site.topics[static_cast<size_t>(topic)];
  out += "<li><a href=\"#";
  out += entry.anchor;
  out += "\" data-topic=\"";
  out += std::to_string(topic);
  // Without script the page is at its first topic.
  out += topic == 0 ? "\" aria-current=\"true\">" : "\">";
  AddEscaped(out, entry.title);
  AddLine(out, "</a></li>");
}

// The script finds the topic list by the classes side and toc, and takes the plugin's name for the
// window's title from data-plugin.
void AddPanel(std::string& out, const SitePage& site) {
  const SiteWords& words = WordsFor(site.lang);
  AddLine(out, "<nav class=\"side\">");
  out += "<a class=\"site-name\" href=\"";
  AddRootAddress(out, site.root, "index.html");
  out += "\">";
  AddEscaped(out, site.siteName);
  AddLine(out, "</a>");
  AppendSearchBox(out, site.root, words.search);
  AppendThemeSwitch(out, words);
  if (!site.languages.empty()) {
    out += "<h2>";
    out += words.languages;
    AddLine(out, "</h2>");
    AddLine(out, "<ul class=\"langs\">");
    for (const LanguageLink& link : site.languages) {
      out += "<li><a href=\"";
      out += link.address;
      // The languages page's entry of the file's folder.
      if (!link.anchor.empty()) {
        out += '#';
        out += link.anchor;
      }
      out += "\">";
      AddEscaped(out, link.label);
      AddLine(out, "</a></li>");
    }
    AddLine(out, "</ul>");
  }
  out += "<h2>";
  out += words.topics;
  AddLine(out, "</h2>");
  out += "<ol class=\"toc\" data-plugin=\"";
  AddEscaped(out, site.plugin);
  AddLine(out, "\">");
  for (size_t i = 0; i < site.topics.size(); ++i) {
    AddTopicLink(out, site, static_cast<int>(i));
  }
  AddLine(out, "</ol>");
  AddLine(out, "</nav>");
}

// kind is both the link's class and the choice of direction: "next" puts an arrow after the title,
// anything else one before the word, as in "Next: Last →" and "← Previous: Contents". topic is
// used unchecked, so the caller must have tested it.
void WriteStep(TextWriter& out, const SitePage& site, int topic,
               std::string_view kind, std::string_view word, bool viaCp866) {
  Write(out, "<a class=\"");
  Write(out, kind);
  Write(out, "\" rel=\"");
  Write(out, kind == "next" ? "next" : "prev");
  Write(out, "\" href=\"#");
  // Address and text are converted differently: in a code page 866 file the anchor comes out
  // percent-encoded, as in %D0%A2, and the words as numeric character references.
  WriteUtf8Address(out, site.topics[static_cast<size_t>(topic)].anchor,
                   viaCp866);
  Write(out, "\">");
  // An arrow before the word, or after the title.
  std::string text(kind == "next" ? "" : "\xE2\x86\x90 ");
  text += word;
  text += ": ";
  text += site.topics[static_cast<size_t>(topic)].title;
  if (kind == "next") text += " \xE2\x86\x92";
  WriteUtf8Text(out, text, viaCp866);
  Write(out, "</a>");
}

}  // namespace

// Compares the key as it comes, with no change of case, and gives an empty view for no match. The
// tags are string literals, so the returned view stays valid as long as the program runs.
std::string_view LanguageTag(std::string_view languageKey) {
  for (const LanguageName& language : kLanguages) {
    if (language.key == languageKey) return language.tag;
  }
  return {};
}

// Takes the bare tag "ru" alone for Russian: "uk", "ru-RU" and an empty tag get English. The
// reference is to a constant, so callers may keep it.
const SiteWords& WordsFor(std::string_view lang) {
  return lang == "ru" ? kRussian : kEnglish;
}

// The sheet is joined once, on the first call, and kept, so the returned view stays valid. The
// closing part must come last, as it overrides earlier rules of equal weight: on paper,
// :root[data-theme] weighs as much as :root[data-theme=dark] and wins by its place, as does
// display:none for .steps over display:flex.
std::string_view SiteStyleSheet() {
  static const std::string sheet = std::string(kStyleSheet) +
                                   std::string(SearchBoxStyle()) +
                                   std::string(kStyleSheetEnd);
  return sheet;
}

// "Plugin" and "How to use" give "Plugin — How to use", but a topic itself called "Plugin" gives
// the name once. The result is plain UTF-8 that the caller must escape for a page.
std::string SitePageTitle(const SitePage& site, int topic) {
  std::string title = site.plugin;
  const std::string topicTitle = TopicTitle(site, topic);
  if (!topicTitle.empty() && topicTitle != title) {
    title += kDash;
    title += topicTitle;
  }
  return title;
}

void AppendSiteStyleLinks(std::string& out, std::string_view root,
                          bool customCss) {
  out += "<link rel=\"stylesheet\" href=\"";
  AddRootAddress(out, root, kSiteStyleName);
  AddLine(out, "\">");
  // Linked after site.css, so that its rules win over the site's rules of equal weight.
  if (customCss) {
    out += "<link rel=\"stylesheet\" href=\"";
    AddRootAddress(out, root, kCustomStyleName);
    AddLine(out, "\">");
  }
}

// Label and select both start hidden, and the script reveals the select and its parent node, so
// the select must stay a direct child of the label. An option's value goes straight into
// data-theme, so "dark" and "far" must match the style sheet's selectors; the empty value removes
// the attribute and follows the system again.
void AppendThemeSwitch(std::string& out, const SiteWords& words) {
  out += "<label class=\"theme\" hidden>";
  out += words.theme;
  out += " <select id=\"vellomar-theme\" hidden><option value=\"\">";
  out += words.system;
  out += "</option><option value=\"light\">";
  out += words.light;
  out += "</option><option value=\"dark\">";
  out += words.dark;
  AddLine(out, "</option><option value=\"far\">FAR</option></select></label>");
}

// Belongs in the head: run later, it could let the page show in the default colours first. Reading
// localStorage can throw where the browser blocks it, hence the try; a missing or empty value sets
// no attribute.
std::string_view ThemeRestoreScript() {
  return kThemeRestore;
}

// Belongs at the body's end, since it looks up the switch and the topics as soon as it runs. On a
// page with no topic list it stops after the theme switch. Otherwise it copies each link's topic
// number to the box around the anchor, so that mark() can move aria-current and the window's title
// from a box's number.
std::string_view SiteScript() {
  // Scrolling marks the last topic whose top is at most 60 pixels below the window's: with tops at
  // -500, 40 and 300 the second is marked. For 300 ms after a jump to an anchor scrolling is
  // ignored, so the jump's own scroll does not move the mark off the chosen topic. A burst of
  // scroll events shares one check, 80 ms after its first.
  return kScript;
}

// Gathered in a string and written with no conversion, as UTF-8, which is the charset it declares.
// The title names topic 0, where the page opens; the script replaces it later.
void WriteSiteHeadStart(TextWriter& page, const SitePage& site) {
  std::string head = "<!DOCTYPE html>\r\n<html";
  if (!site.lang.empty()) {
    head += " lang=\"";
    AddEscaped(head, site.lang);
    head += '"';
  }
  head += ">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n";
  AddLine(head,
          "<meta name=\"viewport\" content=\"width=device-width, "
          "initial-scale=1\">");
  head += "<meta name=\"generator\" content=\"";
  head += kProgramTitle;
  head += ' ';
  head += kVersionText;
  AddLine(head, "\">");
  head += "<title>";
  AddEscaped(head, SitePageTitle(site, 0));
  AddLine(head, "</title>");
  // These links come before the style element opened below, so the page's own rules win over both
  // sheets at equal weight.
  AppendSiteStyleLinks(head, site.root, site.customCss);
  head += ThemeRestoreScript();
  AddLine(head, "<style>");
  Write(page, head);
}

// The panel precedes the main element in the markup, so on a narrow screen, where the style sheet
// makes it static, it stands above the text.
void WriteSiteHeadEnd(TextWriter& page, const SitePage& site) {
  std::string end;
  AddLine(end, "</style>");
  AddLine(end, "</head>");
  AddLine(end, "<body>");
  AddPanel(end, site);
  AddLine(end, "<main class=\"far\">");
  Write(page, end);
}

// Of three topics the first gets a link to the second, the second gets both links, and the last
// gets one back to the second. A bad index or a page of one topic writes nothing, not even an
// empty nav. The check also covers WriteStep's unchecked indexing.
void WriteTopicSteps(TextWriter& out, const SitePage& site, int topic,
                     bool viaCp866) {
  const int count = static_cast<int>(site.topics.size());
  if (topic < 0 || topic >= count || count < 2) return;
  const SiteWords& words = WordsFor(site.lang);
  Write(out, "<nav class=\"steps\">");
  if (topic > 0) {
    WriteStep(out, site, topic - 1, "prev", words.previous, viaCp866);
  }
  // On the first topic this link is alone in the row; the style sheet's automatic left margin
  // still holds it at the right.
  if (topic + 1 < count) {
    WriteStep(out, site, topic + 1, "next", words.next, viaCp866);
  }
  Write(out, "</nav>");
  WriteLineEnd(out);
}

void WriteSiteFoot(TextWriter& out) {
  Write(out, "</main>");
  WriteLineEnd(out);
  // The script is pure ASCII, its em dash being an escape, so it needs no conversion in the text's
  // writer.
  Write(out, SiteScript());
  Write(out, "</body>");
  WriteLineEnd(out);
  Write(out, "</html>");
  WriteLineEnd(out);
}
