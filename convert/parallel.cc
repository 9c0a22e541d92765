#include "convert/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "convert/color_scan.h"
#include "convert/topics.h"
#include "text/byte_stream.h"
#include "text/failure.h"
#include "text/text_file.h"

namespace {

// More workers would each need segments in flight, and so memory, for
// little gain: the caller's thread, which writes the whole page, is then
// the slowest part.
constexpr int kMostWorkers = 6;
// A segment that finds no place to end within this many times its size
// ends nowhere: the rest of the help file is scanned or converted on the
// caller's thread. Only files of long lines (tens of kilobytes), or of
// little but topic, title and empty lines, come here; it keeps the memory
// of the segments in flight within a megabyte.
constexpr size_t kLongestSegmentFactor = 2;
// What the segments that the workers have hold together, with a few
// workers; with more, each holds kSmallestSegmentBytes.
constexpr int kSegmentBytesInFlight = 64 * 1024;
// Smaller segments would cost the caller's thread more in handing them
// out than the workers gain.
constexpr int kSmallestSegmentBytes = 16 * 1024;
// The page's buffers that the workers place their output on: one to fill
// while the caller's thread sends the other. More were no faster.
constexpr std::int64_t kPageBuffersPlaced = 2;
// A worker's page goes to its segment's output through a small buffer.
constexpr int kWorkerPageBufferSize = 4096;

// What the workers do with a unit.
enum class Job {
  kScan,     // the colour scan's: flag the colour pairs, check the UTF-8
  kConvert,  // the topic converter's: write the segment's page
};

// How a unit that a worker reads itself ends (FindSegmentOfUnit).
enum class UnitEnd {
  kCut,      // at a place to cut: the next unit goes on from there
  kDataEnd,  // at the end of the data, the file's or its first SUB
  kBeyond,   // the data ended before the unit's segment began
  kNoCut,    // no place to cut within reach: the rest is for one thread
  kFailed,   // a read failed
};

// The rest of the help file, read by the workers at its places: from
// origin on it is cut into units of unitBytes, and unit k's segment runs
// from the first place to cut at or after origin + k * unitBytes (unit 0's
// from origin) to the first one at or after the next unit's start. So each
// worker finds both ends of its segment from the bytes it reads itself,
// and neighbours agree on them without looking at each other. For the
// colour scan a place to cut is any line start (FindLineStart), for the
// topic converter one after a line that may end a segment (FindCutAt).
struct UnitPlan {
  ByteSource* source = nullptr;
  std::int64_t origin = 0;
  size_t unitBytes = 0;
  // A place to cut is sought this far after a unit's start, no farther.
  size_t reach = 0;
  // The bytes up to fedTo were fed to fedCheck on the caller's thread.
  std::int64_t fedTo = 0;
  Utf8Check fedCheck;
};

// A unit of the help file (UnitPlan) and what a worker made of it.
struct Unit {
  // Made by a worker converting.
  std::string output;
  std::vector<long> overlongLines;  // numbered from the segment's start
  long lines = 0;
  // Made by a worker scanning: the pairs, and the check of the segment's
  // bytes that the caller's thread did not check (UnitPlan's fedTo).
  ColorPairTable pairs;
  Utf8Check check;
  // What the worker read from the unit's start (from) on, its segment in
  // there, and how it ends.
  std::int64_t from = 0;
  std::string bytes;
  size_t begin = 0;
  size_t finish = 0;
  UnitEnd unitEnd = UnitEnd::kCut;
  int error = 0;
  // Where a converted unit's output goes on the page, once its turn came
  // (placing), and how much of it is in the page's buffers so far.
  long index = 0;  // counted from 0 in the order handed out
  std::int64_t pageStart = 0;
  std::atomic<bool> claimed{false};
  std::atomic<size_t> placed{0};
  std::atomic<bool> done{false};
};

// The page's buffers that the workers fill with their units' output in the
// page's order, each at its place, so that the caller's thread only sends
// the full ones: the page's bytes are copied on the workers rather than
// all on the caller's thread. Positions count from where the page's own
// buffer began at the handing over.
struct PagePlacement {
  char* buffers = nullptr;  // kPageBuffersPlaced of bufferSize bytes, in turn
  std::int64_t bufferSize = 0;
  std::int64_t bytes = 0;  // all of them: a position's place is it modulo this
  // The unit whose output is placed next, and where it begins.
  std::atomic<long> turn{0};
  std::int64_t nextStart = 0;  // used only by the unit whose turn it is
  // The page's bytes sent so far, whole buffers; a buffer is free again
  // once sent.
  std::atomic<std::int64_t> sent{0};
};

// Whether a segment may end after this line (its bytes before its LF): a
// line that the topic converter, in whatever state after a topic it meets
// the line, reads as a body line and then reads on. So it is not empty,
// no topic, title or dropped line, and begins with no CR, which reading
// drops, so that the byte after it would count; and it is read whole,
// since skipping the rest of a long line knows other line ends.
bool MayEndSegment(std::string_view line) {
  if (line.empty() || line.size() >= static_cast<size_t>(kHelpLineCapacity)) {
    return false;
  }
  const char first = line[0];
  return first != '@' && first != '$' && first != kCarriageReturn;
}

// A worker's files, each with its buffers inline.
struct WorkerFiles {
  TextFile help;
  TextFile page;
  char pageBuffer[kWorkerPageBufferSize];
};

// Reads on behind what the unit holds, up to upTo bytes in all, unless the
// data ends (*ended: the file's end or a SUB, which is not kept); false
// when a read fails.
bool ReadUnitOn(const UnitPlan& plan, Unit& unit, size_t upTo,
                bool* ended) {
  while (unit.bytes.size() < upTo && !*ended) {
    const size_t had = unit.bytes.size();
    const size_t part =
        std::min(upTo - had, static_cast<size_t>(kReadBufferSize));
    unit.bytes.resize(had + part);
    int got = 0;
    unit.error = plan.source->ReadAt(unit.from + static_cast<std::int64_t>(had),
                                     unit.bytes.data() + had,
                                     static_cast<int>(part), &got);
    if (unit.error != 0) return false;
    unit.bytes.resize(had + static_cast<size_t>(got));
    const void* sub = std::memchr(unit.bytes.data() + had, kEndOfFile,
                                  static_cast<size_t>(got));
    if (sub != nullptr) {
      unit.bytes.resize(static_cast<size_t>(static_cast<const char*>(sub) -
                                            unit.bytes.data()));
    }
    *ended = got == 0 || sub != nullptr;
  }
  return true;
}

// The first line start after `at` bytes of the unit, within the plan's
// reach, reading on as far as needed: npos when the data ends first or
// none is within reach (*ended tells which).
size_t FindLineStart(const UnitPlan& plan, Unit& unit, size_t at,
                     bool* ended, bool* failed) {
  size_t searched = at;
  for (;;) {
    const size_t end = std::min(unit.bytes.size(), at + plan.reach);
    if (searched < end) {
      const void* lf = std::memchr(unit.bytes.data() + searched, kLineFeed,
                                   end - searched);
      if (lf != nullptr) {
        return static_cast<size_t>(static_cast<const char*>(lf) -
                                   unit.bytes.data()) +
               1;
      }
      searched = end;
    }
    if (*ended || searched >= at + plan.reach) return std::string::npos;
    if (!ReadUnitOn(plan, unit, unit.bytes.size() + plan.unitBytes, ended)) {
      *failed = true;
      return std::string::npos;
    }
  }
}

// The first place after `at` bytes of the unit where a segment of the
// topic converter may end, within the plan's reach: after a line that
// MayEndSegment, with a byte of the data behind it, among the lines after
// the first LF at or after `at` (so that the line is found whole from
// there on). npos when the data ends first or none is within reach.
size_t FindCutAt(const UnitPlan& plan, Unit& unit, size_t at, bool* ended,
                 bool* failed) {
  const size_t limit = at + plan.reach;
  size_t searched = at;
  size_t lineStart = std::string::npos;
  for (;;) {
    const size_t end = std::min(unit.bytes.size(), limit);
    bool needMore = false;
    while (searched < end) {
      const void* lf = std::memchr(unit.bytes.data() + searched, kLineFeed,
                                   end - searched);
      if (lf == nullptr) {
        searched = end;
        break;
      }
      const size_t lineEnd = static_cast<size_t>(
          static_cast<const char*>(lf) - unit.bytes.data());
      if (lineStart != std::string::npos &&
          MayEndSegment(std::string_view(unit.bytes.data() + lineStart,
                                         lineEnd - lineStart))) {
        if (lineEnd + 1 < unit.bytes.size()) return lineEnd + 1;
        if (*ended) return std::string::npos;  // the data's last line
        needMore = true;  // whether a byte follows is yet to be read
        break;
      }
      lineStart = searched = lineEnd + 1;
    }
    if (!needMore && (*ended || searched >= limit)) return std::string::npos;
    if (!ReadUnitOn(plan, unit, unit.bytes.size() + plan.unitBytes, ended)) {
      *failed = true;
      return std::string::npos;
    }
  }
}

// Finds the ends of a unit's segment by find(plan, unit, at, ended,
// failed), reading as far as needed; false, with unitEnd told, when the
// unit has no segment to work on.
template <typename Find>
bool FindSegmentOfUnit(const UnitPlan& plan, Unit& unit, Find find) {
  unit.bytes.clear();
  unit.error = 0;
  bool ended = false;
  bool failed = false;
  // A little more than the unit, so that its end is mostly read at once.
  if (!ReadUnitOn(plan, unit, plan.unitBytes + plan.unitBytes / 4, &ended)) {
    unit.unitEnd = UnitEnd::kFailed;
    return false;
  }
  unit.begin = 0;
  if (unit.from != plan.origin) {
    unit.begin = find(plan, unit, 0, &ended, &failed);
    if (unit.begin == std::string::npos) {
      unit.unitEnd = failed  ? UnitEnd::kFailed
                     : ended ? UnitEnd::kBeyond
                             : UnitEnd::kNoCut;
      return false;
    }
  }
  unit.finish = find(plan, unit, plan.unitBytes, &ended, &failed);
  if (unit.finish != std::string::npos) {
    unit.unitEnd = UnitEnd::kCut;
  } else if (failed) {
    unit.unitEnd = UnitEnd::kFailed;
    return false;
  } else if (ended) {
    unit.unitEnd = UnitEnd::kDataEnd;
    unit.finish = unit.bytes.size();
  } else {
    unit.unitEnd = UnitEnd::kNoCut;
    return false;
  }
  return true;
}

// One unit of the topic converter: its segment's ends found from what it
// reads, then its body written as ConvertSegment does, the foot too when
// the data ends in it.
void ConvertUnit(Conversion& conversion, WorkerFiles& files,
                 const UnitPlan& plan, Unit& unit) {
  if (!FindSegmentOfUnit(plan, unit, FindCutAt)) return;
  unit.output.clear();
  unit.overlongLines.clear();
  unit.lines = 0;
  // A unit whose start and end fall on the same cut has no segment: one
  // read as a line would give an empty one.
  if (unit.begin == unit.finish && unit.unitEnd == UnitEnd::kCut) return;
  MemorySource source(std::string_view(unit.bytes.data() + unit.begin,
                                       unit.finish - unit.begin));
  StringSink sink(&unit.output);
  BindReading(files.help, source, files.help.name);
  BindWriting(files.page, sink, files.page.name);
  SetBuffer(files.page, files.pageBuffer, kWorkerPageBufferSize);
  conversion.current = {};
  conversion.lineNumber = 0;
  conversion.overlongLines = &unit.overlongLines;
  ConvertBody(conversion, unit.unitEnd == UnitEnd::kDataEnd
                              ? BodyEnd::kFile
                              : BodyEnd::kSegment);
  unit.lines = conversion.lineNumber;
  Close(files.page);
  Close(files.help);
}

// One unit of the colour scan: its segment's ends found from what it
// reads, then its lines scanned and its UTF-8 checked as ScanSegment does.
void ScanUnit(Conversion& conversion, WorkerFiles& files, const UnitPlan& plan,
              Unit& unit) {
  if (!FindSegmentOfUnit(plan, unit, FindLineStart)) return;
  const std::string_view segment(unit.bytes.data() + unit.begin,
                                 unit.finish - unit.begin);
  MemorySource source(segment);
  BindReading(files.help, source, files.help.name);
  conversion.current = {};
  conversion.colorPairs = ColorPairTable();
  ScanMarkedLines(conversion, -1);
  unit.pairs = conversion.colorPairs;
  Close(files.help);
  // The bytes before fedTo were checked on the caller's thread; a segment
  // that holds fedTo goes on from that check, a later one checks afresh.
  const std::int64_t start = unit.from + static_cast<std::int64_t>(unit.begin);
  const std::int64_t fed = std::clamp<std::int64_t>(
      plan.fedTo - start, 0, static_cast<std::int64_t>(segment.size()));
  unit.check = fed > 0 ? plan.fedCheck : Utf8Check();
  FeedUtf8(unit.check, segment.data() + fed,
           static_cast<int>(segment.size() - static_cast<size_t>(fed)));
}

// How long a thread that waits for the other side looks again before it
// sleeps: the caller's thread hands out a unit every few tens of
// microseconds, and waking a sleeping thread each time would cost the
// caller more than converting the unit costs a worker.
constexpr auto kSpinTime = std::chrono::microseconds(200);

template <typename Ready>
bool SpinUntil(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kSpinTime;
  do {
    if (ready()) return true;
    std::this_thread::yield();
  } while (std::chrono::steady_clock::now() < until);
  return false;
}

// The worker threads and the units queued for them. Stopping and
// joining them on the way out holds also when the caller's thread leaves
// by a failure.
class Workers {
 public:
  // The workers read their units as the plan says; a placement given,
  // converting workers place their units' output on the page's buffers.
  Workers(const Conversion& conversion, Job job,
          const UnitPlan& plan, PagePlacement* placement = nullptr)
      : job_(job),
        marker_(conversion.colorMarker),
        encoding_(conversion.encoding),
        title_(conversion.title),
        plan_(plan),
        placement_(placement) {}
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    progress_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  // Starts up to count threads; returns how many run. A system that gives
  // none leaves the conversion to the caller's thread.
  int Start(int count) {
    for (int i = 0; i < count; ++i) {
      try {
        threads_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    return static_cast<int>(threads_.size());
  }

  void Submit(Unit& unit) {
    unit.done.store(false, std::memory_order_relaxed);
    unit.claimed.store(false, std::memory_order_relaxed);
    unit.placed.store(0, std::memory_order_relaxed);
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(&unit);
      queued_.store(static_cast<int>(queue_.size()), std::memory_order_release);
      wake = sleepers_ > 0;
    }
    if (wake) wake_.notify_one();
  }

  void Wait(Unit& unit) {
    WaitFor([&] { return unit.done.load(std::memory_order_acquire); });
  }

  // Waits until ready() or the workers stop; false when they stop. Any
  // thread waits so for what another makes: a unit done, a unit's
  // turn, its output placed, a page buffer free again.
  template <typename Ready>
  bool WaitFor(Ready ready) {
    auto over = [&] { return ready() || stopping_.load(); };
    if (!SpinUntil(over)) {
      std::unique_lock<std::mutex> lock(mutex_);
      // Counted before ready() is asked again: a thread that makes it
      // ready then sees a sleeper, and wakes it under the lock.
      ++progressSleepers_;
      progress_.wait(lock, over);
      --progressSleepers_;
    }
    return !stopping_.load();
  }

  // After any of the things WaitFor waits for.
  void Signal() {
    if (progressSleepers_.load() == 0) return;
    { std::lock_guard<std::mutex> lock(mutex_); }
    progress_.notify_all();
  }

 private:
  // The next queued unit, or null when the workers stop.
  Unit* Take() {
    auto queued = [&] {
      return queued_.load(std::memory_order_acquire) > 0 ||
             stopping_.load(std::memory_order_acquire);
    };
    for (;;) {
      const bool seen = SpinUntil(queued);
      std::unique_lock<std::mutex> lock(mutex_);
      if (!seen) {
        ++sleepers_;
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        --sleepers_;
      }
      if (stopping_) return nullptr;
      if (queue_.empty()) continue;  // another worker took it first
      Unit* unit = queue_.front();
      queue_.pop_front();
      queued_.store(static_cast<int>(queue_.size()), std::memory_order_release);
      return unit;
    }
  }

  // The unit's output onto the page's buffers: once the units before
  // it know where theirs end, and piece by piece as the caller's thread
  // frees buffers by sending them. False when the workers stop.
  bool Place(Unit& unit) {
    PagePlacement& page = *placement_;
    if (!WaitFor([&] { return page.turn.load() == unit.index; })) {
      return false;
    }
    const std::int64_t start = page.nextStart;
    page.nextStart = start + static_cast<std::int64_t>(unit.output.size());
    unit.pageStart = start;
    unit.claimed.store(true);
    page.turn.store(unit.index + 1);
    Signal();
    size_t done = 0;
    while (done < unit.output.size()) {
      const std::int64_t at = start + static_cast<std::int64_t>(done);
      if (!WaitFor([&] { return at < page.sent.load() + page.bytes; })) {
        return false;
      }
      // Up to the end of the buffer, and of the free ones.
      const std::int64_t offset = at % page.bufferSize;
      const std::int64_t room =
          std::min(page.bufferSize - offset, page.sent.load() + page.bytes - at);
      const size_t part = std::min(unit.output.size() - done,
                                   static_cast<size_t>(room));
      std::memcpy(page.buffers + at % page.bytes, unit.output.data() + done,
                  part);
      done += part;
      unit.placed.store(done);
      Signal();
    }
    return true;
  }

  void Work() {
    // Not value-initialised: only the parts of the buffers in use are ever
    // touched, and so take memory.
    std::unique_ptr<WorkerFiles> files(new WorkerFiles);
    files->help.name = files->page.name = title_;
    auto conversion =
        std::make_unique<Conversion>(files->help, files->page, title_);
    conversion->colorMarker = marker_;
    conversion->encoding = encoding_;
    while (Unit* unit = Take()) {
      if (job_ == Job::kScan) {
        ScanUnit(*conversion, *files, plan_, *unit);
      } else {
        ConvertUnit(*conversion, *files, plan_, *unit);
        // A unit with no unit leaves the turn to nobody: the units after
        // it are not wanted.
        const bool hasSegment = unit->unitEnd == UnitEnd::kCut ||
                                unit->unitEnd == UnitEnd::kDataEnd;
        if (placement_ != nullptr && hasSegment && !Place(*unit)) return;
      }
      unit->done.store(true);
      Signal();
    }
  }

  const Job job_;
  const char marker_;
  const TextEncoding encoding_;
  const TextLine title_;
  const UnitPlan& plan_;
  PagePlacement* const placement_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable progress_;
  std::deque<Unit*> queue_;
  std::atomic<int> queued_{0};  // queue_.size(), to look at without the lock
  std::atomic<bool> stopping_{false};
  int sleepers_ = 0;
  std::atomic<int> progressSleepers_{0};
  std::vector<std::thread> threads_;
};

// The rest of the help file from `at` on, read at its places, for reading
// on the caller's thread. When check is given, every byte read goes
// through it but the first `fed`, which it has been fed already.
class RestOfHelp final : public ByteSource {
 public:
  RestOfHelp(TextFile& help, std::int64_t at, Utf8Check* check, size_t fed)
      : help_(help), at_(at), check_(check), unfed_(fed) {}
  int Read(char* buffer, int size, int* count) override {
    size_t part = 0;
    if (!ended_) {
      int got = 0;
      if (int error = SourceOf(help_).ReadAt(at_, buffer, size, &got)) {
        return error;
      }
      at_ += got;
      part = static_cast<size_t>(got);
      // Nothing after the first SUB is read.
      if (const void* sub = std::memchr(buffer, kEndOfFile, part)) {
        part = static_cast<size_t>(static_cast<const char*>(sub) - buffer);
        ended_ = true;
      }
      ended_ = ended_ || got == 0;
    }
    if (check_ != nullptr) {
      const size_t skipped = std::min(unfed_, part);
      unfed_ -= skipped;
      FeedUtf8(*check_, buffer + skipped, static_cast<int>(part - skipped));
    }
    *count = static_cast<int>(part);
    return 0;
  }
  int Rewind() override { return 0; }
  int Close() override { return 0; }

