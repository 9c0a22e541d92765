// The index page of a site of many help files: for each folder its help
// files by language, each with its Contents topic's title and its topics,
// in file order and A to Z, and the site's search box. Plain HTML5 in
// UTF-8, its one script the search's (search.js beside it), laid out for a
// phone's screen as much as for a desktop's.
#ifndef VELLOMAR_HTML_SITE_INDEX_H_
#define VELLOMAR_HTML_SITE_INDEX_H_

#include <string>
#include <vector>

// Texts are UTF-8 as they are shown, escaped here; addresses are escaped
// already, as the pages write them.
struct IndexTopic {
  std::string name;
  std::string address;  // the page's address from the index, and the anchor
  bool reached = true;  // false: no link and no alias leads to it
};
struct IndexFile {
  std::string language;            // the language's own name; may be empty
  std::string fileName;            // the help file's name
  std::string address;             // of its page
  std::string title;               // of its Contents topic
  std::vector<IndexTopic> topics;  // in file order
};
struct IndexFolder {
  std::string path;  // from the site's folder, "" for the folder itself
  std::vector<IndexFile> files;  // in the order they are to be shown
};

// The whole page.
std::string SiteIndexPage(const std::vector<IndexFolder>& folders);

// The topics' order from A to Z: lower case first, then the names as
// they are, so that the order never depends on anything else.
std::vector<size_t> AlphabeticalOrder(const std::vector<IndexTopic>& topics);

#endif  // VELLOMAR_HTML_SITE_INDEX_H_
