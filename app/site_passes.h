// The two passes over the help files of a site, one help file per thread:
// the first learns every file's facts, the second, once the site is built
// from them, writes every page (or, for a check, writes it to nothing).
#ifndef VELLOMAR_APP_SITE_PASSES_H_
#define VELLOMAR_APP_SITE_PASSES_H_

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/arguments.h"
#include "app/console.h"
#include "app/conversion_run.h"
#include "app/site_model.h"
#include "convert/link_check.h"
#include "platform/platform.h"
#include "text/failure.h"

// What the site learns of each help file beyond its facts.
struct FileResult {
  int openError = 0;  // the help file could not be opened
  std::optional<RunFailure> failure;
  bool written = false;
  std::string warnings;
  CheckLog log;
  long links = 0;
  long withoutAddress = 0;
  // The links out of the file, by target, and the topics of other files
  // they reach.
  std::unordered_map<std::string, CrossLink> crossLinks;
  std::set<std::pair<int, int>> reached;
  // The file's entry in the site's search index, made beside its page.
  std::string searchEntry;
  // The help file kept open from the first pass to the second.
  std::unique_ptr<HelpFileRun> kept;
};

class SearchIndexFile;

// What every thread uses, apart from the help file at hand.
struct Passes {
  Platform& os;
  Site& site;
  std::vector<FileResult>& results;
  bool check = false;
  std::string outdir;       // as it is made
  std::string mainHelpUrl;  // "--main-help" naming no help file of the site
  // OUTDIR, open: every page is made below it, no link followed.
  PlatformHandle folder = kNoFolder;
  LayoutChoice layout;  // FAR's unless the command line says lines
  // The console's: a warning of an overlong line speaks it.
  Language language = Language::kRussian;
  // The site's search index, which each page's entry goes to once written;
  // none for a check.
  SearchIndexFile* search = nullptr;
};

// The progress line on a terminal: the files done so far.
struct Progress {
  Console& console;
  bool shown;
  std::string_view label;
  size_t total;
  size_t width = 0;
};

// For each file, the names of its topics that a link from another help
// file reaches.
std::vector<std::unordered_set<std::string>> ReachedFromOtherFiles(
    const Site& site, const std::vector<FileResult>& results);

// The progress of a site's run, for a terminal's standard error.
Progress StartProgress(Console& console, size_t files);
// Takes the progress line away.
void ClearProgress(Progress& progress);

// The first pass over every file, jobs at once, the largest first.
void ScanFiles(Passes& passes, int jobs, Progress& progress);
// The second pass over every file that the first could read.
void WriteFiles(Passes& passes, int jobs, Progress& progress);

#endif  // VELLOMAR_APP_SITE_PASSES_H_
