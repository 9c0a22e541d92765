#include "app/site_refusals.h"

#include <string_view>
#include <unordered_map>

#include "app/conversion_run.h"
#include "app/messages.h"
#include "app/site_command.h"
#include "text/failure.h"
#include "text/text_writer.h"

namespace {

// Console texts, code page 866; each comment gives the text.
// "Предупреждение. "
constexpr std::string_view kWarning =
    "\x8F\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA5. ";
// "Папка сайта "
constexpr std::string_view kOutdirStart =
    "\x8F\xA0\xAF\xAA\xA0 \xE1\xA0\xA9\xE2\xA0 ";
// " совпадает с папкой файлов помощи "
constexpr std::string_view kOutdirMiddle =
    " \xE1\xAE\xA2\xAF\xA0\xA4\xA0\xA5\xE2 \xE1 \xAF\xA0\xAF\xAA\xAE\xA9 "
    "\xE4\xA0\xA9\xAB\xAE\xA2 \xAF\xAE\xAC\xAE\xE9\xA8 ";
// " или лежит в ней, ничего не записано."
constexpr std::string_view kOutdirEnd =
    " \xA8\xAB\xA8 \xAB\xA5\xA6\xA8\xE2 \xA2 \xAD\xA5\xA9, \xAD\xA8\xE7"
    "\xA5\xA3\xAE \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD\xAE.";
// "Страница "
constexpr std::string_view kPageStart = "\x91\xE2\xE0\xA0\xAD\xA8\xE6\xA0 ";
// " - это файл помощи "
constexpr std::string_view kPageMiddle =
    " - \xED\xE2\xAE \xE4\xA0\xA9\xAB \xAF\xAE\xAC\xAE\xE9\xA8 ";
// ", ничего не записано."
constexpr std::string_view kNothingWritten =
    ", \xAD\xA8\xE7\xA5\xA3\xAE \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD\xAE"
    ".";
// "Файлы помощи "
constexpr std::string_view kSamePageStart =
    "\x94\xA0\xA9\xAB\xEB \xAF\xAE\xAC\xAE\xE9\xA8 ";
// " и "
constexpr std::string_view kSamePageAnd = " \xA8 ";
// " дают одну страницу "
constexpr std::string_view kSamePageMiddle =
    " \xA4\xA0\xEE\xE2 \xAE\xA4\xAD\xE3 \xE1\xE2\xE0\xA0\xAD\xA8\xE6\xE3 ";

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
      Write(out, kWarning);
      Write(out, kOutdirStart);
      WriteQuoted(out, outdir);
      Write(out, kOutdirMiddle);
      WriteQuoted(out, input);
      WriteRefusalEnd(out, kOutdirEnd);
      return kSiteExitRefused;
    }
  }
  return 0;
}

int RefusePages(Walk& walk, const std::string& outdir) {
  TextWriter& out = walk.console.out;
  std::vector<std::string> pages;
  std::unordered_map<std::string, size_t> first;
  for (size_t i = 0; i < walk.site.files.size(); ++i) {
    const SiteFile& file = walk.site.files[i];
    std::string page = outdir;
    for (const std::string& part : file.page) page = JoinPath(page, part);
    const auto [found, added] = first.emplace(page, i);
    if (!added) {
      Write(out, kWarning);
      Write(out, kSamePageStart);
      WriteQuoted(out, walk.site.files[found->second].name);
      Write(out, kSamePageAnd);
      WriteQuoted(out, file.name);
      Write(out, kSamePageMiddle);
      WriteQuoted(out, page);
      WriteRefusalEnd(out, kNothingWritten);
      return kSiteExitRefused;
    }
    pages.push_back(std::move(page));
  }
  pages.push_back(JoinPath(outdir, kIndexName));
  for (const std::string& page : pages) {
    PathInfo info;
    bool there = false;
    if (int error = InspectOrMissing(walk.os, page, &info, &there)) {
      return Unknown(page, error);
    }
    if (!there) continue;
    for (const SiteFile& file : walk.site.files) {
      if (!SameFile(file.identity, info.identity)) continue;
      Write(out, kWarning);
      Write(out, kPageStart);
      WriteQuoted(out, page);
      Write(out, kPageMiddle);
      WriteQuoted(out, file.name);
      WriteRefusalEnd(out, kNothingWritten);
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

int MakeFolders(Platform& os, const std::string& existing,
                const std::vector<std::string>& missing, std::string* failed) {
  std::string path = existing;
  for (const std::string& part : missing) {
    path = JoinPath(path, part);
    if (path.size() > static_cast<size_t>(kTextLineCapacity)) {
      *failed = path;
      return PlatformNameTooLongCode();
    }
    if (int error = os.MakeFolder(TextLine(path))) {
      *failed = path;
      return error;
    }
  }
  return 0;
}
