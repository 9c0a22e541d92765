// What the site learns of a help file and of its page on their way, apart
// from the passes themselves: the line of every topic and the Contents
// title from the first pass's bytes, and the links counted in the page's
// bytes.
#ifndef VELLOMAR_APP_SITE_WATCH_H_
#define VELLOMAR_APP_SITE_WATCH_H_

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "convert/help_facts.h"
#include "text/byte_stream.h"

// A title line as plain text for the index: without its "$", "#"
// characters, centring, colour codes (marker) and links (their text
// stays); doubled specials once; in UTF-8, blanks at both ends trimmed.
std::string PlainTitle(std::string_view line, char marker,
                       TextEncoding encoding);

// What the first pass's bytes tell beyond the facts: the line of every
// topic (the first line of each name, as the first pass keeps one topic a
// name), and the first title line of the topics that may be the Contents
// topic (the first one, and those named "contents" in any letter case:
// the facts know the title of "Contents" alone). Fed every byte of the help
// file in order.
struct TopicLineWatch {
  std::vector<long> topicLines;
  std::unordered_set<std::string> names;
  struct Title {
    int topic = -1;
    std::string line;  // as the file writes it, "$" included
  };
  std::vector<Title> titles;

  // Internal: where the bytes stand.
  long line = 1;
  bool lineStart = true;
  bool fileStart = true;
  int marks = 0;         // bytes of a byte order mark at the file's start
  bool keeping = false;  // this line is kept, being a topic's or a title's
  std::string kept;
  bool inHeader = true;
  int awaiting = -1;  // the topic whose title line may follow
};
void WatchBytes(TopicLineWatch& watch, const char* bytes, int size);
// At the end of the bytes: a last line without a line end counts too.
void FinishWatch(TopicLineWatch& watch);
// The title of the file's Contents topic as PlainTitle gives it, or the
// topic's name when its title is not known; empty for a file of no topic.
std::string ContentsTitle(const TopicLineWatch& watch, const HelpFacts& facts);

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

#endif  // VELLOMAR_APP_SITE_WATCH_H_
