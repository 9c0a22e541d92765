// The choices a site of many help files makes, apart from any file: where
// each page goes, which help file a link out of a file reaches, which files
// of a folder are translations of each other, and the addresses from one
// page to another.
//
// Paths are code page 866 bytes, as every name of the program is; "\" and
// "/" both separate their parts. Folders are compared as their normal
// paths (NormalPath), so no call to the file system is needed to tell them.
#ifndef VELLOMAR_APP_SITE_MODEL_H_
#define VELLOMAR_APP_SITE_MODEL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "convert/convert_options.h"
#include "convert/help_facts.h"
#include "platform/platform.h"

// The name of the site's index page, in OUTDIR.
constexpr std::string_view kIndexName = "index.html";
// The name of the page of the site's languages, in OUTDIR beside it.
constexpr std::string_view kLanguagesName = "languages.html";

// The most other languages a topic's header or a page's panel links one by
// one. A file of more translations gets one link to the languages page in
// their place, so that the pages grow with the topics and not with the
// square of the languages.
constexpr size_t kMostLanguageLinks = 8;
// Whether links to that many other languages are written one by one.
inline bool LinksEachLanguage(size_t otherLanguages) {
  return otherLanguages <= kMostLanguageLinks;
}

// Whether the two are the same but for the case of Latin letters.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);
// The name in the folder: "folder/name", or the name alone for "".
std::string JoinPath(std::string_view folder, std::string_view name);
// The path with "." parts dropped and each ".." taking back the part before
// it (a ".." with nothing before it stays, in a relative path, and goes at
// a root); parts joined by "/". A path that starts with "/" or "\" keeps a
// leading "/", one with a drive ("C:") keeps it. relative goes from base,
// unless it is absolute itself.
std::string NormalPath(std::string_view base, std::string_view relative);
// The folder part of a path, "" for a bare name.
std::string_view FolderOfPath(std::string_view path);
// The last part of a path.
std::string_view NameOfPath(std::string_view path);
// "Help.htm" for "Help.hlf", "a.b.htm" for "a.b.c", "x.htm" for "x".
std::string PageNameOf(std::string_view helpFileName);
// A file name ending in ".hlf" in any letter case: a help file in a folder
// (".hlf.m4", a source, is none).
bool IsHelpFileName(std::string_view name);
// FAR's own help: "Far" and three Latin letters, ".hlf", any letter case.
bool IsFarMainHelpName(std::string_view name);

// The address of the page at toPage (its parts under the site's folder)
// from a page in the folder fromFolder (parts too): "../" up to the parts
// they share, then the rest; each part in UTF-8 with every byte but
// letters, digits and "-._~" as %XX, so the address is ASCII and needs no
// escaping in an attribute.
std::string RelativeAddress(const std::vector<std::string>& fromFolder,
                            const std::vector<std::string>& toPage);
// The same escaping of one part of a path.
std::string EscapePathPart(std::string_view part);

// Text of a help file in UTF-8: code page 866 converted, UTF-8 as it is.
std::string TextToUtf8(std::string_view text, TextEncoding encoding);
// A name of one help file as another file of the given encoding writes it;
// false when that encoding cannot hold it.
bool NameInEncoding(std::string_view name, TextEncoding from, TextEncoding to,
                    std::string* out);
// A name as an anchor's attribute on a site's page: UTF-8, with "<", ">"
// and the double quote as references and "&" kept, as the page writes its
// anchors.
std::string AnchorText(std::string_view name, TextEncoding encoding);

// The key of a language: the ".Language" line's first field, in UTF-8
// lower case; empty for a file without one.
std::string LanguageKey(const HelpFacts& facts);
// Among the help files of one folder (indices in the order found), the one
// a link from a file of that language reaches, as FAR chooses: the same
// language, else English, else the first. -1 when there is none.
int ChooseByLanguage(const std::vector<int>& candidates,
                     const std::vector<std::string>& languages,
                     std::string_view language);
// The files of a folder are translations of each other when there are two
// or more, each of a language and no language twice.
bool AreTranslations(const std::vector<int>& files,
                     const std::vector<std::string>& languages);

// A "<path\>Topic" or "<path\Module.dll>Topic" target: the folder it names
// (the path, or the module's folder) and the topic; false when the target
// has no ">".
bool SplitOtherFileTarget(std::string_view target, std::string_view* folder,
                          std::string_view* topic);

