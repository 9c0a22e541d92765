/*
 * Builds two whole pages for the site's root as UTF-8 strings: the index of folders, files and
 * topics, and the page that lists translations. Both begin with AddPageStart, add their own
 * sections and end with AddPageEnd, which closes the body left open. Folders, files and groups
 * come out in the order given; the alphabetical topic list is the one thing sorted here. Names and
 * titles are escaped, while addresses and anchors go in as they come, so the caller must pass them
 * ready for an attribute.
 */
#include "html/site_index.h"

#include <algorithm>
#include <string_view>

#include "html/escaping.h"
#include "html/search_box.h"
#include "html/site_frame.h"
#include "text/letter_case.h"
#include "text/version.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void Add(std::string& page, std::string_view text) {
  page.append(text);
}

void AddLine(std::string& page, std::string_view text) {
  page.append(text);
  page.append(kLineEnd);
}

// Text as an element's content or an attribute's value.
void AddEscaped(std::string& page, std::string_view text) {
  AppendEscaped(page, text, kOutsideEscapes);
}

// Starts with a blank, so it can follow a tag's name or its last attribute directly. An empty
// language adds nothing, and the element then inherits the language around it.
void AddLang(std::string& page, std::string_view lang) {
  if (lang.empty()) return;
  Add(page, " lang=\"");
  AddEscaped(page, lang);
  Add(page, "\"");
}

void AddTopic(std::string& page, const IndexTopic& topic) {
  Add(page, "<li><a href=\"");
  Add(page, topic.address);
  Add(page, "\">");
  AddEscaped(page, topic.title);
  AddLine(page, "</a></li>");
}

// list is the element's bare name, "ol" or "ul", used for both its opening and its end. order
// holds indexes into topics and is not checked, so each must be below topics.size().
void AddTopics(std::string& page, std::string_view summary,
               std::string_view list, const std::vector<IndexTopic>& topics,
               const std::vector<size_t>& order) {
  Add(page, "<details><summary>");
  Add(page, summary);
  AddLine(page, "</summary>");
  Add(page, "<");
  Add(page, list);
  AddLine(page, ">");
  for (size_t i : order) AddTopic(page, topics[i]);
  Add(page, "</");
  Add(page, list);
  AddLine(page, ">");
  AddLine(page, "</details>");
}

// The line under the heading reads like "English · x.hlf · topics: 12", or "x.hlf · topics: 12"
// when the language is not given. A file without topics keeps this line, with 0, but gets no
// lists.
void AddFile(std::string& page, const IndexFile& file, const SiteWords& words) {
  Add(page, "<section");
  AddLang(page, file.lang);
  AddLine(page, ">");
  Add(page, "<h3><a href=\"");
  Add(page, file.address);
  Add(page, "\">");
  AddEscaped(page, file.title.empty() ? file.fileName : file.title);
  AddLine(page, "</a></h3>");
  Add(page, "<p class=\"about\">");
  if (!file.language.empty()) {
    AddEscaped(page, file.language);
    Add(page, " \xC2\xB7 ");  // a middle dot
  }
  AddEscaped(page, file.fileName);
  Add(page, " \xC2\xB7 ");
  Add(page, words.topicCount);
  Add(page, std::to_string(file.topics.size()));
  AddLine(page, "</p>");
  if (!file.topics.empty()) {
    // The plain order 0, 1, 2 and so on lets AddTopics serve both lists.
    std::vector<size_t> inFileOrder(file.topics.size());
    for (size_t i = 0; i < inFileOrder.size(); ++i) inFileOrder[i] = i;
    AddTopics(page, words.fileOrder, "ol", file.topics, inFileOrder);
    AddTopics(page, words.alphabetical, "ul", file.topics,
              AlphabeticalOrder(file.topics));
  }
  AddLine(page, "</section>");
}

}  // namespace

// Returns indexes into topics and leaves the topics where they are. Titles are compared by the
// UTF-8 bytes of their lower case, not by a language's own alphabet, so Latin titles come before
// Cyrillic ones. Titles "b", "A", "a" give 1, 2, 0: the keys of the last two are equal, and "A" is
// the smaller byte.
std::vector<size_t> AlphabeticalOrder(const std::vector<IndexTopic>& topics) {
  std::vector<std::string> keys(topics.size());
  for (size_t i = 0; i < topics.size(); ++i) {
    AppendLowerCase(topics[i].title, TextEncoding::kUtf8, &keys[i]);
  }
  std::vector<size_t> order(topics.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // std::sort does not keep equal items in order, so the index decides last: topics of one title
  // stay in file order, and the same input gives the same page.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    if (topics[a].title != topics[b].title)
      return topics[a].title < topics[b].title;
    return a < b;
  });
  return order;
}