 private:
  TextFile& help_;
  std::int64_t at_;
  Utf8Check* check_;
  size_t unfed_;
  bool ended_ = false;
};

// The rest of the help file, from `at` on, by the caller's thread alone:
// pass is ConvertBody's or ScanMarkedLines' work on the conversion that
// reads it.
template <typename Pass>
void ReadRestHere(Conversion& conversion, std::int64_t at, Utf8Check* check,
                  size_t fed, Pass pass) {
  std::unique_ptr<TextFile> help(new TextFile);
  RestOfHelp rest(conversion.help, at, check, fed);
  BindReading(*help, rest, conversion.help.name);
  auto here =
      std::make_unique<Conversion>(*help, conversion.page, conversion.title);
  here->colorMarker = conversion.colorMarker;
  here->encoding = conversion.encoding;
  here->warnings = conversion.warnings;
  here->lineNumber = conversion.lineNumber;
  here->colorPairs = conversion.colorPairs;
  pass(*here);
  conversion.lineNumber = here->lineNumber;
  conversion.colorPairs = here->colorPairs;
  Close(*help);
}

void ScanAll(Conversion& conversion) { ScanMarkedLines(conversion, -1); }

// The check of the bytes of a first part, then of a second that follows it
// after a line end: the second was checked from a character's start.
Utf8Check Joined(const Utf8Check& first, const Utf8Check& second) {
  Utf8Check joined = second;
  joined.valid = first.valid && first.needed == 0 && second.valid;
  joined.multiByte = first.multiByte || second.multiByte;
  return joined;
}

// The plan of the help file's rest from where its reading stands.
UnitPlan PlanUnits(const TextFile& help, const ParallelSettings& settings) {
  UnitPlan plan;
  plan.source = &SourceOf(help);
  plan.origin = ConsumedBytes(help);
  plan.unitBytes = static_cast<size_t>(std::max(settings.segmentBytes, 1));
  plan.reach = kLongestSegmentFactor * plan.unitBytes;
  return plan;
}

// The units in flight, one more than there are workers, so that one waits
// while each worker has one; handed out in turn and taken out in the
// order handed out. The strings take their room once: grown bit by bit on
// several threads, they would leave memory behind in the allocator of
// each; only what is written of the room takes memory. Declared before
// the workers, it outlives them: they may still be at one of its units
// when a failure leaves the caller.
class UnitRing {
 public:
  UnitRing(const UnitPlan& plan, int workers, bool converting)
      : plan_(plan),
        count_(workers + 1),
        units_(new Unit[static_cast<size_t>(count_)]) {
    for (int i = 0; i < count_; ++i) {
      Unit& unit = units_[static_cast<size_t>(i)];
      unit.bytes.reserve(3 * plan.unitBytes + plan.reach);
      if (converting) unit.output.reserve(8 * plan.unitBytes);
    }
  }