// The help files of a site, as found and after their first pass.
struct SiteFile {
  std::string name;    // as it is opened: its INPUT's path and its own
  std::string folder;  // its folder's NormalPath
  // The page's path under the site's folder, part by part; the last part is
  // the page's name.
  std::vector<std::string> page;
  FileIdentity identity;
  std::int64_t size = 0;  // in bytes, as found: the larger are read first
  // A pipe, a FIFO or a device named on the command line: it cannot be
  // opened again for the second pass, so it stays open from the first,
  // with a copy of what it gave.
  bool keptOpen = false;
  // From the first pass, when it succeeded, and the identity of the file
  // it read, which the second pass reopens by name.
  bool scanned = false;
  FileIdentity firstPassIdentity;
  HelpFacts facts;
  std::string language;  // LanguageKey
  std::string label;     // the language's own name, UTF-8
  std::string title;     // of its Contents topic, UTF-8
  // Made by BuildSite: the plugin's name (PluginName) and the page's
  // language as a BCP 47 tag, empty when unknown.
  std::string plugin;
  std::string lang;
  // Made by BuildSite: the file of FAR's main help for its ":Topic" links
  // (-1 for none), and the other files of its folder that translate it, in
  // the order found.
  int mainHelp = -1;
  std::vector<int> translations;
  // Made by BuildSite: the file's group on the languages page (an index
  // into Site::languageGroups), -1 when the panel names its languages.
  int languageGroup = -1;
};

// The help files of one folder that translate each other in more languages
// than a page links one by one: the languages page holds their links.
struct LanguageGroup {
  std::vector<int> files;  // in the order found
  // Each topic's name once, as UTF-8: those of the first file in its
  // order, then those only the others have, file by file.
  std::vector<std::string> topics;
  std::unordered_map<std::string, int> byName;  // its number in topics
};

struct Site {
  std::vector<SiteFile> files;
  // "--main-help" naming a help file among the inputs; -1 otherwise.
  int mainHelpFile = -1;
  // Made by BuildSite from the files that were scanned, in the order
  // found: by their folder's NormalPath as it is and in lower case.
  std::unordered_map<std::string, std::vector<int>> byFolder;
  std::unordered_map<std::string, std::vector<int>> byLowerCaseFolder;
  std::vector<std::string> languages;  // each file's LanguageKey
  // Made by BuildSite, in the order of their pages' folders; none when
  // every page names its languages.
  std::vector<LanguageGroup> languageGroups;
  // Made by BuildSite: the language of most files (its tag, the words of
  // the index), and the site's name: the plugin's, for a site of one
  // folder, else the index's heading.
  std::string lang;
  std::string name;
  // The author's custom.css in the first INPUT folder that has one, which
  // OUTDIR gets a copy of, linked after site.css; empty for none.
  std::string customCssSource;
  bool customCss = false;
};

// The title of the file's Contents topic as plain UTF-8, or the topic's
// name when it has no title; empty for a file of no topic.
std::string ContentsTitle(const HelpFacts& facts);

// The name a plugin's pages go by: its ".PluginContents", else its
// Contents topic's title, else the help file's name without folders; UTF-8.
std::string PluginName(const SiteFile& file);

// The topic's anchor on the file's page, as the page's attribute holds it.
std::string TopicAnchor(const SiteFile& file, int topic);
// The topic's title as plain UTF-8, or its name for a topic of no title.
std::string TopicTitle(const SiteFile& file, int topic);

// What the file's page shows around its text (after BuildSite).
SitePage SitePageOf(const Site& site, int file);

// After the first pass: the folders, the main help and the translations.
void BuildSite(Site& site);

// The anchors of a group and of one of its topics on the languages page.
std::string LanguageGroupAnchor(int group);
std::string LanguageTopicAnchor(int group, int topic);

// The page's folder: its parts but the last.
std::vector<std::string> PageFolder(const SiteFile& file);

// What a link out of a help file reaches in the site.
enum class CrossOutcome {
  kResolved,    // a topic of another help file
  kNoTopic,     // the file, not the topic: it goes to the file's Contents
  kNoFile,      // no help file in the folder it names
  kNoMainHelp,  // ":Topic" with no main help among the inputs
};
struct CrossLink {
  CrossOutcome outcome = CrossOutcome::kNoFile;
  int file = -1;   // the help file reached
  int topic = -1;  // its topic, -1 for a file of no topic
  // For kResolved and kNoTopic: the address, escaped for an attribute,
  // UTF-8, anchor included.
  std::string address;
  // For kNoFile: the folder looked in, as its NormalPath.
  std::string folder;
};
// The target as the help file `from` writes it: ":Topic" or "<...>Topic".
CrossLink ResolveCrossLink(const Site& site, int from, std::string_view target);

// The other languages' pages that hold the topic of that name exactly, as
// the help file `from` writes it; more than kMostLanguageLinks of them are
// one link to the topic's entry on the languages page.
void TranslationLinks(const Site& site, int from, std::string_view topic,
                      std::vector<LanguageLink>* links);
// Whether the file has a topic of exactly that name, as a file of the
// given encoding writes it.
bool HasTopicNamed(const SiteFile& file, std::string_view name,
                   TextEncoding encoding);

#endif  // VELLOMAR_APP_SITE_MODEL_H_