namespace {

// From "<!DOCTYPE html>" to the search box and the theme switch under the
// page's heading.
void AddPageStart(std::string& page, const IndexSite& site,
                  std::string_view title, std::string_view heading) {
  const SiteWords& words = WordsFor(site.lang);
  AddLine(page, "<!DOCTYPE html>");
  Add(page, "<html");
  AddLang(page, site.lang);
  AddLine(page, ">");
  AddLine(page, "<head>");
  AddLine(page, "<meta charset=\"utf-8\">");
  AddLine(page,
          "<meta name=\"viewport\" content=\"width=device-width, "
          "initial-scale=1\">");
  Add(page, "<meta name=\"generator\" content=\"");
  Add(page, kProgramTitle);
  Add(page, " ");
  Add(page, kVersionText);
  AddLine(page, "\">");
  Add(page, "<title>");
  AddEscaped(page, title);
  AddLine(page, "</title>");
  // The root is empty because these pages lie beside site.css.
  AppendSiteStyleLinks(page, "", site.customCss);
  Add(page, ThemeRestoreScript());
  AddLine(page, "</head>");
  AddLine(page, "<body class=\"index\">");
  Add(page, "<h1>");
  AddEscaped(page, heading);
  AddLine(page, "</h1>");
  AppendSearchBox(page, "", words.search);
  AppendThemeSwitch(page, words);
}

// The script must follow the theme switch, which it looks up at once and reveals.
void AddPageEnd(std::string& page) {
  Add(page, SiteScript());
  AddLine(page, "</body>");
  Add(page, "</html>");
  AddLine(page, "");
}

void AddLanguageLink(std::string& page, const LanguagesLink& link) {
  Add(page, "<a href=\"");
  Add(page, link.address);
  Add(page, "\"");
  AddLang(page, link.lang);
  Add(page, ">");
  AddEscaped(page, link.label);
  Add(page, "</a>");
}

// The dot goes between links, never before the first or after the last; an empty list adds
// nothing. No line end is added, so the caller closes the line.
void AddLanguageLinks(std::string& page,
                      const std::vector<LanguagesLink>& links) {
  for (size_t i = 0; i < links.size(); ++i) {
    if (i > 0) Add(page, " \xC2\xB7 ");  // a middle dot
    AddLanguageLink(page, links[i]);
  }
}

}  // namespace

std::string SiteIndexPage(const IndexSite& site,
                          const std::vector<IndexFolder>& folders) {
  const SiteWords& words = WordsFor(site.lang);
  std::string page;
  AddPageStart(page, site, site.name, site.name);
  for (const IndexFolder& folder : folders) {
    Add(page, "<h2>");
    if (folder.path.empty()) {
      // An empty path stands for the site's top folder. The word is a constant and goes in as it
      // is; a real path is escaped.
      Add(page, words.rootFolder);
    } else {
      AddEscaped(page, folder.path);
    }
    AddLine(page, "</h2>");
    for (const IndexFile& file : folder.files) AddFile(page, file, words);
  }
  AddPageEnd(page);
  return page;
}

std::string SiteLanguagesPage(const IndexSite& site,
                              const std::vector<LanguagesGroup>& groups) {
  const SiteWords& words = WordsFor(site.lang);
  std::string page;
  std::string title = site.name;
  title += " \xE2\x80\x94 ";  // an em dash
  title += words.allLanguages;
  AddPageStart(page, site, title, words.allLanguages);
  Add(page, "<p class=\"about\"><a href=\"index.html\">");
  AddEscaped(page, site.name);
  AddLine(page, "</a></p>");
  for (const LanguagesGroup& group : groups) {
    Add(page, "<section id=\"");
    // The id is the target of links that end in '#' and this anchor, so it must be unique on the
    // page, among the topics' ids below too.
    Add(page, group.anchor);
    AddLine(page, "\">");
    Add(page, "<h2>");
    if (group.folder.empty()) {
      Add(page, words.rootFolder);
    } else {
      AddEscaped(page, group.folder);
    }
    Add(page, " \xC2\xB7 ");
    AddEscaped(page, group.plugin);
    AddLine(page, "</h2>");
    Add(page, "<p>");
    AddLanguageLinks(page, group.files);
    AddLine(page, "</p>");
    AddLine(page, "<ol>");
    for (const LanguagesTopic& topic : group.topics) {
      Add(page, "<li id=\"");
      Add(page, topic.anchor);
      Add(page, "\">");
      AddEscaped(page, topic.title);
      Add(page, ": ");
      AddLanguageLinks(page, topic.links);
      AddLine(page, "</li>");
    }
    AddLine(page, "</ol>");
    AddLine(page, "</section>");
  }
  AddPageEnd(page);
  return page;
}
