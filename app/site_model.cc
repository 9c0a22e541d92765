/*
 * Works out how the help files of a site relate and where their links lead. BuildSite takes the
 * scanned files and fills in their languages, names, main help and translations, the folder
 * lookups and the language groups. ResolveCrossLink, TranslationLinks and SitePageOf then only
 * read the Site, so their answers rest on what BuildSite left there. Paths are handled as CP866
 * and become UTF-8 when an address is made; a file's topic names keep that file's encoding and are
 * converted before they are looked up in another. Files refer to each other by their index in
 * site.files.
 */
#include "app/site_model.h"

#include <cstring>
#include <map>
#include <utility>

#include "convert/color_codes.h"
#include "convert/line_kinds.h"
#include "html/anchor_name.h"
#include "html/escaping.h"
#include "html/plain_text.h"
#include "html/site_frame.h"
#include "text/console_text.h"
#include "text/cp866.h"
#include "text/letter_case.h"

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char SmallAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The root of a path, "/" or a drive's "C:/", into *root; returns the rest.
std::string_view TakeRoot(std::string_view path, std::string* root) {
  root->clear();
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    // "C:x" is read as "C:/x": the drive counts as rooted with or without a separator after it.
    root->assign(path.substr(0, 2));
    *root += '/';
    return path.substr(2);
  }
  if (!path.empty() && IsSeparator(path[0])) *root = "/";
  return path;
}

// Splits the path at either separator and appends its parts, dropping empty ones and ".". The
// parts are views into path, whose characters must outlive them.
void AddParts(std::string_view path, bool rooted,
              std::vector<std::string_view>* parts) {
  size_t at = 0;
  while (at <= path.size()) {
    size_t end = at;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = path.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." takes away the part before it, also one from an earlier call, which is how
      // NormalPath climbs out of the base. With nothing to take away it is dropped under a root,
      // so "/../a" gives "a", and kept otherwise, so "../../a" keeps both.
      if (!parts->empty() && parts->back() != "..") {
        parts->pop_back();
      } else if (!rooted) {
        parts->push_back(part);
      }
      continue;
    }
    parts->push_back(part);
  }
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string LowerCase(std::string_view text, TextEncoding encoding) {
  std::string small;
  AppendLowerCase(text, encoding, &small);
  return small;
}

constexpr char kHex[] = "0123456789ABCDEF";

// The topic's anchor, and a far2l anchor's when given, as a link's anchor.
std::string AnchorOf(const SiteFile& file, int topic, std::string_view anchor) {
  std::string text = "#" + TopicAnchor(file, topic);
  if (!anchor.empty()) {
    std::string storage;
    text += "??";
    text += AnchorText(InnerAnchorName(anchor, &storage), file.facts.encoding);
  }
  return text;
}

}  // namespace

// topic must be an index into the file's topics; a -1 for no topic has to be caught by the caller,
// as LinkTo does.
std::string TopicAnchor(const SiteFile& file, int topic) {
  std::string storage;
  return AnchorText(
      TopicAnchorName(file.facts.topics.topics[static_cast<size_t>(topic)],
                      topic, &storage),
      file.facts.encoding);
}

std::string TopicTitle(const SiteFile& file, int topic) {
  std::string title = PlainTitle(file.facts, topic);
  if (!title.empty()) return title;
  return TextToUtf8(file.facts.topics.topics[static_cast<size_t>(topic)],
                    file.facts.encoding);
}

// Tries the header's contents line, then the title of the Contents topic, and last the file name,
// which is CP866 whatever the encoding of the help text.
std::string PluginName(const SiteFile& file) {
  const HelpFacts& facts = file.facts;
  std::string name =
      TextToUtf8(TrimBlanks(facts.header.pluginContents), facts.encoding);
  if (name.empty()) name = PlainTitle(facts, facts.topics.contents);
  if (name.empty())
    name = TextToUtf8(NameOfPath(file.name), TextEncoding::kCp866);
  return name;
}

