#include "app/site.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "app/messages.h"
#include "app/site_check.h"
#include "app/site_model.h"
#include "app/usage.h"
#include "convert/first_pass.h"
#include "html/html_page.h"
#include "html/site_index.h"
#include "platform/file_stream.h"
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
// "Файлы помощи (.hlf) не найдены."
constexpr std::string_view kNoHelpFiles =
    "\x94\xA0\xA9\xAB\xEB \xAF\xAE\xAC\xAE\xE9\xA8 (.hlf) \xAD\xA5 \xAD"
    "\xA0\xA9\xA4\xA5\xAD\xEB.";
// "Файл помощи не конвертирован: "
constexpr std::string_view kFileFailed =
    "\x94\xA0\xA9\xAB \xAF\xAE\xAC\xAE\xE9\xA8 \xAD\xA5 \xAA\xAE\xAD\xA2"
    "\xA5\xE0\xE2\xA8\xE0\xAE\xA2\xA0\xAD: ";
// "Файлов помощи: "
constexpr std::string_view kSummaryFiles =
    "\x94\xA0\xA9\xAB\xAE\xA2 \xAF\xAE\xAC\xAE\xE9\xA8: ";
// ", страниц: "
constexpr std::string_view kSummaryPages = ", \xE1\xE2\xE0\xA0\xAD\xA8\xE6: ";
// ", ссылок: "
constexpr std::string_view kSummaryLinks = ", \xE1\xE1\xEB\xAB\xAE\xAA: ";
// ", из них без адреса: "
constexpr std::string_view kSummaryUnresolved =
    ", \xA8\xA7 \xAD\xA8\xE5 \xA1\xA5\xA7 \xA0\xA4\xE0\xA5\xE1\xA0: ";
// ". Оглавление: "
constexpr std::string_view kSummaryIndex =
    ". \x8E\xA3\xAB\xA0\xA2\xAB\xA5\xAD\xA8\xA5: ";
// "Чтение файлов помощи: "
constexpr std::string_view kReading =
    "\x97\xE2\xA5\xAD\xA8\xA5 \xE4\xA0\xA9\xAB\xAE\xA2 \xAF\xAE\xAC\xAE"
    "\xE9\xA8: ";
// "Запись страниц: "
constexpr std::string_view kWriting =
    "\x87\xA0\xAF\xA8\xE1\xEC \xE1\xE2\xE0\xA0\xAD\xA8\xE6: ";
// "Проверка файлов помощи: "
constexpr std::string_view kChecking =
    "\x8F\xE0\xAE\xA2\xA5\xE0\xAA\xA0 \xE4\xA0\xA9\xAB\xAE\xA2 \xAF\xAE"
    "\xAC\xAE\xE9\xA8: ";
// " из "
constexpr std::string_view kOf = " \xA8\xA7 ";

constexpr std::string_view kCheckOption = "--check";
constexpr std::string_view kMainHelpOption = "--main-help";
constexpr std::string_view kUtf8PageOption = "--utf-8";
constexpr std::string_view kIndexName = "index.html";

// ---------------------------------------------------------------------------
// The command line.

struct SiteCommand {
  bool check = false;
  std::string outdir;
  std::vector<std::string> inputs;
  int jobs = 0;  // 0: the processors this process may use
  bool mainHelpGiven = false;
  std::string mainHelp;
};

bool TakesValue(const std::vector<std::string>& arguments, size_t at) {
  return at + 1 < arguments.size() && !arguments[at + 1].empty() &&
         arguments[at + 1][0] != '-';
}

