/*
 * Writes the files that stand in OUTDIR itself: the index, the languages page, the style sheets,
 * and the search index with its script. The two pages are built as whole strings from the Site and
 * from results, whose entries match site.files by number; a file whose page was not written gets
 * no link. WriteRootFile does the writing, prints a failure and turns it into a status. The search
 * index grows entry by entry instead, so SearchIndexFile keeps its writer in use through Open, Add
 * and Finish, and holds its first failure until Finish reports it.
 */
#include "app/site_index_file.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "app/messages.h"
#include "app/site_page_file.h"
#include "html/search_box.h"
#include "html/search_index.h"
#include "html/site_frame.h"
#include "html/site_index.h"
#include "platform/file_stream.h"
#include "text/failure.h"
#include "text/text_writer.h"

namespace {

// Groups the written files by the folder of their page, leaving out folders with none. The path is
// joined in CP866 as the map's key and turned into UTF-8 only for the entry, so the folders follow
// the order of the CP866 bytes.
std::vector<IndexFolder> IndexOf(const Site& site,
                                 const std::vector<FileResult>& results) {
  // Folders in the order of their paths, the files of each by language.
  std::map<std::string, std::vector<size_t>> folders;
  for (size_t i = 0; i < site.files.size(); ++i) {
    if (!results[i].written) continue;
    std::string path;
    for (const std::string& part : PageFolder(site.files[i])) {
      path = path.empty() ? part : path + "/" + part;
    }
    folders[path].push_back(i);
  }
  std::vector<IndexFolder> index;
  for (auto& [path, files] : folders) {
    // Files of equal language keep the order of site.files, as the sort is stable; an empty
    // language comes first.
    std::stable_sort(files.begin(), files.end(), [&](size_t a, size_t b) {
      return site.languages[a] < site.languages[b];
    });
    IndexFolder folder;
    folder.path = TextToUtf8(path, TextEncoding::kCp866);
    for (size_t i : files) {
      const SiteFile& file = site.files[i];
      IndexFile entry;
      entry.language = file.label;
      entry.lang = file.lang;
      entry.fileName = TextToUtf8(NameOfPath(file.name), TextEncoding::kCp866);
      // An empty starting folder stands for OUTDIR, so the address is the page's own path with no
      // "../".
      entry.address = RelativeAddress({}, file.page);
      entry.title = file.plugin;
      const size_t count = file.facts.topics.topics.size();
      entry.topics.reserve(count);
      for (size_t t = 0; t < count; ++t) {
        const int topic = static_cast<int>(t);
        // The anchor as the page writes it, short for a long name.
        entry.topics.push_back(
            {TopicTitle(file, topic),
             entry.address + "#" + TopicAnchor(file, topic)});
      }
      folder.files.push_back(std::move(entry));
    }
    index.push_back(std::move(folder));
  }
  return index;
}

}  // namespace

namespace {

// Writes the file of that name in the open folder OUTDIR, path being its
// whole name, whole or not at all as the pages; body writes its bytes.
// 0, or the failure's code after its line.
template <typename Body>
int WriteRootFile(Platform& os, PlatformHandle folder, std::string_view name,
                  const std::string& path, Body body) {
  const TextLine line(path);
  SitePageFile file(os, folder, {std::string(name)}, line);
  FileStream stream(os);
  int status = 0;
  try {
    TextWriter out;
    file.Create(out, stream);
    // The writer fills this buffer, so it must live until Close has passed on the last bytes; only
    // then may Finish run.
    std::vector<char> buffer(kOutputBufferSize);
    SetBuffer(out, buffer.data(), kOutputBufferSize);
    body(out);
    Close(out);
    file.Finish();
  } catch (const RunFailure& failure) {
    WriteFailureLine(failure);
    status = failure.code;
  }
  // Reached after success and failure alike: a failure may have left the stream open, and it is
  // closed before Discard.
  if (stream.IsOpen()) stream.Close();
  file.Discard();
  return status;
}

}  // namespace