SitePage SitePageOf(const Site& site, int index) {
  const SiteFile& file = site.files[static_cast<size_t>(index)];
  SitePage page;
  // The empty page name leaves just the way up: from folders "a", "b" the root is "../../", and
  // from OUTDIR it is empty.
  page.root = RelativeAddress(PageFolder(file), {""});
  page.siteName = site.name;
  page.plugin = file.plugin;
  page.lang = file.lang;
  page.customCss = site.customCss;
  const TopicNames& names = file.facts.topics;
  page.topics.reserve(names.topics.size());
  for (size_t i = 0; i < names.topics.size(); ++i) {
    const int topic = static_cast<int>(i);
    page.topics.push_back({TopicAnchor(file, topic), TopicTitle(file, topic)});
  }
  page.contents = names.contents;
  if (file.languageGroup >= 0) {
    LanguageLink link;
    link.label = std::string(WordsFor(file.lang).allLanguages);
    link.address =
        RelativeAddress(PageFolder(file), {std::string(kLanguagesName)});
    link.anchor = LanguageGroupAnchor(file.languageGroup);
    page.languages.push_back(std::move(link));
    return page;
  }
  for (int other : file.translations) {
    const SiteFile& translation = site.files[static_cast<size_t>(other)];
    LanguageLink link;
    link.label =
        translation.label.empty()
            ? TextToUtf8(translation.facts.language, translation.facts.encoding)
            : translation.label;
    link.address = RelativeAddress(PageFolder(file), translation.page);
    page.languages.push_back(std::move(link));
  }
  return page;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (SmallAscii(a[i]) != SmallAscii(b[i])) return false;
  }
  return true;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/' && path.back() != '\\') path += '/';
  path.append(name);
  return path;
}

// Joins relative to base and resolves "." and "..", with '/' between the parts: "C:/Plugins/A" and
// "..\B" give "C:/Plugins/B". A relative path with a root of its own sets the base aside.
// ResolveCrossLink looks the result up in byFolder as a plain string, so a change of form here
// would lose links.
std::string NormalPath(std::string_view base, std::string_view relative) {
  std::string root;
  std::vector<std::string_view> parts;
  std::string relativeRoot;
  const std::string_view rest = TakeRoot(relative, &relativeRoot);
  if (!relativeRoot.empty()) {
    root = relativeRoot;
    AddParts(rest, true, &parts);
  } else {
    const std::string_view baseRest = TakeRoot(base, &root);
    AddParts(baseRest, !root.empty(), &parts);
    AddParts(rest, !root.empty(), &parts);
  }
  std::string path = root;
  // A first part that only looks like a drive ("c:", a folder of that
  // name) keeps a "./" before it, or the path would read as a drive's when
  // normalised again.
  if (root.empty() && !parts.empty() && parts[0].size() >= 2 &&
      IsAsciiLetter(parts[0][0]) && parts[0][1] == ':') {
    path = "./";
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) path += '/';
    path.append(parts[i]);
  }
  return path;
}

std::string_view FolderOfPath(std::string_view path) {
  size_t at = path.size();
  while (at > 0 && !IsSeparator(path[at - 1])) --at;
  if (at == 0) return {};
  // "/x" keeps its root.
  return at == 1 ? path.substr(0, 1) : path.substr(0, at - 1);
}

std::string_view NameOfPath(std::string_view path) {
  size_t at = path.size();
  while (at > 0 && !IsSeparator(path[at - 1])) --at;
  return path.substr(at);
}

// Only the last extension goes: "a.b.hlf" becomes "a.b.htm", and a name without a dot just gains
// ".htm".
std::string PageNameOf(std::string_view helpFileName) {
  const size_t dot = helpFileName.rfind('.');
  std::string page(dot == std::string_view::npos ? helpFileName
                                                 : helpFileName.substr(0, dot));
  return page + ".htm";
}

bool IsHelpFileName(std::string_view name) {
  return name.size() >= 4 &&
         SameIgnoringAsciiCase(name.substr(name.size() - 4), ".hlf");
}

bool IsFarMainHelpName(std::string_view name) {
  return name.size() == 10 && SameIgnoringAsciiCase(name.substr(0, 3), "far") &&
         IsAsciiLetter(name[3]) && IsAsciiLetter(name[4]) &&
         IsAsciiLetter(name[5]) &&
         SameIgnoringAsciiCase(name.substr(6), ".hlf");
}

