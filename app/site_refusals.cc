#include "app/site_refusals.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/conversion_run.h"
#include "app/messages.h"
#include "app/site_command.h"
#include "html/search_box.h"
#include "html/site_frame.h"
#include "platform/file_stream.h"
#include "text/device_name.h"
#include "text/failure.h"
#include "text/letter_case.h"
#include "text/message_table.h"
#include "text/text_writer.h"

namespace {

void WriteQuoted(TextWriter& out, std::string_view text) {
  Write(out, '"');
  Write(out, text);
  Write(out, '"');
}

void WriteRefusalEnd(TextWriter& out, std::string_view end) {
  Write(out, end);
  WriteLineEnd(out);
}

// What a name is, where only a missing name is an answer: any other
// failure to tell is the run's, since the answer decides what may be
// written.
int InspectOrMissing(Platform& os, const std::string& name, PathInfo* info,
                     bool* there) {
  *there = false;
  if (name.size() > static_cast<size_t>(kTextLineCapacity)) {
    return PlatformNameTooLongCode();
  }
  const int error = os.Inspect(TextLine(name.empty() ? "." : name), info);
  if (error == 0) {
    *there = true;
    return 0;
  }
  // A file on the way ("page.htm/x") is as good as missing.
  return PlatformNamesNothing(error) ? 0 : error;
}

int Unknown(const std::string& name, int error) {
  WriteFailureLine(RunFailure{error, "Inspect", TextLine(name)});
  return error;
}

// The identities of the folder and every folder above it, to the root.
int FoldersUp(Platform& os, std::string name,
              std::vector<FileIdentity>* chain) {
  if (name.empty()) name.push_back('.');
  for (;;) {
    if (name.size() > static_cast<size_t>(kTextLineCapacity)) {
      return Unknown(name, PlatformNameTooLongCode());
    }
    PathInfo info;
    if (int error = os.Inspect(TextLine(name), &info))
      return Unknown(name, error);
    // A folder without an identity (none on Windows' network shares that
    // give none) ends the walk: nothing above it can be told either.
    if (!info.identity.known) return 0;
    if (!chain->empty() && SameFile(chain->back(), info.identity)) return 0;
    chain->push_back(info.identity);
    name = JoinPath(name, "..");
  }
}
}  // namespace

int PlaceOf(Platform& os, const std::string& outdir, SiteFolder* place) {
  // The parts of the name as written, each prefix a name of its own.
  std::vector<size_t> ends;
  for (size_t i = 0; i < outdir.size(); ++i) {
    if ((outdir[i] == '/' || outdir[i] == '\\') && i > 0 &&
        outdir[i - 1] != '/' && outdir[i - 1] != '\\') {
      ends.push_back(i);
    }
  }
  ends.push_back(outdir.size());
  size_t kept = ends.size();
  for (;;) {
    const std::string prefix =
        kept == 0 ? std::string() : outdir.substr(0, ends[kept - 1]);
    PathInfo info;
    bool there = false;
    if (int error = InspectOrMissing(os, prefix, &info, &there)) {
      return Unknown(prefix, error);
    }
    if ((there && info.kind == PathKind::kFolder) || kept == 0) {
      place->existing = prefix;
      break;
    }
    --kept;
  }
  // A root ("/") or a drive ("C:") as the whole name stands for itself.
  const size_t from = kept == 0 ? 0 : ends[kept - 1];
  std::vector<std::string> parts;
  size_t at = from;
  while (at < outdir.size()) {
    while (at < outdir.size() && (outdir[at] == '/' || outdir[at] == '\\'))
      ++at;
    size_t end = at;
    while (end < outdir.size() && outdir[end] != '/' && outdir[end] != '\\')
      ++end;
    if (end > at) parts.emplace_back(outdir.substr(at, end - at));
    at = end;
  }
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!place->missing.empty()) {
        place->missing.pop_back();
      } else {
        place->existing = JoinPath(place->existing, "..");
      }
      continue;
    }
    place->missing.push_back(part);
  }
  // A ".." may have led back to folders that are there: "a/x/../b" with no
  // x but a b.
  while (!place->missing.empty()) {
    const std::string next = JoinPath(place->existing, place->missing.front());
    PathInfo info;
    bool there = false;
    if (int error = InspectOrMissing(os, next, &info, &there)) {
      return Unknown(next, error);
    }
    if (!there || info.kind != PathKind::kFolder) break;
    place->existing = next;
    place->missing.erase(place->missing.begin());
  }
  return 0;
}

