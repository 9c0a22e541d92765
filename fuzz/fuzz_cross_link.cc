// Links from one help file of a site into another: a small site built from
// the input, a target resolved in it, and each page's links out followed
// to the anchors of the pages they reach.
//
// Input, as fields separated by NUL bytes: three bytes of choices (the file
// the target stands in; FAR's main help given by "--main-help": none, or
// the file of that number; the files whose first pass failed, a bit each),
// the folder named as the site's INPUT, the target as a help file writes
// it (":Topic" or "<path\>Topic"), then up to four help files, each its
// path under INPUT and its text.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/site_model.h"
#include "convert/line_rules.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/markup_check.h"
#include "fuzz/site_check.h"
#include "text/letter_case.h"

namespace {

constexpr size_t kMostFiles = 4;

// The links out of a file's page, answered by the site as a site's second
// pass answers them.
class SiteAnswers final : public OtherFiles {
 public:
  SiteAnswers(const Site& site, int file) : site_(site), file_(file) {}
  bool Address(std::string_view target, std::string* address) override {
    const CrossLink link = ResolveCrossLink(site_, file_, target);
    if (link.outcome != CrossOutcome::kResolved &&
        link.outcome != CrossOutcome::kNoTopic) {
      return false;
    }
    *address = link.address;
    return true;
  }

