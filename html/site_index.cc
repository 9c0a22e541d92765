#include "html/site_index.h"

#include <algorithm>
#include <string_view>

#include "html/escaping.h"
#include "html/search_box.h"
#include "text/letter_case.h"
#include "text/version.h"

namespace {

// The page's own words, UTF-8; each comment gives the text.
// "Файлы помощи"
constexpr std::string_view kHeading =
    "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B \xD0\xBF\xD0\xBE\xD0\xBC"
    "\xD0\xBE\xD1\x89\xD0\xB8";
// "Темы, на которые не ведёт ни одна ссылка, отмечены: "
constexpr std::string_view kLegendStart =
    "\xD0\xA2\xD0\xB5\xD0\xBC\xD1\x8B, \xD0\xBD\xD0\xB0 \xD0\xBA\xD0\xBE"
    "\xD1\x82\xD0\xBE\xD1\x80\xD1\x8B\xD0\xB5 \xD0\xBD\xD0\xB5 \xD0\xB2"
    "\xD0\xB5\xD0\xB4\xD1\x91\xD1\x82 \xD0\xBD\xD0\xB8 \xD0\xBE\xD0\xB4"
    "\xD0\xBD\xD0\xB0 \xD1\x81\xD1\x81\xD1\x8B\xD0\xBB\xD0\xBA\xD0\xB0, "
    "\xD0\xBE\xD1\x82\xD0\xBC\xD0\xB5\xD1\x87\xD0\xB5\xD0\xBD\xD1\x8B: ";
// "нет ссылок"
constexpr std::string_view kNoLinks =
    "\xD0\xBD\xD0\xB5\xD1\x82 \xD1\x81\xD1\x81\xD1\x8B\xD0\xBB\xD0\xBE"
    "\xD0\xBA";
// "Папка сайта"
constexpr std::string_view kRootFolder =
    "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xD1\x81\xD0\xB0\xD0\xB9"
    "\xD1\x82\xD0\xB0";
// "тем: "
constexpr std::string_view kTopicCount = "\xD1\x82\xD0\xB5\xD0\xBC: ";
// "Темы по порядку"
constexpr std::string_view kFileOrder =
    "\xD0\xA2\xD0\xB5\xD0\xBC\xD1\x8B \xD0\xBF\xD0\xBE \xD0\xBF\xD0\xBE"
    "\xD1\x80\xD1\x8F\xD0\xB4\xD0\xBA\xD1\x83";
// "Темы от А до Я"
constexpr std::string_view kAlphabetical =
    "\xD0\xA2\xD0\xB5\xD0\xBC\xD1\x8B \xD0\xBE\xD1\x82 \xD0\x90 \xD0\xB4"
    "\xD0\xBE \xD0\xAF";
// Small enough to read on a phone's screen and at a desktop's; the lists
// of topics take two columns where there is room.
constexpr std::string_view kHead[] = {
    "<!DOCTYPE html>",
    "<html lang=\"ru\">",
    "<head>",
    "<meta charset=\"utf-8\">",
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">",
};
constexpr std::string_view kStyle[] = {
    "<style>",
    "body{margin:0 auto;max-width:50em;padding:0 1em 2em;"
    "font:16px/1.45 system-ui,\"Segoe UI\",Roboto,Arial,sans-serif;"
    "color:#111;background:#fff}",
    "h1{font-size:1.5em}",
    "h2{font-size:1.2em;margin:1.8em 0 .4em;padding-bottom:.2em;"
    "border-bottom:1px solid #ccc;overflow-wrap:anywhere}",
    "section{margin:.8em 0 1.2em}",
    "h3{font-size:1.05em;margin:.2em 0}",
    "p.about{margin:.1em 0;color:#555;font-size:.9em;overflow-wrap:anywhere}",
    "details{margin:.3em 0}",
    "summary{cursor:pointer;padding:.2em 0}",
    "ol,ul{margin:.2em 0;padding-left:1.8em}",
    "li{margin:.15em 0;overflow-wrap:anywhere}",
    "a{color:#0645ad}",
    ".unreached a{color:#a33}",
    ".mark{font-size:.8em;color:#a33}",
    "@media (min-width:40em){details ol,details ul{columns:2}}",
    "</style>",
    "</head>",
    "<body>",
};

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

void AddMark(std::string& page) {
  Add(page, "<span class=\"mark\">");
  Add(page, kNoLinks);
  Add(page, "</span>");
}

void AddTopic(std::string& page, const IndexTopic& topic) {
  Add(page, topic.reached ? "<li>" : "<li class=\"unreached\">");
  Add(page, "<a href=\"");
  Add(page, topic.address);
  Add(page, "\">");
  AddEscaped(page, topic.name);
  Add(page, "</a>");
  if (!topic.reached) {
    Add(page, " ");
    AddMark(page);
  }
  AddLine(page, "</li>");
}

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

void AddFile(std::string& page, const IndexFile& file) {
  AddLine(page, "<section>");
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
  Add(page, kTopicCount);
  Add(page, std::to_string(file.topics.size()));
  AddLine(page, "</p>");
  if (!file.topics.empty()) {
    std::vector<size_t> inFileOrder(file.topics.size());
    for (size_t i = 0; i < inFileOrder.size(); ++i) inFileOrder[i] = i;
    AddTopics(page, kFileOrder, "ol", file.topics, inFileOrder);
    AddTopics(page, kAlphabetical, "ul", file.topics,
              AlphabeticalOrder(file.topics));
  }
  AddLine(page, "</section>");
}

}  // namespace

std::vector<size_t> AlphabeticalOrder(const std::vector<IndexTopic>& topics) {
  std::vector<std::string> keys(topics.size());
  for (size_t i = 0; i < topics.size(); ++i) {
    AppendLowerCase(topics[i].name, TextEncoding::kUtf8, &keys[i]);
  }
  std::vector<size_t> order(topics.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    if (topics[a].name != topics[b].name)
      return topics[a].name < topics[b].name;
    return a < b;
  });
  return order;
}

std::string SiteIndexPage(const std::vector<IndexFolder>& folders) {
  std::string page;
  for (std::string_view line : kHead) AddLine(page, line);
  Add(page, "<meta name=\"generator\" content=\"");
  Add(page, kProgramTitle);
  Add(page, " ");
  Add(page, kVersionText);
  AddLine(page, "\">");
  Add(page, "<title>");
  Add(page, kHeading);
  AddLine(page, "</title>");
  // The style sheet ends with the search box's rules.
  for (std::string_view line : kStyle) {
    if (line == "</style>") Add(page, SearchBoxStyle());
    AddLine(page, line);
  }
  Add(page, "<h1>");
  Add(page, kHeading);
  AddLine(page, "</h1>");
  AppendSearchBox(page, "");
  Add(page, "<p>");
  Add(page, kLegendStart);
  AddMark(page);
  AddLine(page, ".</p>");
  for (const IndexFolder& folder : folders) {
    Add(page, "<h2>");
    if (folder.path.empty()) {
      Add(page, kRootFolder);
    } else {
      AddEscaped(page, folder.path);
    }
    AddLine(page, "</h2>");
    for (const IndexFile& file : folder.files) AddFile(page, file);
  }
  AddLine(page, "</body>");
  Add(page, "</html>");
  AddLine(page, "");
  return page;
}
