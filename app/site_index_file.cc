#include "app/site_index_file.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "app/messages.h"
#include "app/site_page_file.h"
#include "html/search_box.h"
#include "html/search_index.h"
#include "html/site_index.h"
#include "platform/file_stream.h"
#include "text/failure.h"
#include "text/text_writer.h"

namespace {

std::vector<IndexFolder> IndexOf(
    const Site& site, const std::vector<FileResult>& results,
    const std::vector<std::unordered_set<std::string>>& reached) {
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
    std::stable_sort(files.begin(), files.end(), [&](size_t a, size_t b) {
      return site.languages[a] < site.languages[b];
    });
    IndexFolder folder;
    folder.path = TextToUtf8(path, TextEncoding::kCp866);
    for (size_t i : files) {
      const SiteFile& file = site.files[i];
      const TopicNames& names = file.facts.topics;
      std::unordered_set<std::string_view> unreached;
      for (const Finding& finding : results[i].log.findings) {
        if (finding.kind == FindingKind::kUnreachedTopic &&
            reached[i].count(finding.first) == 0) {
          unreached.insert(finding.first);
        }
      }
      IndexFile entry;
      entry.language = file.label;
      entry.fileName = TextToUtf8(NameOfPath(file.name), TextEncoding::kCp866);
      entry.address = RelativeAddress({}, file.page);
      entry.title = file.title;
      for (const std::string& topic : names.topics) {
        const std::string_view name = topic;
        IndexTopic line;
        line.name = TextToUtf8(name, file.facts.encoding);
        line.address =
            entry.address + "#" + AnchorText(name, file.facts.encoding);
        line.reached = unreached.count(name) == 0;
        entry.topics.push_back(std::move(line));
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
    std::vector<char> buffer(kOutputBufferSize);
    SetBuffer(out, buffer.data(), kOutputBufferSize);
    body(out);
    Close(out);
    file.Finish();
  } catch (const RunFailure& failure) {
    WriteFailureLine(failure);
    status = failure.code;
  }
  if (stream.IsOpen()) stream.Close();
  file.Discard();
  return status;
}

}  // namespace

int WriteIndex(Platform& os, PlatformHandle folder, const std::string& path,
               const Site& site, const std::vector<FileResult>& results,
               const std::vector<std::unordered_set<std::string>>& reached) {
  const std::string page = SiteIndexPage(IndexOf(site, results, reached));
  return WriteRootFile(os, folder, kIndexName, path,
                       [&page](TextWriter& out) { Write(out, page); });
}

SearchIndexFile::SearchIndexFile(Platform& os, PlatformHandle folder,
                                 const std::string& outdir)
    : os_(os),
      folder_(folder),
      outdir_(outdir),
      file_(os, folder, {std::string(kSearchIndexName)},
            TextLine(JoinPath(outdir, kSearchIndexName))),
      stream_(os) {}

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

void SearchIndexFile::Add(std::string_view entry) {
  if (failure_) return;
  try {
    WriteSearchIndexEntry(out_, entry, first_);
    first_ = false;
  } catch (const RunFailure& failure) {
    failure_ = failure;
  }
}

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