int WriteIndex(Platform& os, PlatformHandle folder, const std::string& path,
               const Site& site, const std::vector<FileResult>& results) {
  const IndexSite about{site.name, site.lang, site.customCss};
  const std::string page = SiteIndexPage(about, IndexOf(site, results));
  return WriteRootFile(os, folder, kIndexName, path,
                       [&page](TextWriter& out) { Write(out, page); });
}

namespace {

// The link to a file's page, or to one of its topics, from OUTDIR.
LanguagesLink LinkTo(const SiteFile& file, int topic) {
  LanguagesLink link;
  link.label = file.label.empty()
                   ? TextToUtf8(file.facts.language, file.facts.encoding)
                   : file.label;
  link.lang = file.lang;
  link.address = RelativeAddress({}, file.page);
  if (topic >= 0) link.address += "#" + TopicAnchor(file, topic);
  return link;
}

// Builds one entry per group, with topics numbered as BuildSite numbered them in group.byName, so
// the anchors match those that TranslationLinks writes. A file whose page was not written can
// still give a topic its title, but gets no link.
std::vector<LanguagesGroup> LanguagesOf(
    const Site& site, const std::vector<FileResult>& results) {
  std::vector<LanguagesGroup> groups;
  for (size_t g = 0; g < site.languageGroups.size(); ++g) {
    const LanguageGroup& group = site.languageGroups[g];
    const int number = static_cast<int>(g);
    LanguagesGroup entry;
    entry.anchor = LanguageGroupAnchor(number);
    // BuildSite makes no group of fewer than two files, so files[0] exists.
    const SiteFile& first = site.files[static_cast<size_t>(group.files[0])];
    std::string folder;
    for (const std::string& part : PageFolder(first)) {
      folder = folder.empty() ? part : folder + "/" + part;
    }
    entry.folder = TextToUtf8(folder, TextEncoding::kCp866);
    // The names in the site's language where it has them, as the index's.
    const SiteFile* own = &first;
    for (int index : group.files) {
      const SiteFile& file = site.files[static_cast<size_t>(index)];
      if (file.lang == site.lang) {
        own = &file;
        break;
      }
    }
    entry.plugin = own->plugin;
    entry.topics.resize(group.topics.size());
    // The title of each topic from the file of the site's language, else
    // from the first that has it.
    for (int index : group.files) {
      const SiteFile& file = site.files[static_cast<size_t>(index)];
      const bool written = results[static_cast<size_t>(index)].written;
      if (written) entry.files.push_back(LinkTo(file, -1));
      const std::vector<std::string>& names = file.facts.topics.topics;
      for (size_t t = 0; t < names.size(); ++t) {
        const auto found =
            group.byName.find(TextToUtf8(names[t], file.facts.encoding));
        if (found == group.byName.end()) continue;
        LanguagesTopic& topic =
            entry.topics[static_cast<size_t>(found->second)];
        const int number = static_cast<int>(t);
        // With a German file before the English one in an English site, the German title is set
        // first and the English one then replaces it; files after that leave it as it is unless it
        // is empty.
        if (&file == own || topic.title.empty()) {
          topic.title = TopicTitle(file, number);
        }
        if (written) topic.links.push_back(LinkTo(file, number));
      }
    }
    for (size_t t = 0; t < entry.topics.size(); ++t) {
      entry.topics[t].anchor = LanguageTopicAnchor(number, static_cast<int>(t));
    }
    groups.push_back(std::move(entry));
  }
  return groups;
}

}  // namespace

int WriteLanguages(Platform& os, PlatformHandle folder,
                   const std::string& outdir, const Site& site,
                   const std::vector<FileResult>& results) {
  if (site.languageGroups.empty()) return 0;
  const IndexSite about{site.name, site.lang, site.customCss};
  const std::string page = SiteLanguagesPage(about, LanguagesOf(site, results));
  return WriteRootFile(os, folder, kLanguagesName,
                       JoinPath(outdir, kLanguagesName),
                       [&page](TextWriter& out) { Write(out, page); });
}

