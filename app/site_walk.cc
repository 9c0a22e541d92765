#include "app/site_walk.h"

#include <algorithm>

#include "app/messages.h"
#include "text/device_name.h"
#include "text/failure.h"
#include "text/text_line.h"

namespace {

void Fail(Walk& walk, const RunFailure& failure) {
  walk.reports.push_back([failure] { WriteFailureLine(failure); });
  if (walk.status == 0) walk.status = failure.code;
}

bool FitsAName(Walk& walk, const std::string& path) {
  if (path.size() <= static_cast<size_t>(kTextLineCapacity)) return true;
  Fail(walk, RunFailure{PlatformNameTooLongCode(), "Open", TextLine(path)});
  return false;
}

// A help file found; the same file found again, under whatever name, is
// taken once, where it was found first. False for such a one.
bool AddFile(Walk& walk, const std::string& name, std::string folder,
             std::vector<std::string> page, const PathInfo& info) {
  if (info.identity.known &&
      !walk.found.emplace(info.identity.device, info.identity.file).second) {
    return false;
  }
  SiteFile file;
  file.name = name;
  file.folder = std::move(folder);
  file.page = std::move(page);
  file.identity = info.identity;
  file.size = info.size;
  walk.site.files.push_back(std::move(file));
  return true;
}

// Every help file under the folder, names in byte order, each folder's
// files and folders as they come in that order.
void WalkFolder(Walk& walk, const std::string& root, const std::string& path,
                std::vector<std::string>& parts) {
  std::vector<FolderEntry> entries;
  if (int error = walk.os.ListFolder(TextLine(path), &entries)) {
    Fail(walk, RunFailure{error, "reading the folder", TextLine(path)});
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) {
              return a.name < b.name;
            });
  for (const FolderEntry& entry : entries) {
    const std::string name = JoinPath(path, entry.name);
    const bool helpFile =
        entry.kind == PathKind::kFile && IsHelpFileName(entry.name);
    if (entry.kind != PathKind::kFolder && !helpFile) continue;
    if (entry.nameError != 0) {
      Fail(walk, RunFailure{entry.nameError, "Open", TextLine(name)});
      continue;
    }
    if (!FitsAName(walk, name)) continue;
    if (entry.kind == PathKind::kFolder) {
      // Links to folders are not followed, so only a tree deeper than any
      // name can be could go on; the name's length ends it first.
      parts.push_back(entry.name);
      WalkFolder(walk, root, name, parts);
      parts.pop_back();
      continue;
    }
    PathInfo info;
    if (int error = walk.os.Inspect(TextLine(name), &info)) {
      Fail(walk, RunFailure{error, "Open", TextLine(name)});
      continue;
    }
    std::string folder;
    for (const std::string& part : parts) folder = JoinPath(folder, part);
    std::vector<std::string> page = parts;
    page.push_back(PageNameOf(entry.name));
    AddFile(walk, name, NormalPath(root, folder), std::move(page), info);
  }
}

}  // namespace

void FindHelpFiles(Walk& walk, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (!FitsAName(walk, input)) continue;
    PathInfo info;
    // A name Windows keeps for a device (CON.hlf) is not looked at: it is
    // taken as the device named on the command line that it is, which its
    // first pass refuses, as it refuses /dev/zero.
    const bool deviceName =
        PlatformReservesDeviceNames() && PathNamesWindowsDevice(input);
    if (int error = deviceName ? 0 : walk.os.Inspect(TextLine(input), &info)) {
      Console& console = walk.console;
      walk.reports.push_back([&console, input, error] {
        WriteNotFound(console, TextLine(input), error);
      });
      if (walk.status == 0) walk.status = error;
      continue;
    }
    if (info.kind == PathKind::kFolder) {
      walk.inputFolders.emplace_back(input, info.identity);
      std::vector<std::string> parts;
      WalkFolder(walk, input, input, parts);
      continue;
    }
    if (AddFile(walk, input, NormalPath("", FolderOfPath(input)),
                {PageNameOf(NameOfPath(input))}, info) &&
        info.kind == PathKind::kOther) {
      walk.site.files.back().keptOpen = true;
    }
  }
}
