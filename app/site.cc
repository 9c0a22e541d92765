#include "app/site.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "app/messages.h"
#include "app/site_index_file.h"
#include "app/site_model.h"
#include "app/site_passes.h"
#include "app/site_refusals.h"
#include "app/site_report.h"
#include "app/site_walk.h"
#include "app/usage.h"
#include "html/site_frame.h"
#include "text/failure.h"
#include "text/message_table.h"
#include "text/text_writer.h"

namespace {

// The author's style sheet beside the help files of the first INPUT
// folder that has one; 0, or the failure's code after its line when
// whether it is there cannot be told.
int FindCustomStyle(Platform& os, const Walk& walk, Site& site) {
  for (const auto& [folder, identity] : walk.inputFolders) {
    const std::string css = JoinPath(folder, kCustomStyleName);
    if (css.size() > static_cast<size_t>(kTextLineCapacity)) continue;
    PathInfo info;
    const int error = os.Inspect(TextLine(css), &info);
    if (error != 0 && !PlatformNamesNothing(error)) {
      WriteFailureLine(RunFailure{error, "Inspect", TextLine(css)});
      return error;
    }
    if (error == 0 && info.kind == PathKind::kFile) {
      site.customCssSource = css;
      site.customCss = true;
      return 0;
    }
  }
  return 0;
}

}  // namespace

int RunSite(Platform& os, Console& console,
            const std::vector<std::string>& arguments) {
  SiteCommand command;
  if (!ReadSiteCommand(arguments, &command)) {
    PrintHelp(console.out, console.language);
    return kSiteExitUsage;
  }
  int jobs = command.jobs;
  if (jobs == 0 && os.CountProcessors(&jobs) != 0) jobs = 1;
  jobs = std::clamp(jobs, 1, kMaxJobs);

  Site site;
  Walk walk{os, console, site, {}, {}, 0, {}};
  FindHelpFiles(walk, command.inputs);
  RefuseConsolesOnHelpFiles(console, site);
  for (const auto& report : walk.reports) report();
  if (site.files.empty()) {
    if (walk.status != 0) return walk.status;
    Write(console.out, Text(Message::kNoHelpFiles, console.language));
    WriteLineEnd(console.out);
    return kSiteExitRefused;
  }
  SiteFolder place;
  std::string outdir;
  if (!command.check) {
    if (int status = FindCustomStyle(os, walk, site)) return status;
    if (int status = PlaceOf(os, command.outdir, &place)) return status;
    outdir = place.Path();
    if (int status = RefuseSiteFolder(walk, command.outdir, place)) {
      return status;
    }
    if (int status = RefusePages(walk, outdir)) return status;
  }
  // "--main-help" names a help file of the site, or else an address.
  std::string mainHelpUrl;
  if (command.mainHelpGiven) {
    PathInfo info;
    if (command.mainHelp.size() <= static_cast<size_t>(kTextLineCapacity) &&
        os.Inspect(TextLine(command.mainHelp), &info) == 0) {
      for (size_t i = 0; i < site.files.size(); ++i) {
        if (SameFile(site.files[i].identity, info.identity)) {
          site.mainHelpFile = static_cast<int>(i);
        }
      }
    }
    if (site.mainHelpFile < 0) mainHelpUrl = command.mainHelp;
  }

  std::vector<FileResult> results(site.files.size());
  Passes passes{os,     site,        results,   command.check,
                outdir, mainHelpUrl, kNoFolder, command.layout};
  passes.language = console.language;
  Progress progress = StartProgress(console, site.files.size());
  ScanFiles(passes, jobs, progress);
  BuildSite(site);

  PlatformHandle lock = kNoFolder;
  if (!command.check) {
    std::string failed;
    if (int error = OpenSiteFolder(os, place, &passes.folder, &failed)) {
      ClearProgress(progress);
      WriteFailureLine(
          RunFailure{error, "making the folder", TextLine(failed)});
      return error;
    }
    // Two runs writing one site would rename each other's unfinished pages
    // into place: the second is refused before it writes anything.
    if (int error = os.LockFolder(passes.folder, &lock)) {
      ClearProgress(progress);
      os.Close(passes.folder);
      RunFailure failure{error, "Lock", TextLine(command.outdir)};
      if (error == PlatformLockHeldCode()) {
        failure.reason = "the site is being written by another run";
      }
      WriteFailureLine(failure);
      return error;
    }
    // Each folder of pages once, in the order of the files.
    std::unordered_map<std::string, int> made;
    for (size_t i = 0; i < site.files.size(); ++i) {
      const std::vector<std::string> folder = PageFolder(site.files[i]);
      std::string key;
      for (const std::string& part : folder) key = JoinPath(key, part);
      auto [at, added] = made.emplace(key, 0);
      if (added) at->second = MakePageFolder(os, passes.folder, folder);
      if (at->second != 0 && !results[i].failure && results[i].openError == 0) {
        results[i].failure = RunFailure{at->second, "making the folder",
                                        TextLine(JoinPath(outdir, key))};
      }
    }
  }
  std::optional<SearchIndexFile> search;
  if (!command.check) {
    search.emplace(os, passes.folder, outdir);
    search->Open();
    passes.search = &*search;
  }
  WriteFiles(passes, jobs, progress);
  ClearProgress(progress);

  if (command.check) {
    // The index marks nothing: only the check tells unreached topics.
    const auto reached = ReachedFromOtherFiles(site, results);
    bool found = false;
    const int status =
        ReportFindings(console, site, results, reached, command.strict, &found);
    if (walk.status != 0) return walk.status;
    if (status != 0) return status;
    return found ? kSiteExitRefused : 0;
  }

  ReportWarnings(console, site, results);
  int status = ReportFailures(console, site, results);
  const std::string indexPath = JoinPath(outdir, kIndexName);
  // The scripts of the index's search box first; the index is written
  // whatever becomes of them.
  const int searchStatus = search->Finish();
  const int styleStatus = WriteSiteStyle(os, passes.folder, outdir);
  const int customStatus =
      site.customCssSource.empty()
          ? 0
          : CopyCustomStyle(os, passes.folder, site.customCssSource, outdir);
  const int languagesStatus =
      WriteLanguages(os, passes.folder, outdir, site, results);
  const int indexStatus =
      WriteIndex(os, passes.folder, indexPath, site, results);
  // The folder's close loses nothing: every page in it is closed.
  os.Close(passes.folder);
  if (lock != kNoFolder) os.Close(lock);
  // The index is announced only once it is written.
  WriteSummary(console, site, results, indexStatus == 0 ? indexPath : "");
  if (walk.status != 0) return walk.status;
  if (status != 0) return status;
  for (int fileStatus :
       {searchStatus, styleStatus, customStatus, languagesStatus}) {
    if (fileStatus != 0) return fileStatus;
  }
  return indexStatus;
}