int RefuseSiteFolder(Walk& walk, const std::string& outdir,
                     const SiteFolder& place) {
  std::vector<FileIdentity> chain;
  if (int error = FoldersUp(walk.os, place.existing, &chain)) return error;
  for (const auto& [input, identity] : walk.inputFolders) {
    for (const FileIdentity& folder : chain) {
      if (!SameFile(folder, identity)) continue;
      TextWriter& out = walk.console.out;
      Write(out, Text(Message::kWarning, walk.console.language));
      Write(out, Text(Message::kOutdirStart, walk.console.language));
      WriteQuoted(out, outdir);
      Write(out, Text(Message::kOutdirMiddle, walk.console.language));
      WriteQuoted(out, input);
      WriteRefusalEnd(out, Text(Message::kOutdirEnd, walk.console.language));
      return kSiteExitRefused;
    }
  }
  return 0;
}

namespace {

// One line of refusal: "Предупреждение. <kind> "<path>"<what>, ничего не
// записано."
int RefuseOutput(Walk& walk, Message kind, const std::string& path,
                 Message what) {
  TextWriter& out = walk.console.out;
  Write(out, Text(Message::kWarning, walk.console.language));
  Write(out, Text(kind, walk.console.language));
  WriteQuoted(out, path);
  Write(out, Text(what, walk.console.language));
  WriteRefusalEnd(out, Text(Message::kNothingWritten, walk.console.language));
  return kSiteExitRefused;
}

std::string PathBelow(const std::string& outdir,
                      const std::vector<std::string>& parts, size_t count) {
  std::string path = outdir;
  for (size_t i = 0; i < count; ++i) path = JoinPath(path, parts[i]);
  return path;
}

// What a planned name below OUTDIR is to be, and whose.
struct Planned {
  bool folder = false;
  size_t file = 0;
};

// What stands at a planned name already, a link not followed; *there
// false when nothing does (or a file stands on the way).
int InspectNameOrMissing(Platform& os, const std::string& name, PathInfo* info,
                         bool* there) {
  *there = false;
  if (name.size() > static_cast<size_t>(kTextLineCapacity)) {
    return PlatformNameTooLongCode();
  }
  const int error = os.InspectName(TextLine(name), info);
  if (error == 0) {
    *there = true;
    return 0;
  }
  return PlatformNamesNothing(error) ? 0 : error;
}

// A help file that is a device by its name (CON.hlf on Windows): its first
// pass refuses it, so no page of it is planned or written.
bool IsDeviceHelpFile(const SiteFile& file) {
  return PlatformReservesDeviceNames() && PathNamesWindowsDevice(file.name);
}

}  // namespace

std::string PageKey(const std::vector<std::string>& parts, size_t count) {
  std::string key;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) key.push_back('/');
    AppendLowerCase(parts[i], TextEncoding::kCp866, &key);
  }
  return key;
}