// False for a command line the usage screen is to answer.
bool ReadSiteCommand(const std::vector<std::string>& arguments,
                     SiteCommand* command) {
  command->check = std::find(arguments.begin(), arguments.end(),
                             std::string(kCheckOption)) != arguments.end();
  bool outdirGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kSiteOption) {
      if (command->check || outdirGiven) continue;
      if (!TakesValue(arguments, i)) return false;
      command->outdir = arguments[++i];
      outdirGiven = true;
    } else if (argument == kJobsOption) {
      if (!TakesValue(arguments, i)) return false;
      const std::string& value = arguments[++i];
      long jobs = 0;
      for (char c : value) {
        if (c < '0' || c > '9' || jobs > kMaxJobs) return false;
        jobs = jobs * 10 + (c - '0');
      }
      if (jobs < 1 || jobs > kMaxJobs) return false;
      command->jobs = static_cast<int>(jobs);
    } else if (argument == kMainHelpOption) {
      if (!TakesValue(arguments, i)) return false;
      command->mainHelp = arguments[++i];
      command->mainHelpGiven = true;
    } else if (argument == kCheckOption || argument == kUtf8PageOption) {
      // A site's pages are UTF-8 anyway.
    } else if (argument.size() > 2 && argument[0] == '-' &&
               argument[1] == '-') {
      return false;
    } else {
      command->inputs.push_back(argument);
    }
  }
  return (command->check || outdirGiven) && !command->inputs.empty();
}

// ---------------------------------------------------------------------------
// Messages.

void WriteQuoted(TextWriter& out, std::string_view text) {
  Write(out, '"');
  Write(out, text);
  Write(out, '"');
}

void WriteFileFailure(Console& console, std::string_view name,
                      const RunFailure& failure) {
  Write(console.err, kFileFailed);
  Write(console.err, name);
  WriteLineEnd(console.err);
  WriteFailureLine(failure);
}

void WriteRefusalEnd(TextWriter& out, std::string_view end) {
  Write(out, end);
  WriteLineEnd(out);
}

// ---------------------------------------------------------------------------
// Finding the help files.

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string path(folder);
  if (path.back() != '/' && path.back() != '\\') path += '/';
  path.append(name);
  return path;
}

struct Walk {
  Platform& os;
  Console& console;
  Site& site;
  // The INPUT folders, by name and identity.
  std::vector<std::pair<std::string, FileIdentity>> inputFolders;
  // The help files found so far, by identity.
  std::set<std::pair<std::uint64_t, std::uint64_t>> found;
  int status = 0;  // the first failure's code
  // What the walk has to say waits until the consoles are known not to be
  // help files that it would reach.
  std::vector<std::function<void()>> reports;
};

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

