// The index page of a site of many help files: for each folder its help
// files by language, each with its plugin's name and its topics' titles,
// in file order and A to Z, and the site's search box and theme switch.
// Plain HTML5 in UTF-8, in the site's language, its style the site's
// (site.css beside it), its scripts the search's (search.js) and the few
// lines of the theme's; laid out for a phone's screen as much as for a
// desktop's. The author's findings are never here: they are the check's.
#ifndef VELLOMAR_HTML_SITE_INDEX_H_
#define VELLOMAR_HTML_SITE_INDEX_H_

#include <string>
#include <vector>

// Texts are UTF-8 as they are shown, escaped here; addresses are escaped
// already, as the pages write them.
struct IndexTopic {
  std::string title;    // its title, or its name for a topic of no title
  std::string address;  // the page's address from the index, and the anchor
};
struct IndexFile {
  std::string language;            // the language's own name; may be empty
  std::string lang;                // its BCP 47 tag; empty when unknown
  std::string fileName;            // the help file's name
  std::string address;             // of its page
  std::string title;               // the plugin's name
  std::vector<IndexTopic> topics;  // in file order
};
struct IndexFolder {
  std::string path;  // from the site's folder, "" for the folder itself
  std::vector<IndexFile> files;  // in the order they are to be shown
};
struct IndexSite {
  std::string name;  // the heading
  std::string lang;  // of most of its files: the index's words
  bool customCss = false;
};

// The whole page.
std::string SiteIndexPage(const IndexSite& site,
                          const std::vector<IndexFolder>& folders);

// The languages page beside the index, in its frame and words: for each
// folder whose help files translate each other in more languages than a
// page links one by one, its languages' pages and then each topic's
// title with one link per language that has it.
struct LanguagesLink {
  std::string label;    // the language's own name
  std::string lang;     // its BCP 47 tag; empty when unknown
  std::string address;  // from OUTDIR, anchor included
};
struct LanguagesTopic {
  std::string anchor;  // its id, which the pages' links name
  std::string title;
  std::vector<LanguagesLink> links;
};
struct LanguagesGroup {
  std::string anchor;  // its id, which the panels' links name
  std::string folder;  // from the site's folder, "" for the folder itself
  std::string plugin;
  std::vector<LanguagesLink> files;  // each language's page
  std::vector<LanguagesTopic> topics;
};
std::string SiteLanguagesPage(const IndexSite& site,
                              const std::vector<LanguagesGroup>& groups);

// The topics' order from A to Z: lower case first, then the titles as
// they are, so that the order never depends on anything else.
std::vector<size_t> AlphabeticalOrder(const std::vector<IndexTopic>& topics);

#endif  // VELLOMAR_HTML_SITE_INDEX_H_
