#include "app/site_passes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "app/site_index_file.h"
#include "app/site_page_file.h"
#include "html/html_page.h"
#include "html/plain_text.h"
#include "html/search_index.h"
#include "platform/file_stream.h"
#include "text/console_text.h"
#include "text/failure.h"
#include "text/message_table.h"
#include "text/text_writer.h"

namespace {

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

// Two identities that are both known and differ: where one is unknown,
// the bytes' hash tells after the second pass.
bool OtherFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && !SameFile(a, b);
}

void ScanFile(Passes& passes, size_t index) {
  SiteFile& file = passes.site.files[index];
  FileResult& result = passes.results[index];
  const TextLine name(file.name);
  auto help = std::make_unique<HelpFileRun>(passes.os);
  try {
    if (int error = help->Open(name)) {
      result.openError = error;
      return;
    }
    help->KeepCopyForRewind();
    file.firstPassIdentity = help->Identity();
    file.facts = help->FirstPass();
    // A file kept open is read again from its copy.
    if (file.keptOpen) {
      result.kept = std::move(help);
    } else {
      help->Close();
    }
    file.title = ContentsTitle(file.facts);
    file.scanned = true;
  } catch (const RunFailure& failure) {
    result.failure = failure;
  }
  if (help) help->CloseQuietly();
}

std::string PagePath(const Passes& passes, const SiteFile& file) {
  std::string page = passes.outdir;
  for (const std::string& part : file.page) page = JoinPath(page, part);
  return page;
}

void WriteFile(Passes& passes, size_t index, const PageBuffer& buffer) {
  const SiteFile& file = passes.site.files[index];
  FileResult& result = passes.results[index];
  std::unique_ptr<HelpFileRun> help = std::move(result.kept);
  if (!file.scanned || result.failure) {
    if (help) help->CloseQuietly();
    return;
  }
  const TextLine name(file.name);
  const std::string pagePath = PagePath(passes, file);
  const TextLine pageName(pagePath);
  // Whole or not at all: the old page stays until the new one is.
  SitePageFile pageFile(passes.os, passes.folder, file.page, pageName);
  FileStream pageStream(passes.os);
  try {
    if (help) {
      help->Rewind();
    } else {
      // The name may lead elsewhere by now: to another file, a device or
      // a FIFO, which would never end or never begin. It is looked at
      // before it is opened, and the file opened is the one the first pass
      // read, or the run of this file ends.
      PathInfo info;
      if (passes.os.Inspect(name, &info) == 0 &&
          (info.kind != PathKind::kFile ||
           OtherFile(info.identity, file.firstPassIdentity))) {
        FailRunOwnCode(kErrorChanged, "Open", name);
      }
      help = std::make_unique<HelpFileRun>(passes.os);
      if (int error = help->Open(name)) {
        result.openError = error;
        return;
      }
      if (OtherFile(help->Identity(), file.firstPassIdentity)) {
        FailRunOwnCode(kErrorChanged, "Open", name);
      }
    }
    DiscardSink nowhere;
    ByteSink* sink = &nowhere;
    if (!passes.check) {
      // The page is made new under its unfinished name, no symbolic link
      // on its way from OUTDIR followed, and locked and bound; it is
      // written through its stream, the writer bound to it here being
      // another.
      TextWriter opened;
      pageFile.Create(opened, pageStream, help->Identity());
      sink = &pageStream;
    }
    TextWriter page;
    BindWriting(page, *sink, pageName);
    SetPageBuffer(page, buffer, pageName);
    SiteLinks links(passes.site, static_cast<int>(index), passes.check, result);
    ConvertOptions options;
    options.mainHelp = passes.mainHelpUrl;
    // The findings are the check's alone: no page shows them.
    if (passes.check) options.check = &result.log;
    options.utf8Page = true;
    options.warningLineEnd = PlatformMessageLineEnd();
    options.language = passes.language;
    ApplyLayout(passes.layout, PageLayout::kFar, &options);
    options.otherFiles = &links;
    options.translations = &links;
    // FAR's layout in the site's frame; the page of lines as it is, its
    // title the plugin's name and not the help file's path.
    SitePage site;
    TextLine title(NameOfPath(file.name));
    if (options.layout == PageLayout::kFar) {
      site = SitePageOf(passes.site, static_cast<int>(index));
      options.site = &site;
    } else {
      // The title is code page 866: ASCII as it is, else the plugin's
      // name when the code page holds it.
      std::string cp866;
      bool ascii = true;
      for (char c : file.plugin)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
      if (ascii) cp866 = file.plugin;
      if ((ascii || ConvertsExactlyToCp866(file.plugin, &cp866)) &&
          cp866.size() <= static_cast<size_t>(kTextLineCapacity)) {
        title = TextLine(cp866);
      }
    }
    StringSink warnings(&result.warnings);
    // The search index's text comes of the same pass as the page.
    std::unique_ptr<PlainText> plain;
    if (!passes.check) plain = std::make_unique<PlainText>(file.facts);
    const PageCounts counts = help->SecondPass(page, title, file.facts,
                                               &warnings, options, plain.get());
    help->Close();
    Close(page);
    pageFile.Finish();
    if (plain) {
      const SearchFile search{
          RelativeAddress({}, file.page),
          TextToUtf8(NameOfPath(file.name), TextEncoding::kCp866), file.title,
          file.label};
      result.searchEntry = SearchIndexEntry(search, plain->topics());
    }
    result.links = counts.links;
    result.withoutAddress = counts.withoutAddress;
    result.written = !passes.check;
  } catch (const RunFailure& failure) {
    result.failure = failure;
  }
  if (help) help->CloseQuietly();
  if (pageStream.IsOpen()) pageStream.Close();
  // A page that failed goes with its unfinished file; the old page stays.
  pageFile.Discard();
}