void FindHelpFiles(Walk& walk, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs) {
    if (!FitsAName(walk, input)) continue;
    PathInfo info;
    if (int error = walk.os.Inspect(TextLine(input), &info)) {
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

// ---------------------------------------------------------------------------
// The refusals, made before anything is written.

// OUTDIR as it will be made: the part of it that is there already, as the
// file system finds it, then the rest with "." and ".." taken as they will
// be once the folders are made.
struct SiteFolder {
  std::string existing;  // "" for the current folder
  std::vector<std::string> missing;
  std::string Path() const {
    std::string path = existing;
    for (const std::string& part : missing) path = JoinPath(path, part);
    return path;
  }
};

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

// The identities of the folder and every folder above it, to the root.
int FoldersUp(Platform& os, std::string name,
              std::vector<FileIdentity>* chain) {
  if (name.empty()) name = ".";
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

// OUTDIR that is an INPUT folder or lies inside one: its pages would be
// found as help files' neighbours, and written among them. Returns 0, the
// refusal's status, or the error of a folder that cannot be told.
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

// A page that would take a help file's place, or two help files that
// would share a page. Returns 0, the refusal's status, or the error of a
// page that cannot be told.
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

// Nothing the run says may reach a help file it reads.
bool RefuseConsolesOnHelpFiles(Walk& walk) {
  for (const SiteFile& file : walk.site.files) {
    const bool output = SameFile(walk.console.output.Identity(), file.identity);
    const bool error = SameFile(walk.console.error.Identity(), file.identity);
    if (!output && !error) continue;
    RunFailure failure{kErrorBusy, "OpenRead", TextLine(file.name)};
    failure.reason = output ? "standard output is the help file"
                            : "standard error is the help file";
    if (!error) WriteFailureLine(failure);
    walk.status = kErrorBusy;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The two passes, one help file per thread.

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
  // The help file kept open from the first pass to the second.
  std::unique_ptr<FileStream> kept;
};

// The bytes of the first pass, watched on their way.
class WatchedSource final : public ByteSource {
 public:
  WatchedSource(ByteSource& source, TopicLineWatch& watch)
      : source_(source), watch_(watch) {}
  int Read(char* buffer, int size, int* count) override {
    const int error = source_.Read(buffer, size, count);
    if (error == 0) WatchBytes(watch_, buffer, *count);
    return error;
  }
  int Rewind() override {
    watch_ = TopicLineWatch();
    return source_.Rewind();
  }
  int Close() override { return source_.Close(); }

 private:
  ByteSource& source_;
  TopicLineWatch& watch_;
};

// The page on its way to its file: every link counted, and those that have
// no address (an anchor with a title instead of the address), in one search
// of the bytes that looks across the writes' boundaries.
class LinkCounter final : public ByteSink {
 public:
  explicit LinkCounter(ByteSink& sink) : sink_(sink) {}
  int Write(const char* bytes, int size) override {
    Count(std::string_view(bytes, static_cast<size_t>(size)));
    return sink_.Write(bytes, size);
  }
  int Close() override { return sink_.Close(); }
  bool PassesOn() const override { return sink_.PassesOn(); }
  long links() const { return links_; }
  long withoutAddress() const { return withoutAddress_; }

 private:
  static constexpr std::string_view kLink = "<a class=\"link1\" ";

  // Each place a link may start is looked at once, when the byte after the
  // link's start is there too ("h" of "href=", "t" of "title="): those of
  // the last bytes wait for the next write in carry_.
  void Count(std::string_view chunk) {
    const size_t n = kLink.size();
    if (chunk.size() <= n) {
      std::string window = carry_;
      window.append(chunk);
      CountStarts(window);
      carry_ = window.substr(window.size() > n ? window.size() - n : 0);
      return;
    }
    std::string head = carry_;
    head.append(chunk.substr(0, n));
    CountStarts(head);
    CountStarts(chunk);
    carry_.assign(chunk.substr(chunk.size() - n));
  }

  // The links that start in text with the byte after their start in text.
  void CountStarts(std::string_view text) {
    if (text.size() <= kLink.size()) return;
    const std::string_view starts = text.substr(0, text.size() - 1);
    for (auto at = starts.begin();;) {
      at = std::search(at, starts.end(), searcher_);
      if (at == starts.end()) return;
      ++links_;
      if (*(at + static_cast<std::ptrdiff_t>(kLink.size())) == 't') {
        ++withoutAddress_;
      }
      ++at;
    }
  }

  ByteSink& sink_;
  std::boyer_moore_horspool_searcher<std::string_view::const_iterator>
      searcher_{kLink.begin(), kLink.end()};
  std::string carry_;
  long links_ = 0;
  long withoutAddress_ = 0;
};

// The page of a check goes nowhere.
class DiscardSink final : public ByteSink {
 public:
  int Write(const char*, int) override { return 0; }
  int Close() override { return 0; }
  bool PassesOn() const override { return false; }
};

// The links out of one help file, answered from the site. A check answers
// none, so that the conversion tells each one's line; what each reaches is
// kept all the same.
class SiteLinks final : public OtherFiles, public Translations {
 public:
  SiteLinks(const Site& site, int file, bool check, FileResult& result)
      : site_(site), file_(file), check_(check), result_(result) {}
  bool Address(std::string_view target, std::string* address) override {
    auto found = result_.crossLinks.find(std::string(target));
    if (found == result_.crossLinks.end()) {
      found = result_.crossLinks
                  .emplace(std::string(target),
                           ResolveCrossLink(site_, file_, target))
                  .first;
    }
    const CrossLink& link = found->second;
    if (link.outcome == CrossOutcome::kResolved && link.topic >= 0) {
      result_.reached.emplace(link.file, link.topic);
    }
    if (check_) return false;
    if (link.outcome != CrossOutcome::kResolved &&
        link.outcome != CrossOutcome::kNoTopic) {
      return false;
    }
    *address = link.address;
    return true;
  }
  void LinksFor(std::string_view topic,
                std::vector<LanguageLink>* links) override {
    TranslationLinks(site_, file_, topic, links);
  }

 private:
  const Site& site_;
  int file_;
  bool check_;
  FileResult& result_;
};

// What every thread uses, apart from the help file at hand.
struct Passes {
  Platform& os;
  Site& site;
  std::vector<FileResult>& results;
  bool check = false;
  std::string outdir;       // as it is made
  std::string mainHelpUrl;  // "--main-help" naming no help file of the site
};

void CloseQuietly(FileStream& stream) {
  if (stream.IsOpen()) stream.Close();
}

void ScanFile(Passes& passes, size_t index) {
  SiteFile& file = passes.site.files[index];
  FileResult& result = passes.results[index];
  const TextLine name(file.name);
  FileStream local(passes.os);
  if (file.keptOpen) result.kept = std::make_unique<FileStream>(passes.os);
  FileStream& stream = file.keptOpen ? *result.kept : local;
  try {
    if (int error = stream.Open(name, OpenMode::kRead)) {
      result.openError = error;
      result.kept.reset();
      return;
    }
    if (int error = stream.KeepCopyForRewind()) {
      FailRun(error, "taking a temporary copy of", name);
    }
    TopicLineWatch watch;
    WatchedSource source(stream, watch);
    auto reader = std::make_unique<LineReader>();
    BindReading(*reader, source, name);
    file.facts = ScanHelp(*reader);
    // A file kept open is read again from its copy.
    if (!file.keptOpen) Close(*reader);
    FinishWatch(watch);
    file.title = ContentsTitle(watch, file.facts);
    file.topicLines = std::move(watch.topicLines);
    file.scanned = true;
  } catch (const RunFailure& failure) {
    result.failure = failure;
    if (result.kept) CloseQuietly(*result.kept);
  }
  CloseQuietly(local);
}

std::string PagePath(const Passes& passes, const SiteFile& file) {
  std::string page = passes.outdir;
  for (const std::string& part : file.page) page = JoinPath(page, part);
  return page;
}

// A page buffer for each thread of the second pass; when it cannot be had,
// its error fails each of the thread's files.
struct PageBuffer {
  explicit PageBuffer(Platform& os) : os_(os) {
    error = os_.Allocate(kOutputBufferSize, &memory);
    if (error != 0) memory = nullptr;
  }
  PageBuffer(PageBuffer&& other) noexcept
      : os_(other.os_), memory(other.memory), error(other.error) {
    other.memory = nullptr;
  }
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  ~PageBuffer() {
    if (memory != nullptr) os_.Release(memory);
  }
  Platform& os_;
  char* memory = nullptr;
  int error = 0;
};

void WriteFile(Passes& passes, size_t index, const PageBuffer& buffer) {
  const SiteFile& file = passes.site.files[index];
  FileResult& result = passes.results[index];
  if (!file.scanned || result.failure) {
    if (result.kept) CloseQuietly(*result.kept);
    result.kept.reset();
    return;
  }
  const TextLine name(file.name);
  const TextLine pageName(PagePath(passes, file));
  FileStream helpStream(passes.os);
  FileStream pageStream(passes.os);
  try {
    auto reader = std::make_unique<LineReader>();
    if (result.kept) {
      if (int error = result.kept->Rewind()) FailRun(error, "Reopen", name);
      BindReading(*reader, *result.kept, name);
    } else if (int error = TryOpenRead(*reader, helpStream, name)) {
      result.openError = error;
      return;
    }
    FileStream& help = result.kept ? *result.kept : helpStream;
    DiscardSink nowhere;
    ByteSink* sink = &nowhere;
    if (!passes.check) {
      // Create opens, locks and binds the page; it is written through the
      // counter instead.
      TextWriter opened;
      Create(opened, pageStream, pageName, help.Identity());
      sink = &pageStream;
    }
    LinkCounter counter(*sink);
    TextWriter page;
    BindWriting(page, counter, pageName);
    if (buffer.error == kErrorNoMemory) {
      FailRunOwnCode(kErrorNoMemory, "taking the page buffer for", pageName);
    }
    if (buffer.error != 0) {
      FailRun(buffer.error, "taking the page buffer for", pageName);
    }
    SetBuffer(page, buffer.memory, kOutputBufferSize);
    SiteLinks links(passes.site, static_cast<int>(index), passes.check, result);
    ConvertOptions options;
    options.mainHelp = passes.mainHelpUrl;
    options.check = &result.log;
    options.utf8Page = true;
    options.otherFiles = &links;
    options.translations = &links;
    StringSink warnings(&result.warnings);
    WritePage(*reader, page, name, file.facts, &warnings, options);
    Close(*reader);
    Close(page);
    result.links = counter.links();
    result.withoutAddress = counter.withoutAddress();
    result.written = !passes.check;
  } catch (const RunFailure& failure) {
    result.failure = failure;
  }
  if (result.kept) CloseQuietly(*result.kept);
  result.kept.reset();
  CloseQuietly(helpStream);
  CloseQuietly(pageStream);
}

// The progress line on a terminal: the files done so far.
struct Progress {
  Console& console;
  bool shown;
  std::string_view label;
  size_t total;
  size_t width = 0;
};

void ShowProgress(Progress& progress, size_t done) {
  if (!progress.shown) return;
  std::string line = "\r";
  line += progress.label;
  line += std::to_string(done);
  line += kOf;
  line += std::to_string(progress.total);
  // A shorter line covers what is left of a longer one.
  if (line.size() < progress.width)
    line.append(progress.width - line.size(), ' ');
  progress.width = line.size();
  Write(progress.console.err, line);
}

void ClearProgress(Progress& progress) {
  if (!progress.shown || progress.width == 0) return;
  Write(progress.console.err,
        "\r" + std::string(progress.width - 1, ' ') + "\r");
  progress.width = 0;
}

// Runs work for every file, jobs threads at once, each taking the next file
// in the order given as it is free; the files' results never depend on
// which thread took them. Every thread starts with start(), whose result
// it keeps.
template <typename Start, typename Work>
void ForEachFile(const std::vector<size_t>& order, int jobs, Progress& progress,
                 Start start, Work work) {
  const size_t count = order.size();
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;
  auto worker = [&] {
    auto own = start();
    for (;;) {
      const size_t at = next++;
      if (at >= count) break;
      work(own, order[at]);
      {
        std::lock_guard<std::mutex> lock(mutex);
        ++done;
      }
      finished.notify_one();
    }
  };
  const size_t threads =
      std::max<size_t>(1, std::min<size_t>(count, static_cast<size_t>(jobs)));
  std::vector<std::thread> running;
  for (size_t i = 0; i < threads; ++i) running.emplace_back(worker);
  {
    std::unique_lock<std::mutex> lock(mutex);
    size_t shown = static_cast<size_t>(-1);
    while (done < count) {
      if (done != shown) {
        shown = done;
        lock.unlock();
        ShowProgress(progress, shown);
        lock.lock();
      }
      finished.wait_for(lock, std::chrono::milliseconds(100));
    }
  }
  for (std::thread& thread : running) thread.join();
  ShowProgress(progress, count);
}

// ---------------------------------------------------------------------------
// After the passes.

// The names of the topics a link from another help file reaches.
std::vector<std::unordered_set<std::string>> ReachedFromOtherFiles(
    const Site& site, const std::vector<FileResult>& results) {
  std::vector<std::unordered_set<std::string>> reached(site.files.size());
  for (const FileResult& result : results) {
    for (const auto& [file, topic] : result.reached) {
      const TopicNames& names =
          site.files[static_cast<size_t>(file)].facts.topics;
      reached[static_cast<size_t>(file)].emplace(
          names.topics[static_cast<size_t>(topic)]);
    }
  }
  return reached;
}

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

int WriteIndex(Platform& os, const std::string& path, const std::string& page) {
  FileStream stream(os);
  const TextLine name(path);
  int status = 0;
  try {
    TextWriter index;
    Create(index, stream, name);
    std::vector<char> buffer(kOutputBufferSize);
    SetBuffer(index, buffer.data(), kOutputBufferSize);
    Write(index, page);
    Close(index);
  } catch (const RunFailure& failure) {
    WriteFailureLine(failure);
    status = failure.code;
  }
  CloseQuietly(stream);
  return status;
}

// The findings of one help file in a site: its conversion's, with the links
// out of it as the site resolves them and the topics that other files
// reach counted as reached, and its topics that a translation lacks.
std::vector<SiteFinding> FindingsOf(
    const Site& site, size_t index, const FileResult& result,
    const std::unordered_set<std::string>& reached) {
  const SiteFile& file = site.files[index];
  std::vector<SiteFinding> findings;
  for (const Finding& finding : result.log.findings) {
    SiteFinding line;
    line.line = finding.line;
    if (finding.kind == FindingKind::kUnreachedTopic &&
        reached.count(finding.first) != 0) {
      continue;
    }
    if (finding.kind == FindingKind::kMainHelpLink ||
        finding.kind == FindingKind::kOtherFileLink) {
      const std::string target = finding.kind == FindingKind::kMainHelpLink
                                     ? ":" + finding.first
                                     : finding.first;
      const auto found = result.crossLinks.find(target);
      if (found != result.crossLinks.end()) {
        const CrossLink& link = found->second;
        if (link.outcome == CrossOutcome::kResolved) continue;
        if (link.outcome == CrossOutcome::kNoFile) {
          line.kind = SiteFindingKind::kNoFile;
          line.name = target;
          line.file = link.folder;
          findings.push_back(std::move(line));
          continue;
        }
        if (link.outcome == CrossOutcome::kNoTopic) {
          const SiteFile& to = site.files[static_cast<size_t>(link.file)];
          line.kind = SiteFindingKind::kNoTopic;
          line.name = target;
          line.file = to.name;
          if (link.topic >= 0) {
            line.sentTo =
                to.facts.topics.topics[static_cast<size_t>(link.topic)];
          }
          line.sentToEncoding = to.facts.encoding;
          findings.push_back(std::move(line));
          continue;
        }
      }
    }
    line.finding = finding;
    findings.push_back(std::move(line));
  }
  const TopicNames& names = file.facts.topics;
  for (size_t k = 0; k < names.topics.size(); ++k) {
    const std::string_view topic = names.topics[k];
    for (int other : file.translations) {
      const SiteFile& translation = site.files[static_cast<size_t>(other)];
      if (HasTopicNamed(translation, topic, file.facts.encoding)) continue;
      SiteFinding line;
      line.line = k < file.topicLines.size() ? file.topicLines[k] : 0;
      line.kind = SiteFindingKind::kUntranslated;
      line.name = topic;
      line.file = translation.name;
      line.label = translation.label;
      findings.push_back(std::move(line));
    }
  }
  return findings;
}

// Each help file's failure, by its name, in their order; returns the code
// of the first.
int ReportFailures(Console& console, const Site& site,
                   const std::vector<FileResult>& results) {
  int status = 0;
  for (size_t i = 0; i < site.files.size(); ++i) {
    const FileResult& result = results[i];
    const std::string& name = site.files[i].name;
    if (result.openError != 0) {
      WriteNotFound(console, TextLine(name), result.openError);
      if (status == 0) status = result.openError;
    } else if (result.failure) {
      WriteFileFailure(console, name, *result.failure);
      if (status == 0) status = result.failure->code;
    }
  }
  return status;
}

// The warnings of each help file, each line after the file's name.
void ReportWarnings(Console& console, const Site& site,
                    const std::vector<FileResult>& results) {
  for (size_t i = 0; i < site.files.size(); ++i) {
    std::string_view warnings = results[i].warnings;
    while (!warnings.empty()) {
      const size_t end = warnings.find('\n');
      const std::string_view line = warnings.substr(
          0, end == std::string_view::npos ? warnings.size() : end + 1);
      Write(console.err, site.files[i].name);
      Write(console.err, ": ");
      Write(console.err, line);
      warnings.remove_prefix(line.size());
    }
  }
}

void WriteSummary(Console& console, const Site& site,
                  const std::vector<FileResult>& results,
                  const std::string& indexPath) {
  long pages = 0;
  long links = 0;
  long withoutAddress = 0;
  for (const FileResult& result : results) {
    if (result.written) ++pages;
    links += result.links;
    withoutAddress += result.withoutAddress;
  }
  TextWriter& out = console.out;
  Write(out, kSummaryFiles);
  Write(out, std::to_string(site.files.size()));
  Write(out, kSummaryPages);
  Write(out, std::to_string(pages));
  Write(out, kSummaryLinks);
  Write(out, std::to_string(links));
  Write(out, kSummaryUnresolved);
  Write(out, std::to_string(withoutAddress));
  Write(out, kSummaryIndex);
  Write(out, indexPath);
  WriteLineEnd(out);
}

// Makes the folder and those above it that are missing; 0 or the error.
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

}  // namespace

bool IsSiteCommand(const std::vector<std::string>& arguments) {
  return std::find(arguments.begin(), arguments.end(),
                   std::string(kSiteOption)) != arguments.end();
}

int RunSite(Platform& os, Console& console,
            const std::vector<std::string>& arguments) {
  SiteCommand command;
  if (!ReadSiteCommand(arguments, &command)) {
    PrintUsage(console.out);
    PrintOptions(console.out);
    return kSiteExitUsage;
  }
  int jobs = command.jobs;
  if (jobs == 0 && os.CountProcessors(&jobs) != 0) jobs = 1;
  jobs = std::clamp(jobs, 1, kMaxJobs);

  Site site;
  Walk walk{os, console, site, {}, {}, 0, {}};
  FindHelpFiles(walk, command.inputs);
  if (RefuseConsolesOnHelpFiles(walk)) return walk.status;
  for (const auto& report : walk.reports) report();
  if (site.files.empty()) {
    if (walk.status != 0) return walk.status;
    Write(console.out, kNoHelpFiles);
    WriteLineEnd(console.out);
    return kSiteExitRefused;
  }
  SiteFolder place;
  std::string outdir;
  if (!command.check) {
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
  Passes passes{os, site, results, command.check, outdir, mainHelpUrl};
  Progress progress{console, PlatformIsTerminal(StandardStream::kError),
                    kReading, site.files.size()};
  // The largest first, so that no thread is left with a large one at the
  // end while the others wait.
  std::vector<size_t> order(site.files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&site](size_t a, size_t b) {
    return site.files[a].size > site.files[b].size;
  });
  ForEachFile(
      order, jobs, progress, [] { return 0; },
      [&](int, size_t index) { ScanFile(passes, index); });
  BuildSite(site);

  if (!command.check) {
    std::string failed;
    if (int error = MakeFolders(os, place.existing, place.missing, &failed)) {
      ClearProgress(progress);
      WriteFailureLine(
          RunFailure{error, "making the folder", TextLine(failed)});
      return error;
    }
    // Each folder of pages once, in the order of the files.
    std::unordered_map<std::string, int> made;
    for (size_t i = 0; i < site.files.size(); ++i) {
      const std::vector<std::string> folder = PageFolder(site.files[i]);
      std::string key;
      for (const std::string& part : folder) key = JoinPath(key, part);
      auto [at, added] = made.emplace(key, 0);
      if (added) at->second = MakeFolders(os, outdir, folder, &failed);
      if (at->second != 0 && !results[i].failure && results[i].openError == 0) {
        results[i].failure = RunFailure{at->second, "making the folder",
                                        TextLine(JoinPath(outdir, key))};
      }
    }
  }
  progress.label = command.check ? kChecking : kWriting;
  ForEachFile(
      order, jobs, progress, [&os] { return PageBuffer(os); },
      [&](PageBuffer& buffer, size_t index) {
        WriteFile(passes, index, buffer);
      });
  ClearProgress(progress);

  const auto reached = ReachedFromOtherFiles(site, results);
  if (command.check) {
    int status = 0;
    bool found = false;
    for (size_t i = 0; i < site.files.size(); ++i) {
      const FileResult& result = results[i];
      const SiteFile& file = site.files[i];
      if (result.openError != 0) {
        WriteNotFound(console, TextLine(file.name), result.openError);
        if (status == 0) status = result.openError;
        continue;
      }
      if (result.failure) {
        WriteFileFailure(console, file.name, *result.failure);
        if (status == 0) status = result.failure->code;
        continue;
      }
      std::vector<SiteFinding> findings =
          FindingsOf(site, i, result, reached[i]);
      if (WriteSiteFindings(console, file.name, file.facts.encoding, findings) >
          0) {
        found = true;
      }
    }
    if (walk.status != 0) return walk.status;
    if (status != 0) return status;
    return found ? kSiteExitRefused : 0;
  }

  ReportWarnings(console, site, results);
  int status = ReportFailures(console, site, results);
  const std::string indexPath = JoinPath(outdir, kIndexName);
  const int indexStatus =
      WriteIndex(os, indexPath, SiteIndexPage(IndexOf(site, results, reached)));
  WriteSummary(console, site, results, indexPath);
  if (walk.status != 0) return walk.status;
  if (status != 0) return status;
  return indexStatus;
}