 private:
  const Site& site_;
  int file_;
};

std::string SmallFolder(std::string_view folder) {
  std::string small;
  AppendLowerCase(folder, TextEncoding::kCp866, &small);
  return small;
}

// Bytes beyond ASCII as %XX: a page made from code page 866 writes them so
// in its addresses, one made from UTF-8 as they are.
std::string AsciiForm(std::string_view text) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string ascii;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      ascii += c;
    } else {
      ascii += '%';
      ascii += kDigits[b >> 4];
      ascii += kDigits[b & 0xF];
    }
  }
  return ascii;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> fields = SplitAtNul(input);
  if (fields.size() < 5) return 0;
  std::string choices(fields[0]);
  choices.resize(3, '\0');
  const std::string_view root = fields[1];
  const std::string_view target = fields[2];

  Site site;
  for (size_t i = 3; i + 1 < fields.size() && site.files.size() < kMostFiles;
       i += 2) {
    // As the walk of INPUT finds it: its folders, then its page's name.
    const std::string_view path = fields[i];
    SiteFile file;
    file.name = JoinPath(root, path);
    const std::vector<std::string> parts = WalkedParts(FolderOfPath(path));
    std::string folder;
    for (const std::string& part : parts) folder = JoinPath(folder, part);
    file.folder = NormalPath(root, folder);
    file.page = parts;
    file.page.push_back(PageNameOf(NameOfPath(path)));
    const size_t index = site.files.size();
    file.scanned = (static_cast<unsigned char>(choices[2]) >> index & 1) == 0;
    if (file.scanned) file.facts = ScanHelpText(fields[i + 1]);
    site.files.push_back(std::move(file));
  }
  const int count = static_cast<int>(site.files.size());
  const int mainHelp = static_cast<unsigned char>(choices[1]) % (count + 1);
  site.mainHelpFile = mainHelp - 1;
  BuildSite(site);
  const int from = static_cast<unsigned char>(choices[0]) % count;
  if (!site.files[static_cast<size_t>(from)].scanned) return 0;
  const SiteFile& source = site.files[static_cast<size_t>(from)];

  const CrossLink link = ResolveCrossLink(site, from, target);
  const bool toMain = !target.empty() && target[0] == ':';
  std::string_view folder;
  std::string_view topic;
  const bool toOther = SplitOtherFileTarget(target, &folder, &topic);
  if (toMain) topic = target.substr(1);
  const std::string said =
      "from file " + std::to_string(from) + " to " + std::string(target) + ": ";
  switch (link.outcome) {
    case CrossOutcome::kNoMainHelp:
      FUZZ_CHECK(toMain && source.mainHelp < 0, said);
      FUZZ_CHECK(link.file == -1 && link.address.empty(), said);
      return 0;
    case CrossOutcome::kNoFile: {
      FUZZ_CHECK(!toMain && link.file == -1 && link.address.empty(), said);
      // A folder that holds a file of the site is found: one that the
      // program's names can hold (a UTF-8 file's target that is no UTF-8,
      // or that code page 866 lacks, names no folder at all).
      std::string nameable;
      if (toOther && !link.folder.empty() &&
          NameInEncoding(folder, source.facts.encoding, TextEncoding::kCp866,
                         &nameable)) {
        for (const SiteFile& file : site.files) {
          FUZZ_CHECK(!file.scanned ||
                         SmallFolder(file.folder) != SmallFolder(link.folder),
                     said + link.folder);
        }
      }
      return 0;
    }
    case CrossOutcome::kResolved:
    case CrossOutcome::kNoTopic: break;
  }
  FUZZ_CHECK(toMain || toOther, said);
  FUZZ_CHECK(link.file >= 0 && link.file < count, said);
  const SiteFile& reached = site.files[static_cast<size_t>(link.file)];
  FUZZ_CHECK(reached.scanned, said);
  if (toMain) {
    FUZZ_CHECK(link.file == source.mainHelp, said);
  } else {
    FUZZ_CHECK(SmallFolder(reached.folder) == SmallFolder(link.folder),
               said + link.folder + " reached " + reached.folder);
  }
  const TopicNames& names = reached.facts.topics;
  FUZZ_CHECK(
      link.topic >= -1 && link.topic < static_cast<int>(names.topics.size()),
      said);
  FUZZ_CHECK(link.outcome == CrossOutcome::kNoTopic || link.topic >= 0, said);
  FUZZ_CHECK(!names.topics.empty() || link.topic == -1, said);
  if (topic.empty() && !names.topics.empty()) {
    FUZZ_CHECK(link.topic == names.contents, said);
  }
  // A topic named exactly, in a file of the same encoding, is that topic
  // (a topic line "@" alone names one "", which a target never names).
  if (!topic.empty() && source.facts.encoding == reached.facts.encoding) {
    const int exact = TopicNamed(names, topic);
    if (exact >= 0) {
      FUZZ_CHECK(link.outcome == CrossOutcome::kResolved && link.topic == exact,
                 said);
    }
  }
  const size_t hash = link.address.find('#');
  FUZZ_CHECK((hash == std::string::npos) == (link.topic < 0),
             said + link.address);
  const std::string wrong =
      AddressMismatch(PageFolder(source), reached.page,
                      std::string_view(link.address).substr(0, hash));
  FUZZ_CHECK(wrong.empty(), said + wrong + ": " + link.address);
  FUZZ_CHECK(link.address.find_first_of("<>\"") == std::string::npos,
             said + link.address);

  // Each page's links into the site lead to an anchor of the page they
  // reach, as the site writes its pages.
  std::vector<std::string> pages(site.files.size());
  std::vector<std::set<std::string>> anchors(site.files.size());
  for (size_t i = 0; i < site.files.size(); ++i) {
    if (!site.files[i].scanned) continue;
    SiteAnswers answers(site, static_cast<int>(i));
    ConvertOptions options;
    options.utf8Page = true;
    options.otherFiles = &answers;
    pages[i] = WritePageText(fields[3 + 2 * i + 1], site.files[i].facts,
                             "Fuzz.hlf", options);
    for (const std::string& name : AttributeValues(pages[i], "name")) {
      anchors[i].insert(AsciiForm(name));
    }
  }
  for (size_t i = 0; i < site.files.size(); ++i) {
    if (!site.files[i].scanned) continue;
    const std::vector<std::string> folderOfPage = PageFolder(site.files[i]);
    for (const std::string& href : AttributeValues(pages[i], "href")) {
      const size_t at = href.find('#');
      if (at == 0 || at == std::string::npos) continue;
      // An outside address ("mailto:...#x") leads out of the site.
      bool outside = false;
      for (std::string_view prefix : kExternalLinkPrefixes) {
        outside = outside || href.compare(0, prefix.size(), prefix) == 0;
      }
      if (outside) continue;
      const std::string_view address = std::string_view(href).substr(0, at);
      int found = -1;
      for (size_t k = 0; k < site.files.size() && found < 0; ++k) {
        if (site.files[k].scanned &&
            AddressMismatch(folderOfPage, site.files[k].page, address)
                .empty()) {
          found = static_cast<int>(k);
        }
      }
      FUZZ_CHECK(found >= 0, "a link to no page of the site: " + href);
      // Two files may share a page name in this site: any of them.
      bool anchored = false;
      for (size_t k = 0; k < site.files.size(); ++k) {
        anchored = anchored ||
                   (site.files[k].scanned &&
                    AddressMismatch(folderOfPage, site.files[k].page, address)
                        .empty() &&
                    anchors[k].count(AsciiForm(href.substr(at + 1))) > 0);
      }
      FUZZ_CHECK(anchored, "a link to no anchor of its page: " + href);
    }
  }
  return 0;
}
