/*
 * Drives the writer against a sink that records each write separately, so the tests can check both
 * the bytes and how they were grouped. The cases cover growth in whole buffers, sinks that pass
 * on, line ends, failing writes and closes, rebinding, and use of a closed writer. Failures are
 * observed through FailureCode, which gives the code the action ended with. The short copy and the
 * formatting of the failure line are tested here too, apart from any writer.
 */
#include "text/text_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/test_support.h"
#include "text/failure.h"

namespace {

using namespace std::string_literals;

std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}

// Bytes 0..250 over and over, so a lost or doubled block shows in a compare.
std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  // 251 divides none of the buffer sizes used, so losing a block shifts the pattern: 128 bytes
  // move it by 128, and 65528 bytes by 17.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

// Keeps what each write gave it; can refuse writes and its close.
class RecordingSink final : public ByteSink {
 public:
  explicit RecordingSink(bool passesOn = false) : passesOn_(passesOn) {}
  int Write(const char* bytes, int size) override {
    // A refused write is not recorded, so the record holds only what the sink accepted.
    if (writeError_ != 0) return writeError_;
    writes.emplace_back(bytes, static_cast<size_t>(size));
    return 0;
  }
  int Close() override {
    // Set before the result is given, so a close that fails still counts as one that was called.
    closed = true;
    return closeError_;
  }
  bool PassesOn() const override { return passesOn_; }
  // Joins the writes, for tests that care about the bytes and not about where one write ended.
  std::string All() const {
    std::string all;
    for (const std::string& w : writes) all += w;
    return all;
  }
  void FailWrites(int error) { writeError_ = error; }
  void FailClose(int error) { closeError_ = error; }

  std::vector<std::string> writes;
  bool closed = false;

 private:
  bool passesOn_;
  int writeError_ = 0;
  int closeError_ = 0;
};

// --- Writing ---------------------------------------------------------------

struct GrowthCase {
  const char* what;
  int bufferSize;  // 0: the default buffer
  size_t total;
  size_t chunk;  // 1: Write of a char; up to 255: of a TextLine; else a view
};

TEST(TextWriterTest, AFileGrowsInWholeBuffers) {
  const std::vector<GrowthCase> cases = {
      {"default buffer, one short", 0, 127, 1},
      {"default buffer, exactly full", 0, 128, 1},
      {"default buffer, lines", 0, 300, 7},
      {"small buffer, writes across its end", 10, 25, 3},
      {"small buffer, one write of three buffers", 10, 30, 30},
      {"one write of many buffers and a rest", 10, 1005, 1005},
      {"page buffer, one short", kOutputBufferSize, kOutputBufferSize - 1, 255},
      {"page buffer, two and a rest", kOutputBufferSize,
       2 * kOutputBufferSize + 5, 255},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = Pattern(c.total);
    const size_t bufferSize = c.bufferSize == 0
                                  ? kDefaultBufferSize
                                  : static_cast<size_t>(c.bufferSize);
    // Made for every case but handed over only when a size is given. It is declared before the
    // writer and stays in place until after Close, as SetBuffer requires.
    std::vector<char> buffer(bufferSize);
    RecordingSink sink;
    TextWriter out;
    BindWriting(out, sink, Line("page"));
    if (c.bufferSize != 0) SetBuffer(out, buffer.data(), c.bufferSize);
    for (size_t at = 0; at < bytes.size(); at += c.chunk) {
      std::string part = bytes.substr(at, c.chunk);
      // The overload follows the chunk size and not the size of the part, which can be shorter at
      // the end: 300 bytes in chunks of 7 finish with a part of 6.
      if (c.chunk == 1) {
        Write(out, part[0]);
      } else if (c.chunk <= 255) {
        Write(out, Line(part));
      } else {
        Write(out, std::string_view(part));
      }
    }
    // Before Close only whole buffers went out, each in one write.
    const size_t whole = c.total / bufferSize * bufferSize;
    // For 300 bytes and a buffer of 128, whole is 256, so two writes have gone out and 44 bytes
    // wait for Close. For 127 bytes it is 0 and nothing has gone out yet.
    EXPECT_EQ(sink.All(), bytes.substr(0, whole));
    for (const std::string& w : sink.writes) EXPECT_EQ(w.size(), bufferSize);
    Close(out);
    EXPECT_EQ(sink.All(), bytes);
    EXPECT_TRUE(sink.closed);
  }
}