void ShowProgress(Progress& progress, size_t done) {
  if (!progress.shown) return;
  std::string line = "\r";
  line += progress.label;
  line += std::to_string(done);
  line += Text(Message::kProgressOf, progress.console.language);
  line += std::to_string(progress.total);
  // A shorter line covers what is left of a longer one.
  if (line.size() < progress.width)
    line.append(progress.width - line.size(), ' ');
  progress.width = line.size();
  Write(progress.console.err, line);
}

// Runs work for every file, jobs threads at once, each taking the next file
// in the order given as it is free; the files' results never depend on
// which thread took them. Every thread starts with start(), whose result
// it keeps. This thread, as it waits, hands each file to ended() once its
// work and that of every file before it in the order are done.
template <typename Start, typename Work, typename Ended>
void ForEachFile(const std::vector<size_t>& order, int jobs, Progress& progress,
                 Start start, Work work, Ended ended) {
  const size_t count = order.size();
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;
  std::vector<char> isDone(count, 0);
  size_t handed = 0;  // files handed to ended(), in the order
  auto worker = [&] {
    auto own = start();
    for (;;) {
      const size_t at = next++;
      if (at >= count) break;
      work(own, order[at]);
      {
        std::lock_guard<std::mutex> lock(mutex);
        ++done;
        isDone[at] = 1;
      }
      finished.notify_one();
    }
  };
  auto handOn = [&](std::unique_lock<std::mutex>& lock) {
    while (handed < count && isDone[handed]) {
      const size_t file = order[handed++];
      lock.unlock();
      ended(file);
      lock.lock();
    }
  };
  const size_t threads =
      std::max<size_t>(1, std::min<size_t>(count, static_cast<size_t>(jobs)));
  std::vector<std::thread> running;
  running.reserve(threads);
  // A thread that cannot start (no memory for its stack under ulimit -v,
  // the process's thread limit) leaves the work to those that did; with
  // none, this thread does it all.
  for (size_t i = 0; i < threads; ++i) {
    try {
      running.emplace_back(worker);
    } catch (const std::system_error&) {
      break;
    }
  }
  if (running.empty()) worker();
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
      handOn(lock);
      if (done < count) {
        finished.wait_for(lock, std::chrono::milliseconds(100));
      }
    }
    handOn(lock);
  }
  for (std::thread& thread : running) thread.join();
  ShowProgress(progress, count);
}

// The largest first, so that no thread is left with a large one at the
// end while the others wait.
std::vector<size_t> LargestFirst(const Site& site) {
  std::vector<size_t> order(site.files.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&site](size_t a, size_t b) {
    return site.files[a].size > site.files[b].size;
  });
  return order;
}

}  // namespace

Progress StartProgress(Console& console, size_t files) {
  return Progress{console, PlatformIsTerminal(StandardStream::kError),
                  Text(Message::kProgressReading, console.language), files};
}

void ClearProgress(Progress& progress) {
  if (!progress.shown || progress.width == 0) return;
  Write(progress.console.err,
        "\r" + std::string(progress.width - 1, ' ') + "\r");
  progress.width = 0;
}

void ScanFiles(Passes& passes, int jobs, Progress& progress) {
  ForEachFile(
      LargestFirst(passes.site), jobs, progress, [] { return 0; },
      [&](int, size_t index) { ScanFile(passes, index); }, [](size_t) {});
}

void WriteFiles(Passes& passes, int jobs, Progress& progress) {
  progress.label = Text(
      passes.check ? Message::kProgressChecking : Message::kProgressWriting,
      progress.console.language);
  Platform& os = passes.os;
  ForEachFile(
      LargestFirst(passes.site), jobs, progress,
      [&os] { return PageBuffer(os); },
      [&](PageBuffer& buffer, size_t index) {
        WriteFile(passes, index, buffer);
      },
      [&passes](size_t index) {
        // The file's entry goes into the search index as the pages are
        // written, and its memory with it.
        FileResult& result = passes.results[index];
        if (passes.search != nullptr && result.written) {
          passes.search->Add(result.searchEntry);
        }
        std::string().swap(result.searchEntry);
      });
}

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