// Escapes the UTF-8 bytes of a CP866 name: the byte 0x80, a Cyrillic capital A, becomes "%D0%90".
// A '/' inside the part would be escaped too, so a path has to be passed part by part.
std::string EscapePathPart(std::string_view part) {
  const std::string utf8 = TextToUtf8(part, TextEncoding::kCp866);
  std::string escaped;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (IsUnreserved(b)) {
      escaped += c;
    } else {
      escaped += '%';
      escaped += kHex[b >> 4];
      escaped += kHex[b & 0xF];
    }
  }
  return escaped;
}

// Leaves out the folders both share, then climbs one "../" for each remaining folder: from "a",
// "b" to "a", "c", "p.htm" gives "../c/p.htm".
std::string RelativeAddress(const std::vector<std::string>& fromFolder,
                            const std::vector<std::string>& toPage) {
  size_t shared = 0;
  // The page's last part is its name, so it is never counted as a shared folder.
  while (shared < fromFolder.size() && shared + 1 < toPage.size() &&
         fromFolder[shared] == toPage[shared]) {
    ++shared;
  }
  std::string address;
  for (size_t i = shared; i < fromFolder.size(); ++i) address += "../";
  for (size_t i = shared; i < toPage.size(); ++i) {
    if (i > shared) address += '/';
    address += EscapePathPart(toPage[i]);
  }
  return address;
}

std::string TextToUtf8(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) return std::string(text);
  // A CP866 character takes at most three bytes in UTF-8, so the buffer cannot run out; the length
  // returned then cuts it.
  std::string utf8(3 * text.size() + 1, '\0');
  utf8.resize(static_cast<size_t>(
      Cp866ToUtf8(text.data(), static_cast<int>(text.size()), utf8.data())));
  return utf8;
}

// Fails only for a UTF-8 name with no exact CP866 form. ResolveCrossLink and TopicNamedIn take
// that as a name the other side cannot have, not as an error.
bool NameInEncoding(std::string_view name, TextEncoding from, TextEncoding to,
                    std::string* out) {
  if (from == to) {
    out->assign(name);
    return true;
  }
  if (to == TextEncoding::kUtf8) {
    *out = TextToUtf8(name, from);
    return true;
  }
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    out->assign(name);
    return true;
  }
  return ConvertsExactlyToCp866(name, out);
}

std::string AnchorText(std::string_view name, TextEncoding encoding) {
  // As a site's page writes its anchors: its sink makes each control byte
  // but TAB, LF and CR the UTF-8 of its glyph.
  std::string escaped;
  // Escaping comes first, so that the glyph bytes added below are not escaped in turn.
  AppendEscaped(escaped, TextToUtf8(name, encoding), kHelpRawEscapes);
  std::string text;
  for (char c : escaped) {
    const unsigned glyph = ControlGlyphOf866(static_cast<unsigned char>(c));
    if (glyph == 0) {
      text += c;
      continue;
    }
    // Every glyph is beyond ASCII and below U+0800 or U+10000.
    if (glyph < 0x800) {
      // U+00A7 becomes C2 A7 here, and U+263A below becomes E2 98 BA; the last byte is written the
      // same way for both.
      text += static_cast<char>(0xC0 | (glyph >> 6));
    } else {
      text += static_cast<char>(0xE0 | (glyph >> 12));
      text += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    }
    text += static_cast<char>(0x80 | (glyph & 0x3F));
  }
  return text;
}

// The key that languages are compared by: in UTF-8 and lower case, two files agree whatever their
// encoding and capitals.
std::string LanguageKey(const HelpFacts& facts) {
  return LowerCase(TextToUtf8(facts.language, facts.encoding),
                   TextEncoding::kUtf8);
}

// Prefers a file of the given language, then English, then the first candidate, so only an empty
// list gives -1. The languages are keys from LanguageKey, hence the small "english"; an empty one
// skips the first round.
int ChooseByLanguage(const std::vector<int>& candidates,
                     const std::vector<std::string>& languages,
                     std::string_view language) {
  if (candidates.empty()) return -1;
  if (!language.empty()) {
    for (int file : candidates) {
      if (languages[static_cast<size_t>(file)] == language) return file;
    }
  }
  for (int file : candidates) {
    if (languages[static_cast<size_t>(file)] == "english") return file;
  }
  return candidates.front();
}