// Every length the short copy treats apart, and nothing touched around it.
TEST(CopyBytesTest, CopiesExactlyTheBytesAsked) {
  // The range passes through each branch of CopyBytes: nothing at 0, single bytes for 1 to 3, two
  // overlapping moves for 4 to 7 and for 8 to 15, and memcpy from 16.
  for (size_t n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    const std::string from = Pattern(n + 2).substr(1, n);
    std::string to(n + 4, '#');
    // The copy starts 2 bytes in, leaving two marks on either side. For n = 5 the moves cover
    // bytes 0 to 3 and 1 to 4, so a wrong offset for the second would spoil a mark or miss the
    // last byte.
    CopyBytes(&to[2], from.data(), n);
    EXPECT_EQ(to, "##" + from + "##");
  }
}

TEST(TextWriterTest, WritesTextCharsAndLineEnds) {
  PageCapture captured;
  TextWriter& out = captured.file();
  Write(out, "ab");
  Write(out, 'c');
  // A NUL given as a char is written like any other byte, which is why the expected text is a
  // string literal with the s suffix: a plain one would end there.
  Write(out, '\0');
  Write(out, Line("\xFF\x80\x1A"));
  WriteLineEnd(out);
  // An empty line adds no bytes, so the two line ends stand next to each other in the result.
  Write(out, TextLine());
  WriteLineEnd(out);
  EXPECT_EQ(captured.Finish(), "abc\0\xFF\x80\x1A\r\n\r\n"s);
}

// A console, pipe or device gets the text of every write at once.
TEST(TextWriterTest, ASinkThatPassesOnGetsEveryWrite) {
  RecordingSink sink(true);
  TextWriter out;
  BindWriting(out, sink, TextLine());
  Write(out, "prompt: ");
  Write(out, 'x');
  WriteLineEnd(out);
  // These few bytes would fit the default buffer many times over; they arrive as three writes only
  // because the sink passes on.
  EXPECT_EQ(sink.writes, (std::vector<std::string>{"prompt: ", "x", "\r\n"}));
  Close(out);
  // Nothing was left in the buffer, so Close adds no empty write.
  EXPECT_EQ(sink.writes.size(), 3u);
}

// A console's messages end their lines as the platform does; binding the
// writer again keeps that, and a writer never told so ends them in CR LF.
TEST(TextWriterTest, TheLineEndIsTheWritersOwn) {
  RecordingSink sink(true);
  TextWriter out;
  // This works on a writer that is not yet open, and BindWriting leaves the line end as it is.
  SetLineEnd(out, "\n");
  BindWriting(out, sink, TextLine());
  WriteLineEnd(out);
  // The writer is still open, so this closes the sink first; the recording sink goes on accepting
  // writes after that, and one record can serve all three bindings.
  BindWriting(out, sink, TextLine());
  WriteLineEnd(out);
  TextWriter page;
  BindWriting(page, sink, TextLine());
  WriteLineEnd(page);
  EXPECT_EQ(sink.writes, (std::vector<std::string>{"\n", "\n", "\r\n"}));
}

TEST(TextWriterTest, WriteAndCloseFailuresEndTheRun) {
  {
    // A failed write loses its buffer: nothing is retried at Close.
    RecordingSink sink;
    TextWriter out;
    BindWriting(out, sink, Line("page"));
    sink.FailWrites(28);
    // 200 bytes overfill the buffer of 128, so the sink is reached, and its code 28 comes back,
    // during Write itself.
    EXPECT_EQ(FailureCode([&] { Write(out, Repeat('a', 200)); }), 28);
  }
  {
    // Close closes the file also when its last write-out fails.
    RecordingSink sink;
    TextWriter out;
    BindWriting(out, sink, Line("page"));
    Write(out, "rest");
    sink.FailWrites(5);
    // The 4 bytes fit the buffer, so the failure first appears in Close. The sink's own close
    // succeeds, and the code 5 of the write is kept.
    EXPECT_EQ(FailureCode([&] { Close(out); }), 5);
    EXPECT_TRUE(sink.closed);
    EXPECT_FALSE(out.open);
  }
  {
    RecordingSink sink;
    TextWriter out;
    BindWriting(out, sink, Line("page"));
    Write(out, "all");
    sink.FailClose(9);
    EXPECT_EQ(FailureCode([&] { Close(out); }), 9);
    // The last write came before the failing close, so the text arrived although the run ended
    // with 9.
    EXPECT_EQ(sink.All(), "all");
  }
}

TEST(TextWriterTest, BindingAnOpenWriterClosesItFirst) {
  RecordingSink first;
  RecordingSink second;
  TextWriter writer;
  BindWriting(writer, first, Line("first"));
  Write(writer, "written");
  // Binding again sends the buffered text to the first sink and closes it before the second takes
  // its place; otherwise "written" would end up in the wrong sink or nowhere.
  BindWriting(writer, second, Line("second"));
  EXPECT_EQ(first.All(), "written");
  EXPECT_TRUE(first.closed);
  Write(writer, "also");
  Close(writer);
  EXPECT_EQ(second.All(), "also");
}

