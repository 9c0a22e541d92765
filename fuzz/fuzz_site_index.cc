// The index page of a site, from folders, files and topics of any names.
//
// Input: fields separated by NUL bytes, in order. A field that begins with
// "D" starts a folder (the rest: its path); one that begins with "F" a file
// of the folder (the rest: its language, its file name and its title,
// separated by 01 bytes); any other a topic of the file (its name; after
// "U", a title half as long as its name). A field's bytes are UTF-8 as they
// are, or, after a first byte 02, code page 866 made UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/site_model.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/markup_check.h"
#include "fuzz/site_check.h"
#include "html/site_index.h"

namespace {

std::string Text(std::string_view field) {
  if (!field.empty() && field[0] == '\x02') {
    return TextToUtf8(field.substr(1), TextEncoding::kCp866);
  }
  return std::string(field);
}

size_t Count(std::string_view text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size())) {
    ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<IndexFolder> folders;
  size_t files = 0;
  size_t topics = 0;
  for (std::string_view field : SplitAtNul(input)) {
    const char kind = field.empty() ? '\0' : field[0];
    if (kind == 'D' || folders.empty()) {
      folders.emplace_back();
      folders.back().path = Text(kind == 'D' ? field.substr(1) : "");
      if (kind == 'D') continue;
    }
    IndexFolder& folder = folders.back();
    // The addresses as the site makes them: escaped, from the site's
    // folder.
    std::vector<std::string> folderParts = WalkedParts(folder.path);
    if (kind == 'F' || folder.files.empty()) {
      std::string_view rest = kind == 'F' ? field.substr(1) : "";
      IndexFile file;
      std::string* texts[] = {&file.language, &file.fileName, &file.title};
      for (std::string* text : texts) {
        const size_t end = rest.find('\x01');
        *text = Text(rest.substr(0, end));
        rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
      }
      std::vector<std::string> page = folderParts;
      page.push_back(PageNameOf(file.fileName));
      file.address = RelativeAddress({}, page);
      folder.files.push_back(std::move(file));
      ++files;
      if (kind == 'F') continue;
    }
    IndexFile& file = folder.files.back();
    IndexTopic topic;
    std::string name = Text(kind == 'U' ? field.substr(1) : field);
    // A topic's name stands on one line of its help file; a topic of no
    // title is listed by its name.
    std::erase_if(name, [](char c) { return c == '\r' || c == '\n'; });
    topic.title = kind == 'U' ? name.substr(0, name.size() / 2) : name;
    if (topic.title.empty()) topic.title = name;
    topic.address = file.address + "#" + AnchorText(name, TextEncoding::kUtf8);
    file.topics.push_back(std::move(topic));
    ++topics;
  }

  IndexSite site;
  site.name = folders.empty() || folders[0].files.empty()
                  ? "Help files"
                  : folders[0].files[0].title;
  site.lang = size % 2 == 0 ? "en" : "ru";
  const std::string page = SiteIndexPage(site, folders);
  const std::string wrong = IllFormedDocument(page);
  FUZZ_CHECK(wrong.empty(), wrong);
  FUZZ_CHECK(page.compare(0, 17, "<!DOCTYPE html>\r\n") == 0, page);
  FUZZ_CHECK(
      page.size() >= 9 && page.compare(page.size() - 9, 9, "</html>\r\n") == 0,
      page.substr(page.size() < 200 ? 0 : page.size() - 200));
  // Each folder a heading, each file a section, each topic in both lists.
  FUZZ_CHECK(Count(page, "<h2>") == folders.size(), page);
  FUZZ_CHECK(Count(page, "<section>") == files, page);
  FUZZ_CHECK(Count(page, "<li>") == 2 * topics, page);
  // Every topic's link, in each of the two lists: the page's links counted
  // in one pass, since a search of the page for each topic would take most
  // of the target's time.
  std::unordered_map<std::string, size_t> links;
  std::unordered_set<std::string> headed;
  static constexpr std::string_view kLink = "<a href=\"";
  for (size_t at = page.find(kLink); at != std::string::npos;
       at = page.find(kLink, at + 1)) {
    const size_t from = at + kLink.size();
    const size_t end = page.find("\">", from);
    if (end == std::string::npos) break;
    std::string address = page.substr(from, end - from);
    if (at >= 4 && page.compare(at - 4, 4, "<h3>") == 0) headed.insert(address);
    ++links[std::move(address)];
  }
  for (const IndexFolder& folder : folders) {
    for (const IndexFile& file : folder.files) {
      FUZZ_CHECK(headed.count(file.address) != 0, file.address);
      for (const IndexTopic& topic : file.topics) {
        const auto found = links.find(topic.address);
        FUZZ_CHECK(found != links.end() && found->second >= 2, topic.address);
      }
    }
  }
  return 0;
}