int WriteSiteStyle(Platform& os, PlatformHandle folder,
                   const std::string& outdir) {
  return WriteRootFile(os, folder, kSiteStyleName,
                       JoinPath(outdir, kSiteStyleName),
                       [](TextWriter& out) { Write(out, SiteStyleSheet()); });
}

int CopyCustomStyle(Platform& os, PlatformHandle folder,
                    const std::string& source, const std::string& outdir) {
  // Read whole before the copy is made, so that a failure to read leaves
  // the old copy.
  std::string bytes;
  const TextLine name(source);
  try {
    FileStream in(os);
    if (int error = in.Open(name, OpenMode::kRead)) {
      FailRun(error, "Open", name);
    }
    std::vector<char> buffer(kOutputBufferSize);
    for (;;) {
      int count = 0;
      if (int error =
              in.Read(buffer.data(), static_cast<int>(buffer.size()), &count)) {
        // FailRun leaves by an exception, so the stream is closed first.
        in.Close();
        FailRun(error, "Read", name);
      }
      if (count == 0) break;
      // Tested before the append, so bytes never holds more than the limit; a file of exactly 16
      // MiB still passes.
      if (bytes.size() + static_cast<size_t>(count) > kLargestCustomStyle) {
        in.Close();
        FailRunBecause(kErrorCopyTooLarge, "Read", name,
                       "a custom.css may be at most 16 MiB");
      }
      bytes.append(buffer.data(), static_cast<size_t>(count));
    }
    in.Close();
  } catch (const RunFailure& failure) {
    WriteFailureLine(failure);
    return failure.code;
  }
  return WriteRootFile(os, folder, kCustomStyleName,
                       JoinPath(outdir, kCustomStyleName),
                       [&bytes](TextWriter& out) { Write(out, bytes); });
}

SearchIndexFile::SearchIndexFile(Platform& os, PlatformHandle folder,
                                 const std::string& outdir)
    : os_(os),
      folder_(folder),
      outdir_(outdir),
      file_(os, folder, {std::string(kSearchIndexName)},
            TextLine(JoinPath(outdir, kSearchIndexName))),
      stream_(os) {}

// A failure is kept in failure_ and not reported here, so the caller may go on to Add and Finish
// as usual. buffer_ is a member because out_ goes on using it after this call returns.
void SearchIndexFile::Open() {
  try {
    file_.Create(out_, stream_);
    buffer_.resize(kOutputBufferSize);
    SetBuffer(out_, buffer_.data(), kOutputBufferSize);
    WriteSearchIndexStart(out_);
  } catch (const RunFailure& failure) {
    failure_ = failure;
  }
}

// Does nothing after a failure, so one lost entry gives up the whole index instead of leaving a
// gap in it.
void SearchIndexFile::Add(std::string_view entry) {
  if (failure_) return;
  try {
    WriteSearchIndexEntry(out_, entry, first_);
    // Cleared only after the entry is written, as first_ tells the next call whether one stands
    // before it.
    first_ = false;
  } catch (const RunFailure& failure) {
    failure_ = failure;
  }
}

// Closes the writer before file_.Finish, then closes a stream still open and calls Discard
// whatever happened. After any failure it prints the line once and returns that code without
// writing the search script; otherwise the script's own status is the result.
int SearchIndexFile::Finish() {
  if (!failure_) {
    try {
      WriteSearchIndexEnd(out_);
      Close(out_);
      file_.Finish();
    } catch (const RunFailure& failure) {
      failure_ = failure;
    }
  }
  if (stream_.IsOpen()) stream_.Close();
  file_.Discard();
  if (failure_) {
    WriteFailureLine(*failure_);
    return failure_->code;
  }
  return WriteRootFile(os_, folder_, kSearchScriptName,
                       JoinPath(outdir_, kSearchScriptName),
                       [](TextWriter& out) { Write(out, SearchScript()); });
}
