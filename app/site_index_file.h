// The index of a site, OUTDIR/index.html: every page written, by folder,
// with its topics' titles; the site's search beside it, its style sheet
// and the author's.
#ifndef VELLOMAR_APP_SITE_INDEX_FILE_H_
#define VELLOMAR_APP_SITE_INDEX_FILE_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/site_model.h"
#include "app/site_page_file.h"
#include "app/site_passes.h"
#include "platform/file_stream.h"
#include "platform/platform.h"
#include "text/failure.h"
#include "text/text_writer.h"

// Writes the index, named path, as index.html of the open folder OUTDIR, a
// symbolic link there never followed; 0, or the failure's code after its
// line.
int WriteIndex(Platform& os, PlatformHandle folder, const std::string& path,
               const Site& site, const std::vector<FileResult>& results);

// The languages page, OUTDIR/languages.html, the same way, when some
// folder's help files translate each other in more languages than a page
// links one by one (Site::languageGroups); else nothing is written.
int WriteLanguages(Platform& os, PlatformHandle folder,
                   const std::string& outdir, const Site& site,
                   const std::vector<FileResult>& results);

// site.css, the one style sheet of every page, in OUTDIR the same way.
int WriteSiteStyle(Platform& os, PlatformHandle folder,
                   const std::string& outdir);

// The largest custom.css copied: a style sheet, not a file of any size.
constexpr size_t kLargestCustomStyle = 16 << 20;
// The author's custom.css (source, a file of an INPUT folder), copied into
// OUTDIR the same way.
int CopyCustomStyle(Platform& os, PlatformHandle folder,
                    const std::string& source, const std::string& outdir);

// The site's search index, OUTDIR/search-index.js, written as the pages
// are, whole or not at all as they are: each file's entry goes in once
// its page is written, in the order the files are taken (the largest
// first), so the index costs no time of its own after the last page.
class SearchIndexFile {
 public:
  SearchIndexFile(Platform& os, PlatformHandle folder,
                  const std::string& outdir);
  SearchIndexFile(const SearchIndexFile&) = delete;
  SearchIndexFile& operator=(const SearchIndexFile&) = delete;

  // Made new under its unfinished name, its start written.
  void Open();
  // The entry of a file whose page is written.
  void Add(std::string_view entry);
  // Its end, and the unfinished file in its place; then search.js beside
  // it. 0, or the first failure's code after its line.
  int Finish();

 private:
  Platform& os_;
  PlatformHandle folder_;
  std::string outdir_;
  SitePageFile file_;
  FileStream stream_;
  TextWriter out_;
  std::vector<char> buffer_;
  std::optional<RunFailure> failure_;
  bool first_ = true;
};

#endif  // VELLOMAR_APP_SITE_INDEX_FILE_H_