  // Hands out the units from the plan's origin on, the oldest taken out
  // first (takeOut) once every one is in flight, until takeOut says the
  // pass is over.
  template <typename TakeOut>
  void Run(Workers& workers, TakeOut takeOut) {
    for (long next = 0, oldest = 0;; ++next) {
      if (next - oldest == count_) {
        if (!takeOut(units_[static_cast<size_t>(oldest % count_)])) return;
        ++oldest;
      }
      Unit& unit = units_[static_cast<size_t>(next % count_)];
      unit.from =
          plan_.origin + next * static_cast<std::int64_t>(plan_.unitBytes);
      unit.index = next;
      workers.Submit(unit);
    }
  }

 private:
  const UnitPlan& plan_;
  const int count_;
  std::unique_ptr<Unit[]> units_;
};

}  // namespace

ParallelSettings MachineParallelSettings() {
  ParallelSettings settings;
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  settings.workers = std::clamp(processors - 1, 0, kMostWorkers);
  // Fewer workers take larger segments: a handing over costs the caller
  // the same whatever the segment's size, and one worker alone would wait
  // for it more than it works. The segments in flight hold about the same
  // bytes either way.
  if (settings.workers > 0) {
    settings.segmentBytes = std::max(kSegmentBytesInFlight / settings.workers,
                                     kSmallestSegmentBytes);
  }
  return settings;
}

bool WorthParallel(const Conversion& conversion,
                   const ParallelSettings& settings) {
  return settings.workers > 0 && conversion.helpBytes >= settings.smallestFile &&
         ReadsAtPlaces(conversion.help);
}

// The topic converter's rest with the workers reading it themselves, at
// its places: the caller's thread hands out the units and writes their
// pages in order. A failed read ends the run when its unit's turn comes,
// the pages of the units before it written.
void ConvertBodyInParallel(Conversion& conversion,
                           const ParallelSettings& settings) {
  TextFile& help = conversion.help;
  TextFile& page = conversion.page;
  const UnitPlan plan = PlanUnits(help, settings);
  std::int64_t converted = plan.origin;  // where the next segment begins
  // The workers place the page's bytes on its buffers, unless the page is
  // a console or pipe, to which each write is passed on as it comes, or
  // there is one worker only: that one is the slowest part, and the bytes
  // are better copied here.
  PagePlacement placement;
  std::unique_ptr<char[]> pageBuffers;
  const bool placing = !PassesOn(page) && settings.workers >= 2;
  if (placing) {
    placement.bufferSize = BufferSize(page);
    placement.bytes = kPageBuffersPlaced * placement.bufferSize;
    pageBuffers.reset(new char[static_cast<size_t>(placement.bytes)]);
    placement.buffers = pageBuffers.get();
  }
  std::int64_t placedEnd = 0;  // the end of the last unit's output taken
  UnitRing units(plan, settings.workers, true);
  Workers workers(conversion, Job::kConvert, plan,
                  placing ? &placement : nullptr);
  // What is placed after the last buffer sent goes back to the page's own
  // buffer, where this thread goes on writing.
  auto giveBack = [&] {
    if (!placing) return;
    const std::int64_t sent = placement.sent.load();
    Write(page, std::string_view(placement.buffers + sent % placement.bytes,
                                 static_cast<size_t>(placedEnd - sent)));
  };
  auto convertRestHere = [&] {
    giveBack();
    ReadRestHere(conversion, converted, nullptr, 0, [](Conversion& here) {
      ConvertBody(here, BodyEnd::kFile);
    });
  };
  if (workers.Start(settings.workers) == 0) {
    ConvertBody(conversion, BodyEnd::kFile);
    return;
  }
  if (placing) {
    // The page so far goes on from the start of the first buffer.
    const std::string_view unsent = TakeUnsent(page);
    std::memcpy(placement.buffers, unsent.data(), unsent.size());
    placement.nextStart = placedEnd = static_cast<std::int64_t>(unsent.size());
  }
  // A segment that does not begin where the last one ended (the file
  // changed under the reads) leaves the rest to this thread.
  auto followsOn = [&](const Unit& unit) {
    return unit.from + static_cast<std::int64_t>(unit.begin) == converted;
  };
  // Sends the page's buffers that are full up to where the unit's output
  // is placed so far.
  auto sendPlaced = [&](const Unit& unit) {
    const std::int64_t placed =
        unit.pageStart + static_cast<std::int64_t>(unit.placed.load());
    for (std::int64_t sent = placement.sent.load();
         placed - sent >= placement.bufferSize;
         sent += placement.bufferSize) {
      SendWholeBuffer(page, placement.buffers + sent % placement.bytes);
      placement.sent.store(sent + placement.bufferSize);
      workers.Signal();
    }
  };
  // Waits for the oldest unit, sending the page's buffers as its output
  // fills them (its worker may wait for them to be free); false when its
  // output is not to be taken.
  auto await = [&](Unit& unit) {
    if (!placing) {
      workers.Wait(unit);
      return true;
    }
    for (;;) {
      const bool done = unit.done.load();
      if (unit.claimed.load()) {
        if (!followsOn(unit)) return false;
        sendPlaced(unit);
      }
      if (done) return true;
      const std::int64_t sent = placement.sent.load();
      workers.WaitFor([&] {
        return unit.done.load() ||
               (unit.claimed.load() &&
                (!followsOn(unit) ||
                 unit.pageStart +
                         static_cast<std::int64_t>(unit.placed.load()) - sent >=
                     placement.bufferSize));
      });
    }
  };
  // Takes the oldest unit's page; false once the body is over.
  auto write = [&](Unit& unit) {
    const bool wanted = await(unit);
    switch (unit.unitEnd) {
      case UnitEnd::kFailed:
        FailRun(unit.error, "ReadLine", help.name);
      case UnitEnd::kCut:
      case UnitEnd::kDataEnd:
        if (wanted && followsOn(unit)) break;
        [[fallthrough]];
      case UnitEnd::kBeyond:
      case UnitEnd::kNoCut:
        convertRestHere();
        return false;
    }
    for (long number : unit.overlongLines) {
      WriteOverlongWarning(conversion.warnings, conversion.lineNumber + number);
    }
    if (placing) {
      placedEnd =
          unit.pageStart + static_cast<std::int64_t>(unit.output.size());
    } else {
      Write(page, unit.output);
    }
    conversion.lineNumber += unit.lines;
    converted = unit.from + static_cast<std::int64_t>(unit.finish);
    if (unit.unitEnd == UnitEnd::kCut) return true;
    giveBack();
    return false;
  };
  units.Run(workers, write);
}

// The colour scan's rest with the workers reading it themselves, at its
// places: the caller's thread only hands out the units and joins what they
// found, in order. A failed read ends the run when its unit's turn comes,
// the units before it joined.
void ScanRestInParallel(Conversion& conversion,
                        const ParallelSettings& settings) {
  TextFile& help = conversion.help;
  UnitPlan plan = PlanUnits(help, settings);
  plan.fedTo = plan.origin + BufferedBytes(help);
  Utf8Check& check = conversion.utf8Check;
  plan.fedCheck = check;
  WatchUtf8(help, nullptr);
  std::int64_t scanned = plan.origin;  // where the next unit's segment begins
  UnitRing units(plan, settings.workers, false);
  Workers workers(conversion, Job::kScan, plan);
  const int started = workers.Start(settings.workers);
  if (started == 0) {
    ReadRestHere(conversion, plan.origin, &check,
                 static_cast<size_t>(plan.fedTo - plan.origin), ScanAll);
    return;
  }
  // Joins the oldest unit; false once the scan is over.
  auto join = [&](Unit& unit) {
    workers.Wait(unit);
    const std::int64_t begin =
        unit.from + static_cast<std::int64_t>(unit.begin);
    switch (unit.unitEnd) {
      case UnitEnd::kFailed:
        FailRun(unit.error, "ReadLine", help.name);
      case UnitEnd::kBeyond:
        return false;
      case UnitEnd::kCut:
      case UnitEnd::kDataEnd:
        // A segment that does not begin where the last one ended (the file
        // changed under the reads) leaves the rest to this thread.
        if (begin == scanned) break;
        [[fallthrough]];
      case UnitEnd::kNoCut:
        ReadRestHere(conversion, scanned, &check,
                     static_cast<size_t>(
                         std::max<std::int64_t>(plan.fedTo - scanned, 0)),
                     ScanAll);
        return false;
    }
    for (int f = 0; f < kColorCount; ++f) {
      for (int b = 0; b < kColorCount; ++b) {
        conversion.colorPairs.flags[f][b] |= unit.pairs.flags[f][b];
      }
    }
    const std::int64_t finish =
        unit.from + static_cast<std::int64_t>(unit.finish);
    if (begin >= plan.fedTo) {
      check = Joined(check, unit.check);
    } else if (finish > plan.fedTo) {
      check = unit.check;  // it went on from the caller's check
    }
    scanned = finish;
    return unit.unitEnd == UnitEnd::kCut;
  };
  units.Run(workers, join);
}