// --- Closed writers --------------------------------------------------------

TEST(TextWriterTest, AClosedWriterEndsTheRun) {
  struct Case {
    const char* what;
    std::function<void(TextWriter&, ByteSink&)> action;
    int code;
  };
  // Even an empty text must fail on a closed writer: its size 0 is not less than a room of 0, so
  // the inline path refuses it and the slow one checks that the writer is open.
  const std::vector<Case> cases = {
      {"Close of a writer never opened",
       [](TextWriter& w, ByteSink&) { Close(w); }, kErrorNotOpen},
      {"Close of a closed writer",
       [](TextWriter& w, ByteSink& o) {
         BindWriting(w, o, Line("page"));
         Close(w);
         Close(w);
       },
       kErrorNotOpen},
      {"Write of text to a writer never opened",
       [](TextWriter& w, ByteSink&) { Write(w, Line("x")); },
       kErrorNotOpenForWriting},
      {"Write of nothing to a writer never opened",
       [](TextWriter& w, ByteSink&) { Write(w, ""); }, kErrorNotOpenForWriting},
      {"Write of a char to a closed writer",
       [](TextWriter& w, ByteSink& o) {
         BindWriting(w, o, Line("page"));
         Close(w);
         Write(w, 'x');
       },
       kErrorNotOpenForWriting},
      {"WriteLineEnd to a closed writer",
       [](TextWriter& w, ByteSink& o) {
         BindWriting(w, o, Line("page"));
         Close(w);
         // WriteLineEnd has no check of its own; the failure comes from the Write it calls.
         WriteLineEnd(w);
       },
       kErrorNotOpenForWriting},
      {"RoomFor on a closed writer is none, and Write then fails",
       [](TextWriter& w, ByteSink& o) {
         BindWriting(w, o, Line("page"));
         Close(w);
         // A closed writer has a room of 0, and 1 is not less than 0, so the answer is null. Were
         // it a pointer, Write would be skipped and the expected code would not appear.
         if (RoomFor(w, 1) == nullptr) Write(w, "x");
       },
       kErrorNotOpenForWriting},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new writer and sink, so none depends on the state another left.
    TextWriter writer;
    RecordingSink sink;
    EXPECT_EQ(FailureCode([&] { c.action(writer, sink); }), c.code);
  }
}

TEST(FailureLineTest, GivesCodeOperationNameAndReason) {
  struct Case {
    RunFailure failure;
    std::string reason;
    std::string line;
  };
  // An empty name is printed as the bare word console, any other in quotes. A control byte becomes
  // a caret and the character 64 away, so 7 gives ^G (71) and 127 gives ^? (63). An empty expected
  // line marks the case that is checked by its length and ending instead.
  const std::vector<Case> cases = {
      {{203, "Allocate", Line("page.htm")},
       "",
       "Runtime error 203 at Allocate \"page.htm\"\r\n"},
      {{32, "Write", TextLine()}, "", "Runtime error 32 at Write console\r\n"},
      {{13, "Create", Line("Sample.htm")},
       "Permission denied",
       "Runtime error 13 at Create \"Sample.htm\": Permission denied\r\n"},
      {{-5, "Close", Line("x")}, "", "Runtime error -5 at Close \"x\"\r\n"},
      // A name's control bytes never reach the terminal as they are.
      {{2, "Open", Line("e\x1B]0;PWNED\x07\x7F\t.hlf")},
       "",
       "Runtime error 2 at Open \"e^[]0;PWNED^G^?^I.hlf\"\r\n"},
      // A long name and reason are cut, the line end kept.
      {{2, "OpenRead", Line(Repeat('n', 255))}, std::string(400, 'r'), ""},
  };
  // The line end is the caller's: CR LF as written above, or LF alone.
  for (const std::string lineEnd : {"\r\n", "\n"}) {
    for (const Case& c : cases) {
      char line[kFailureLineCapacity];
      // The returned count, not a terminator, says how much of the array is the line.
      int n = FormatFailureLine(c.failure, c.reason.c_str(), lineEnd, line);
      std::string written(line, static_cast<size_t>(n));
      if (c.line.empty()) {
        // The cut text gets the same room whichever line end follows: CR LF fills the capacity
        // exactly, and LF alone leaves one byte unused.
        EXPECT_EQ(n, kFailureLineCapacity - 2 + lineEnd.size());
        EXPECT_EQ(written.substr(written.size() - 2),
                  lineEnd == "\n" ? "r\n" : "\r\n");
      } else {
        // The table's lines are written with CR LF, so those 2 bytes are taken off and the line
        // end under test put in their place.
        EXPECT_EQ(written, c.line.substr(0, c.line.size() - 2) + lineEnd);
      }
    }
  }
}

}  // namespace
