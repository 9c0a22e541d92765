#include "convert/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "text/byte_stream.h"
#include "text/failure.h"
#include "text/text_file.h"

namespace {

// Tiny segments, so that a small help file is cut in many places; every
// help file is worth the threads.
ParallelSettings Tiny(int workers, int segmentBytes) {
  ParallelSettings settings;
  settings.workers = workers;
  settings.segmentBytes = segmentBytes;
  settings.smallestFile = 0;
  return settings;
}

// The last one takes overlong lines into its segments; with the others a
// long line leaves the rest of the file to the caller's thread.
const ParallelSettings kSettings[] = {Tiny(1, 1), Tiny(2, 7), Tiny(3, 40),
                                      Tiny(4, 200), Tiny(2, 40000)};

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// A source that fails at its nth read: a disk error while the workers run.
// It reads at places, as a file does, or only in order, as a pipe does;
// the workers then read through it at once.
class FailingSource final : public ByteSource {
 public:
  FailingSource(std::string_view bytes, int failingRead, bool readsAt)
      : bytes_(bytes), failingRead_(failingRead), readsAt_(readsAt) {}
  int Read(char* buffer, int size, int* count) override {
    if (++reads_ == failingRead_) return 5;
    return bytes_.Read(buffer, size, count);
  }
  int Rewind() override { return bytes_.Rewind(); }
  int Close() override { return 0; }
  bool ReadsAt() const override { return readsAt_; }
  int ReadAt(std::int64_t offset, char* buffer, int size,
             int* count) override {
    if (++reads_ == failingRead_) return 5;
    return bytes_.ReadAt(offset, buffer, size, count);
  }
  int reads() const { return reads_; }

 private:
  MemorySource bytes_;
  int failingRead_;
  bool readsAt_;
  std::atomic<int> reads_{0};
};

// A page that fails at its nth write (none for 0), and may be a pipe, to
// which each write is passed on at once.
class FailingSink final : public ByteSink {
 public:
  FailingSink(std::string* bytes, int failingWrite, bool passesOn)
      : bytes_(bytes), failingWrite_(failingWrite), passesOn_(passesOn) {}
  int Write(const char* bytes, int size) override {
    if (++writes_ == failingWrite_) return 28;
    bytes_->append(bytes, static_cast<size_t>(size));
    return 0;
  }
  int Close() override { return 0; }
  bool PassesOn() const override { return passesOn_; }
  int writes() const { return writes_; }