// One file without a language, or two with the same, and the folder is not taken as translations
// at all, since a language would no longer name one file.
bool AreTranslations(const std::vector<int>& files,
                     const std::vector<std::string>& languages) {
  if (files.size() < 2) return false;
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& language = languages[static_cast<size_t>(files[i])];
    if (language.empty()) return false;
    for (size_t k = 0; k < i; ++k) {
      if (languages[static_cast<size_t>(files[k])] == language) return false;
    }
  }
  return true;
}

// Splits a target into folder and topic: "<../B/>Top" gives "../B/" and "Top", while
// "<../B/b.dll>Top" gives "../B". An empty folder is let through and leads back to the source's
// own folder in ResolveCrossLink. Both results are views into target, set only when true is
// returned.
bool SplitOtherFileTarget(std::string_view target, std::string_view* folder,
                          std::string_view* topic) {
  if (target.empty() || target[0] != '<') return false;
  const size_t close = target.find('>');
  if (close == std::string_view::npos) return false;
  const std::string_view path = target.substr(1, close - 1);
  *topic = target.substr(close + 1);
  // A path that does not end in a separator names a module: its folder.
  *folder =
      path.empty() || IsSeparator(path.back()) ? path : FolderOfPath(path);
  return true;
}

std::string ContentsTitle(const HelpFacts& facts) {
  const TopicNames& names = facts.topics;
  if (names.contents < 0) return {};
  std::string plain = PlainTitle(facts, names.contents);
  if (!plain.empty()) return plain;
  return TextToUtf8(names.topics[static_cast<size_t>(names.contents)],
                    facts.encoding);
}

std::string LanguageGroupAnchor(int group) {
  return "g" + std::to_string(group + 1);
}

// Counted from 1: the third topic of the first group is "g1-t3".
std::string LanguageTopicAnchor(int group, int topic) {
  return LanguageGroupAnchor(group) + "-t" + std::to_string(topic + 1);
}

// The last element of page is the page's name and the rest its folders, so a page in OUTDIR itself
// gives an empty list.
std::vector<std::string> PageFolder(const SiteFile& file) {
  return std::vector<std::string>(
      file.page.begin(), file.page.end() - (file.page.empty() ? 0 : 1));
}

namespace {

// The language of most files (the first found of those as many), and the
// site's name.
void NameSite(Site& site) {
  // A list in the order of finding, not a map, so that the strict comparison below gives a tie to
  // the language met first.
  std::vector<std::pair<std::string, int>> counts;
  std::string folder;
  bool oneFolder = true;
  int first = -1;
  for (const SiteFile& file : site.files) {
    if (!file.scanned) continue;
    if (first < 0) {
      first = static_cast<int>(&file - site.files.data());
      folder = file.folder;
    }
    oneFolder = oneFolder && file.folder == folder;
    auto found = counts.begin();
    while (found != counts.end() && found->first != file.lang) ++found;
    if (found == counts.end()) {
      counts.emplace_back(file.lang, 1);
    } else {
      ++found->second;
    }
  }
  site.lang.clear();
  int most = 0;
  for (const auto& [lang, count] : counts) {
    if (count > most) {
      most = count;
      site.lang = lang;
    }
  }
  site.name = std::string(WordsFor(site.lang).helpFiles);
  if (first < 0 || !oneFolder) return;
  // One plugin: its name, as the file of the site's language gives it.
  site.name = site.files[static_cast<size_t>(first)].plugin;
  for (const SiteFile& file : site.files) {
    if (file.scanned && file.lang == site.lang) {
      site.name = file.plugin;
      break;
    }
  }
}

}  // namespace