int RefusePages(Walk& walk, const std::string& outdir) {
  TextWriter& out = walk.console.out;
  const std::vector<SiteFile>& files = walk.site.files;
  // Every name below OUTDIR as it is planned, compared without letter
  // case: on a file system that ignores it two such names are one.
  std::unordered_map<std::string, Planned> planned;
  // The folders below OUTDIR as they are spelt, parents first.
  std::vector<std::pair<size_t, size_t>> folders;  // file, parts
  std::unordered_set<std::string> spelt;
  for (size_t i = 0; i < files.size(); ++i) {
    if (IsDeviceHelpFile(files[i])) continue;
    const std::vector<std::string>& parts = files[i].page;
    for (size_t k = 0; k < parts.size(); ++k) {
      if (PlatformReservesDeviceNames() && IsWindowsDeviceName(parts[k])) {
        return RefuseOutput(
            walk,
            k + 1 < parts.size() ? Message::kFolderStart : Message::kPageStart,
            PathBelow(outdir, parts, k + 1), Message::kIsDevice);
      }
    }
    for (size_t k = 1; k < parts.size(); ++k) {
      const auto [found, added] =
          planned.emplace(PageKey(parts, k), Planned{true, i});
      if (!added && !found->second.folder) {
        const std::vector<std::string>& page = files[found->second.file].page;
        return RefuseOutput(walk, Message::kPageStart,
                            PathBelow(outdir, page, page.size()),
                            Message::kIsFolder);
      }
      if (spelt.insert(PathBelow("", parts, k)).second) {
        folders.emplace_back(i, k);
      }
    }
    const std::string page = PathBelow(outdir, parts, parts.size());
    const auto [found, added] =
        planned.emplace(PageKey(parts, parts.size()), Planned{false, i});
    if (added) continue;
    if (found->second.folder) {
      return RefuseOutput(walk, Message::kPageStart, page, Message::kIsFolder);
    }
    Write(out, Text(Message::kWarning, walk.console.language));
    Write(out, Text(Message::kSamePageStart, walk.console.language));
    WriteQuoted(out, files[found->second.file].name);
    Write(out, Text(Message::kSamePageAnd, walk.console.language));
    WriteQuoted(out, files[i].name);
    Write(out, Text(Message::kSamePageMiddle, walk.console.language));
    WriteQuoted(out, page);
    WriteRefusalEnd(out, Text(Message::kNothingWritten, walk.console.language));
    return kSiteExitRefused;
  }
  // The index, its search's two scripts, the style sheets and the
  // languages page (planned whether or not it is written: the languages
  // are not known before the first pass), in OUTDIR itself.
  std::vector<std::string_view> ownNames{kIndexName, kSearchIndexName,
                                         kSearchScriptName, kSiteStyleName,
                                         kLanguagesName};
  if (!walk.site.customCssSource.empty()) ownNames.push_back(kCustomStyleName);
  std::vector<std::string> ownFiles;
  for (std::string_view name : ownNames) {
    const std::string path = JoinPath(outdir, name);
    const std::vector<std::string> parts{std::string(name)};
    const auto found = planned.find(PageKey(parts, 1));
    if (found != planned.end()) {
      return RefuseOutput(walk, Message::kPageStart, path, Message::kIsFolder);
    }
    ownFiles.push_back(path);
  }
  // What stands below OUTDIR already: the folders first, so that no page
  // is told through a link on its way.
  for (const auto& [file, count] : folders) {
    const std::string folder = PathBelow(outdir, files[file].page, count);
    PathInfo info;
    bool there = false;
    if (int error = InspectNameOrMissing(walk.os, folder, &info, &there)) {
      return Unknown(folder, error);
    }
    if (!there) continue;
    if (info.link)
      return RefuseOutput(walk, Message::kFolderStart, folder,
                          Message::kIsLink);
    if (info.kind != PathKind::kFolder) {
      return RefuseOutput(walk, Message::kFolderStart, folder,
                          Message::kTakenByFile);
    }
  }
  std::vector<std::string> pages;
  for (const SiteFile& file : files) {
    if (IsDeviceHelpFile(file)) continue;
    pages.push_back(PathBelow(outdir, file.page, file.page.size()));
  }
  pages.insert(pages.end(), ownFiles.begin(), ownFiles.end());
  for (const std::string& page : pages) {
    PathInfo info;
    bool there = false;
    if (int error = InspectNameOrMissing(walk.os, page, &info, &there)) {
      return Unknown(page, error);
    }
    if (!there) continue;
    if (info.link)
      return RefuseOutput(walk, Message::kPageStart, page, Message::kIsLink);
    if (info.kind == PathKind::kFolder) {
      return RefuseOutput(walk, Message::kPageStart, page, Message::kIsFolder);
    }
    for (const SiteFile& file : files) {
      if (!SameFile(file.identity, info.identity)) continue;
      Write(out, Text(Message::kWarning, walk.console.language));
      Write(out, Text(Message::kPageStart, walk.console.language));
      WriteQuoted(out, page);
      Write(out, Text(Message::kPageMiddle, walk.console.language));
      WriteQuoted(out, file.name);
      WriteRefusalEnd(out,
                      Text(Message::kNothingWritten, walk.console.language));
      return kSiteExitRefused;
    }
  }
  return 0;
}

void RefuseConsolesOnHelpFiles(Console& console, const Site& site) {
  for (const SiteFile& file : site.files) {
    RefuseConsolesOnHelpFile(console, file.identity, TextLine(file.name));
  }
}

int OpenSiteFolder(Platform& os, const SiteFolder& place,
                   PlatformHandle* folder, std::string* failed) {
  const std::string existing = place.existing.empty() ? "." : place.existing;
  *failed = existing;
  if (existing.size() > static_cast<size_t>(kTextLineCapacity)) {
    return PlatformNameTooLongCode();
  }
  PlatformHandle at = kNoFolder;
  if (int error = os.OpenFolder(kNoFolder, TextLine(existing), false, &at)) {
    return error;
  }
  size_t made = 0;
  PlatformHandle below = at;
  const int error = OpenFolderBelow(os, at, place.missing, place.missing.size(),
                                    true, &below, &made);
  if (below != at || error != 0) os.Close(at);
  if (error != 0) {
    *failed = place.existing;
    for (size_t i = 0; i <= made; ++i) {
      *failed = JoinPath(*failed, place.missing[i]);
    }
    return error;
  }
  *folder = below;
  return 0;
}

int MakePageFolder(Platform& os, PlatformHandle root,
                   const std::vector<std::string>& folder) {
  PlatformHandle made = root;
  size_t failed = 0;
  if (int error = OpenFolderBelow(os, root, folder, folder.size(), true, &made,
                                  &failed)) {
    return error;
  }
  if (made != root) os.Close(made);
  return 0;
}