 private:
  std::string* bytes_;
  int failingWrite_;
  bool passesOn_;
  int writes_ = 0;
};

struct Faults {
  int failingRead = 0;
  int failingWrite = 0;
  bool readsAt = false;
  bool pagePassesOn = false;
};

// Converts help on worker threads, its nth read failing (none for 0);
// returns the failure's code, 0 for none, and the page's bytes in *page and
// the reads made in *reads.
int ConvertWithFaults(const std::string& help, const Faults& faults,
                      std::string* page, int* reads,
                      const ParallelSettings& settings = Tiny(3, 100),
                      std::string* warnings = nullptr, int* writes = nullptr) {
  struct Files {
    TextFile help;
    TextFile page;
  };
  std::unique_ptr<Files> files(new Files);
  FailingSource source(help, faults.failingRead, faults.readsAt);
  FailingSink sink(page, faults.failingWrite, faults.pagePassesOn);
  BindReading(files->help, source, TextLine("help"));
  BindWriting(files->page, sink, TextLine("page"));
  std::vector<char> buffer(kOutputBufferSize);
  SetBuffer(files->page, buffer.data(), kOutputBufferSize);
  int code = 0;
  std::string ignored;
  StringSink warningSink(warnings != nullptr ? warnings : &ignored);
  try {
    ConvertHelpFile(files->help, files->page, TextLine("t"), &warningSink,
                    settings);
    Close(files->page);
  } catch (const RunFailure& failure) {
    code = failure.code;
  }
  *reads = source.reads();
  if (writes != nullptr) *writes = sink.writes();
  return code;
}

int ConvertFailingAt(const std::string& help, int failing, std::string* page,
                     int* reads, bool readsAt = false,
                     const ParallelSettings& settings = Tiny(3, 100),
                     std::string* warnings = nullptr) {
  Faults faults;
  faults.failingRead = failing;
  faults.readsAt = readsAt;
  return ConvertWithFaults(help, faults, page, reads, settings, warnings);
}

// The page and the warnings on worker threads equal those of one thread,
// to a page file, where the workers place the page's bytes, and to a page
// that is a pipe.
void ExpectSameAsOneThread(const std::string& help, const std::string& what) {
  std::string warnings;
  const std::string page = ConvertHelpText(help, TextLine("t"), &warnings);
  for (const ParallelSettings& settings : kSettings) {
    std::string parallelWarnings;
    const std::string parallelPage =
        ConvertHelpText(help, TextLine("t"), &parallelWarnings, settings);
    ASSERT_EQ(parallelPage, page)
        << what << ", " << settings.workers << " workers, segments of "
        << settings.segmentBytes;
    ASSERT_EQ(parallelWarnings, warnings) << what;
    int reads = 0;
    // A page that is a pipe is written from the units' output by the
    // caller's thread, not placed by the workers.
    Faults toPipe;
    toPipe.readsAt = true;
    toPipe.pagePassesOn = true;
    std::string pipedPage;
    std::string pipedWarnings;
    ASSERT_EQ(ConvertWithFaults(help, toPipe, &pipedPage, &reads, settings,
                                &pipedWarnings),
              0);
    ASSERT_EQ(pipedPage, page) << what << ", to a pipe";
    ASSERT_EQ(pipedWarnings, warnings) << what << ", to a pipe";
  }
}

// Where segments may or may not end: after each kind of line, in each
// state the topic converter can meet it in.
TEST(ParallelTest, CasesGiveThePageOfOneThread) {
  const std::string overlong(70000, 'x');
  const struct {
    const char* what;
    std::string help;
  } kCases[] = {
      {"no topic", "just a header\r\nline two\r\n"},
      {"one topic, no body", "@A\r\n$Title\r\n"},
      {"bodies and topics",
       "@A\r\n$T\r\n\r\nbody 1\r\nbody 2\r\n@B\r\n$U\r\nbody 3\r\n"},
      {"title lines after a cut candidate",
       "@A\r\n$T\r\nbody\r\n@B\r\n$x\r\n$y\r\n$z\r\n\r\n\r\nmore\r\n"},
      {"blank lines then a body",
       "@A\r\n$T\r\nb\r\n@B\r\n\r\n\r\n\r\nfirst body line\r\nsecond\r\n"},
      {"a topic with no title",
       "@A\r\n$T\r\nb\r\n@B\r\nnot a title\r\nbody\r\n"},
      {"dropped lines", "@A\r\n$T\r\nb\r\n@+\r\nc\r\n@-x\r\nd\r\n"},
      {"a lone @ after the header", "@A\r\n$T\r\nb\r\n@\r\nc\r\n"},
      {"CR first", "@A\r\n$T\r\nb\r\n\r@B\r\n$U\r\nc\r\n\r\r\nd\r\n"},
      {"lone CRs", "@A\r\n$T\r\nb\rc\r\n\r\r\r\nd\r@e\n"},
      {"LF only", "@A\n$T\nbody\nmore\n@B\n$U\n\nx\n"},
      {"no line end at the end", "@A\r\n$T\r\nbody\r\nlast"},
      {"a SUB mid-line", "@A\r\n$T\r\nbody\r\nbe\x1A" "fore\r\n@B\r\nnever\r\n"},
      {"a SUB after a body line", "@A\r\n$T\r\nbody\r\n\x1A@B\r\n"},
      {"an overlong body line",
       "@A\r\n$T\r\nb\r\n" + overlong + "\r\nafter\r\n@B\r\n$U\r\nx\r\n"},
      {"an overlong line ended by a lone CR",
       "@A\r\n$T\r\nb\r\n" + overlong + "\r@B\r\n$U\r\nx\r\n"},
      {"a colour marker and codes",
       ".Options CtrlColorChar=\\\r\n@A\r\n$T\r\nb \\1Fcol\\- ~l~@A@ #h#\r\n"
       "\\2E\r\nnext\r\n"},
      {"a marker changed in the header",
       ".Options CtrlColorChar=\\\r\n.Options CtrlColorChar=;\r\n@A\r\n$T\r\n"
       "a;1Fb\\1F <q> \"\r\nc\r\n"},
      // The scan hands over after the marker's line, the check fed the
      // whole first read buffer, whose end (65,536 bytes) cuts a "я".
      {"UTF-8 across the first read buffer's end",
       ".Options CtrlColorChar=\\\r\nxxx\r\n" +
           Repeated("\xD0\x96\xD1\x8F\r\n", 20000)},
      {"UTF-8 with one bad byte far in",
       ".Options CtrlColorChar=\\\r\n@A\r\n$T\r\n" + Repeated("\xD0\x96 x\r\n", 20000) +
           "\xD0\r\n" + Repeated("\xD0\x96 x\r\n", 100)},
      {"UTF-8 cut short at the end",
       ".Options CtrlColorChar=\\\r\n@A\r\n$T\r\n" + Repeated("\xD0\x96 x\r\n", 20000) +
           "\xD0"},
      {"colour codes only far in",
       ".Options CtrlColorChar=#\r\n@A\r\n$T\r\n" + Repeated("text\r\n", 30000) +
           "#4E x #-\r\n" + Repeated("text\r\n", 3000) + "#1F\r\n"},
      // Places to cut farther apart than the units: many a unit starts
      // and ends on the same one, and has no segment.
      {"units without a segment",
       "@A\r\n$T\r\n" +
           Repeated("body line\r\n" + Repeated("@+\r\n", 15), 20)},
      {"markup and escapes",
       "@A\r\n$T\r\n<b> & \"q\" ~link~@A@ ~~ ## @@ \\\\\r\n^centred #line#\r\n"},
  };
  for (const auto& c : kCases) ExpectSameAsOneThread(c.help, c.what);
}

// Random help files built from the lines that matter to the cuts.
TEST(ParallelTest, RandomHelpFilesGiveThePageOfOneThread) {
  const std::vector<std::string> kLines = {
      "@Topic",   "@Other",    "@+",        "@-",       "@",
      "$Title",   "$ #More#",  "",          "\r",       "\r@Topic",
      "\r$x",     "body text", "^centred",  "a\rb",     "~link~@Topic@",
      "#high#",   "\\1Fc\\-",  "<&\">",     "x\x1A" "y",   "\xEF\xBB\xBF@BOM",
      "\xD0\x9F\xD1\x80",      ".Options CtrlColorChar=\\",
      std::string(300, 'w'),   std::string(66000, 'o') + "\r~tail~@x@"};
  const std::vector<std::string> kEnds = {"\r\n", "\n", "\r\n", "\r", ""};
  std::mt19937 random(20261222);
  for (int file = 0; file < 300; ++file) {
    std::string help;
    const int lines = static_cast<int>(random() % 40);
    for (int i = 0; i < lines; ++i) {
      // The long lines are rare, as they are in real files.
      size_t pick = random() % kLines.size();
      if (kLines[pick].size() > 1000 && random() % 8 != 0) pick = 0;
      help += kLines[pick];
      help += kEnds[random() % kEnds.size()];
    }
    ExpectSameAsOneThread(help, "random file " + std::to_string(file));
  }
}

// A help file read only in order, as from a pipe, is converted on one
// thread: a failed read ends the run at once, and nothing more is read.
TEST(ParallelTest, AReadFailureOfAPipeEndsTheRunAtOnce) {
  std::string help = "@A\r\n$T\r\n\r\n";
  while (help.size() < 5 * kReadBufferSize) {
    help += "a line with ~a link~@A@ and <text> to escape\r\n";
  }
  std::string whole;
  int reads = 0;
  ASSERT_EQ(ConvertFailingAt(help, 0, &whole, &reads), 0);
  ASSERT_GT(whole.size(), 2u * kOutputBufferSize);
  // Every read of both passes, those while the workers convert included.
  for (int failing = 1; failing <= reads; ++failing) {
    std::string page;
    int made = 0;
    EXPECT_EQ(ConvertFailingAt(help, failing, &page, &made), 5)
        << "read " << failing;
    EXPECT_EQ(made, failing) << "nothing is read after the failure";
    EXPECT_EQ(page.size() % kOutputBufferSize, 0u) << "read " << failing;
    EXPECT_EQ(page, whole.substr(0, page.size())) << "read " << failing;
  }
}

// The workers' own reads fail in turn: the run ends with that failure,
// unless the read was of bytes beyond the help file's end, read ahead and
// never used; the page holds whole buffers of the full page.
TEST(ParallelTest, AFailureOfTheWorkersReadsEndsTheRunWithWholeBuffersOnly) {
  // A colour code at the end: a scan cut short would leave its pair out.
  std::string help = ".Options CtrlColorChar=#\r\n@A\r\n$T\r\n\r\n";
  while (help.size() < 5 * kReadBufferSize) {
    help += "a line with ~a link~@A@ and <text> to escape\r\n";
  }
  help += "#4E colour #-\r\n";
  const ParallelSettings settings = Tiny(3, 3000);
  std::string whole;
  int reads = 0;
  ASSERT_EQ(ConvertFailingAt(help, 0, &whole, &reads, true, settings), 0);
  int failures = 0;
  for (int failing = 1; failing <= reads; ++failing) {
    std::string page;
    int made = 0;
    const int code =
        ConvertFailingAt(help, failing, &page, &made, true, settings);
    if (code == 0) {
      EXPECT_EQ(page, whole) << "read " << failing;
      continue;
    }
    ++failures;
    EXPECT_EQ(code, 5) << "read " << failing;
    EXPECT_EQ(page.size() % kOutputBufferSize, 0u) << "read " << failing;
    EXPECT_EQ(page, whole.substr(0, page.size())) << "read " << failing;
  }
  // Only reads beyond the end may fail unseen.
  EXPECT_GE(failures, reads * 3 / 4);
}

// Each write of the page fails in turn, the workers placing the page's
// bytes on its buffers: the run ends with that failure, and the page holds
// the whole buffers before it.
TEST(ParallelTest, AWriteFailureEndsTheRunWithWholeBuffersOnly) {
  std::string help = "@A\r\n$T\r\n\r\n";
  while (help.size() < 6 * kReadBufferSize) {
    help += "a line with ~a link~@A@ and <text> to escape\r\n";
  }
  Faults faults;
  faults.readsAt = true;
  std::string whole;
  int reads = 0;
  int writes = 0;
  ASSERT_EQ(ConvertWithFaults(help, faults, &whole, &reads, Tiny(3, 3000),
                              nullptr, &writes),
            0);
  ASSERT_GT(writes, 4);
  for (int failing = 1; failing <= writes; ++failing) {
    faults.failingWrite = failing;
    std::string page;
    EXPECT_EQ(ConvertWithFaults(help, faults, &page, &reads, Tiny(3, 3000)),
              28)
        << "write " << failing;
    EXPECT_EQ(page.size(), static_cast<size_t>(failing - 1) * kOutputBufferSize)
        << "write " << failing;
    EXPECT_EQ(page, whole.substr(0, page.size())) << "write " << failing;
  }
}

TEST(ParallelTest, SmallFilesAndOneProcessorStayOnOneThread) {
  ParallelSettings settings;
  settings.workers = 4;
  struct {
    std::int64_t bytes;
    int workers;
    bool worth;
  } kCases[] = {{100 * 1024, 4, false},
                {settings.smallestFile, 4, true},
                {settings.smallestFile, 0, false},
                {std::int64_t{1} << 30, 1, true}};
  for (const auto& c : kCases) {
    for (bool readsAt : {true, false}) {
      FailingSource source("", 0, readsAt);
      auto help = std::make_unique<TextFile>();
      BindReading(*help, source, TextLine("help"));
      TextFile page;
      Conversion conversion(*help, page, TextLine("t"));
      conversion.helpBytes = c.bytes;
      settings.workers = c.workers;
      EXPECT_EQ(WorthParallel(conversion, settings), c.worth && readsAt)
          << c.bytes << " bytes, " << c.workers << " workers, "
          << (readsAt ? "a file" : "a pipe");
    }
  }
}

}  // namespace