// Clears its lookups, translations and groups before filling them, so a second run does not add to
// the first. The first loop must cover all files before the second starts, because a main help is
// chosen by comparing their languages, and NameSite needs each scanned file's plugin and lang.
void BuildSite(Site& site) {
  site.languages.assign(site.files.size(), std::string());
  site.byFolder.clear();
  site.byLowerCaseFolder.clear();
  std::vector<int> farHelp;
  for (size_t i = 0; i < site.files.size(); ++i) {
    SiteFile& file = site.files[i];
    if (!file.scanned) continue;
    site.languages[i] = LanguageKey(file.facts);
    file.label = TextToUtf8(file.facts.languageName, file.facts.encoding);
    const int index = static_cast<int>(i);
    site.byFolder[file.folder].push_back(index);
    site.byLowerCaseFolder[LowerCase(file.folder, TextEncoding::kCp866)]
        .push_back(index);
    if (IsFarMainHelpName(NameOfPath(file.name))) farHelp.push_back(index);
    file.plugin = PluginName(file);
    file.lang = std::string(LanguageTag(site.languages[i]));
  }
  NameSite(site);
  const bool givenScanned =
      site.mainHelpFile >= 0 &&
      site.files[static_cast<size_t>(site.mainHelpFile)].scanned;
  for (size_t i = 0; i < site.files.size(); ++i) {
    SiteFile& file = site.files[i];
    file.translations.clear();
    file.mainHelp = -1;
    file.languageGroup = -1;
    if (!file.scanned) continue;
    if (site.mainHelpFile >= 0) {
      // When a main help was given but not scanned, the files get none, rather than one found
      // among the inputs.
      file.mainHelp = givenScanned ? site.mainHelpFile : -1;
    } else {
      file.mainHelp =
          ChooseByLanguage(farHelp, site.languages, site.languages[i]);
    }
  }
  // The groups too large for a page, by their pages' folder and then their
  // own, so that their anchors never depend on the order of a hash.
  std::map<std::pair<std::string, std::string>, const std::vector<int>*> large;
  for (const auto& [folder, files] : site.byFolder) {
    if (!AreTranslations(files, site.languages)) continue;
    for (int file : files) {
      for (int other : files) {
        if (other != file) {
          site.files[static_cast<size_t>(file)].translations.push_back(other);
        }
      }
    }
    if (LinksEachLanguage(files.size() - 1)) continue;
    std::string pageFolder;
    for (const std::string& part :
         PageFolder(site.files[static_cast<size_t>(files.front())])) {
      pageFolder = JoinPath(pageFolder, part);
    }
    // The pointer stays good because byFolder is not changed from here on.
    large.emplace(std::make_pair(pageFolder, folder), &files);
  }
  site.languageGroups.clear();
  for (const auto& [key, files] : large) {
    const int number = static_cast<int>(site.languageGroups.size());
    // This reference holds only for this round, as the next emplace_back may move the groups.
    LanguageGroup& group = site.languageGroups.emplace_back();
    group.files = *files;
    for (int index : group.files) {
      SiteFile& file = site.files[static_cast<size_t>(index)];
      file.languageGroup = number;
      for (const std::string& name : file.facts.topics.topics) {
        std::string utf8 = TextToUtf8(name, file.facts.encoding);
        const int topic = static_cast<int>(group.topics.size());
        // Numbers the topics over all files by first sight: with A, B in one file and B, C in the
        // next, they become 0, 1 and 2. A name already known is not added, so its number stays.
        if (group.byName.emplace(utf8, topic).second) {
          group.topics.push_back(std::move(utf8));
        }
      }
    }
  }
}

// A target starting with ':' goes to the source's main help; any other is split into folder and
// topic. Once a file is reached, address is set whatever the outcome, so a link to a missing topic
// still has a page to lead to.
CrossLink ResolveCrossLink(const Site& site, int from,
                           std::string_view target) {
  CrossLink link;
  const SiteFile& source = site.files[static_cast<size_t>(from)];
  const TextEncoding encoding = source.facts.encoding;
  std::string_view topic;
  if (!target.empty() && target[0] == ':') {
    topic = target.substr(1);
    link.file = source.mainHelp;
    if (link.file < 0) {
      link.outcome = CrossOutcome::kNoMainHelp;
      return link;
    }
  } else {
    std::string_view folder;
    if (!SplitOtherFileTarget(target, &folder, &topic)) {
      link.outcome = CrossOutcome::kNoFile;
      return link;
    }
    std::string path;
    // Folders are keyed in CP866, so a name that has no such form can match none.
    if (!NameInEncoding(folder, encoding, TextEncoding::kCp866, &path)) {
      link.outcome = CrossOutcome::kNoFile;
      link.folder = TextToUtf8(folder, encoding);
      return link;
    }
    link.folder = NormalPath(source.folder, path);
    auto found = site.byFolder.find(link.folder);
    if (found == site.byFolder.end()) {
      // Tried only after the exact spelling fails, so that two folders differing in case alone
      // stay apart when the link spells one exactly.
      found = site.byLowerCaseFolder.find(
          LowerCase(link.folder, TextEncoding::kCp866));
      if (found == site.byLowerCaseFolder.end()) {
        link.outcome = CrossOutcome::kNoFile;
        return link;
      }
    }
    // Both lookups hold only lists with at least one file, so the choice is never -1.
    link.file = ChooseByLanguage(found->second, site.languages,
                                 site.languages[static_cast<size_t>(from)]);
  }
  const SiteFile& reached = site.files[static_cast<size_t>(link.file)];
  link.address = RelativeAddress(PageFolder(source), reached.page);
  const TopicNames& names = reached.facts.topics;
  if (names.topics.empty()) {
    link.outcome = CrossOutcome::kNoTopic;
    return link;
  }
  // No topic named: the file as FAR opens it, at its Contents.
  if (topic.empty()) {
    link.outcome = CrossOutcome::kResolved;
    link.topic = names.contents;
    link.address += AnchorOf(reached, link.topic, {});
    return link;
  }
  std::string name;
  std::string small;
  ResolvedLink resolved;
  if (NameInEncoding(topic, encoding, reached.facts.encoding, &name)) {
    resolved = ResolveLink(names, name, -1, &small);
  } else {
    // A name that the reached file's encoding cannot hold is treated like one not found: the link
    // goes to Contents.
    resolved.match = LinkMatch::kMissing;
    resolved.topic = names.contents;
  }
  link.topic = resolved.topic;
  link.outcome = resolved.match == LinkMatch::kMissing
                     ? CrossOutcome::kNoTopic
                     : CrossOutcome::kResolved;
  if (link.topic >= 0)
    link.address += AnchorOf(reached, link.topic, resolved.anchor);
  return link;
}

namespace {

// The file's topic of exactly that name, as a file of the given encoding
// writes it; -1 for none.
int TopicNamedIn(const SiteFile& file, std::string_view name,
                 TextEncoding encoding) {
  std::string own;
  if (!NameInEncoding(name, encoding, file.facts.encoding, &own)) return -1;
  const auto found = file.facts.topics.byName.find(own);
  return found != file.facts.topics.byName.end() ? found->second.topic : -1;
}

}  // namespace

bool HasTopicNamed(const SiteFile& file, std::string_view name,
                   TextEncoding encoding) {
  return TopicNamedIn(file, name, encoding) >= 0;
}

// Finds which translations have the topic, then appends either one link to the languages page or
// one link for each of them. The choice goes by how many have this topic, not by the size of the
// group, so a file of a large group still links directly where few share the topic.
void TranslationLinks(const Site& site, int from, std::string_view topic,
                      std::vector<LanguageLink>* links) {
  const SiteFile& source = site.files[static_cast<size_t>(from)];
  // The other files that have it, and its number in each.
  std::vector<std::pair<int, int>> having;
  for (int other : source.translations) {
    const SiteFile& file = site.files[static_cast<size_t>(other)];
    const int found = TopicNamedIn(file, topic, source.facts.encoding);
    if (found >= 0) having.emplace_back(other, found);
  }
  if (!LinksEachLanguage(having.size()) && source.languageGroup >= 0) {
    const LanguageGroup& group =
        site.languageGroups[static_cast<size_t>(source.languageGroup)];
    LanguageLink link;
    link.label = std::string(WordsFor(source.lang).allLanguages);
    link.address =
        RelativeAddress(PageFolder(source), {std::string(kLanguagesName)});
    const auto entry =
        group.byName.find(TextToUtf8(topic, source.facts.encoding));
    link.anchor =
        entry == group.byName.end()
            ? LanguageGroupAnchor(source.languageGroup)
            : LanguageTopicAnchor(source.languageGroup, entry->second);
    links->push_back(std::move(link));
    return;
  }
  for (const auto& [other, found] : having) {
    const SiteFile& file = site.files[static_cast<size_t>(other)];
    LanguageLink link;
    link.label = file.label;
    link.address = RelativeAddress(PageFolder(source), file.page);
    // The other page's anchor, where the name is too long for one there or
    // here (the two encodings may tell the name's length apart).
    const std::string_view name =
        file.facts.topics.topics[static_cast<size_t>(found)];
    if (name.size() > kLongestAnchor || topic.size() > kLongestAnchor) {
      link.anchor = TopicAnchor(file, found);
    }
    links->push_back(std::move(link));
  }
}
