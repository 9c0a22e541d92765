// The conversion alone, in memory: no disk, no process start. Converts a
// generated help file of each kind of line and prints the bytes per second
// of help file converted, best of a few runs.
//
//   bench_convert [megabytes per kind, default 32] [runs, default 3]
//   bench_convert --file HELP [runs, default 3]
//
// The second form converts one help file held in memory and prints its MiB
// of help file per second alone, for bench/run to set beside md4c's own
// renderer in memory.
// bench/run measures the whole program against its floor and a peer; this
// shows where the time of the conversion itself goes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "html/html_page.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/text_writer.h"

namespace {

// Counts the page's bytes and keeps none, so that only the conversion is
// timed, not the growth of a string.
class CountingSink final : public ByteSink {
 public:
  int Write(const char*, int size) override {
    bytes += static_cast<size_t>(size);
    return 0;
  }
  int Close() override { return 0; }
  bool PassesOn() const override { return false; }
  size_t bytes = 0;
};

// One whole conversion, both passes, from memory into nothing; returns the
// page's size.
size_t Convert(const std::string& help) {
  static LineReader helpFile;
  static TextWriter pageFile;
  static std::vector<char> buffer(kOutputBufferSize);
  MemorySource source(help);
  CountingSink sink;
  BindReading(helpFile, source, TextLine("bench.hlf"));
  BindWriting(pageFile, sink, TextLine("bench.htm"));
  SetBuffer(pageFile, buffer.data(), kOutputBufferSize);
  ConvertHelpFile(helpFile, pageFile, TextLine("bench.hlf"), nullptr);
  Close(helpFile);
  Close(pageFile);
  return sink.bytes;
}

struct Kind {
  const char* name;
  const char* line;  // one body line, repeated; CR LF is added
};

// Lines of about 70 bytes, as help files have them.
const Kind kKinds[] = {
    {"body lines",
     "   Plain text of a help topic, as most lines are, with words only."},
    {"link-dense",
     "~Panels~@Panels@ ~Keys~@Keys@ ~Site~@https://x.org/@ ~Macros~@Macros@"},
    {"colour-dense",
     "\\1Fblue\\- \\E0yellow\\- \\4Fred\\- \\70grey\\- \\2Agreen\\- \\1Fx\\-"},
    {"escape-dense",
     "<<\"quoted\">> <a href=\"x\"> \"<>\" a < b > c \"\" <<<>>> \"<\" done"},
};

std::string HelpFile(const Kind& kind, long bytes) {
  std::string help = ".Options CtrlColorChar=\\\r\n@Contents\r\n$Title\r\n";
  const std::string line = std::string(kind.line) + "\r\n";
  while (static_cast<long>(help.size()) < bytes) help += line;
  return help;
}

// The shortest time of runs conversions of help.
double BestSeconds(const std::string& help, int runs, size_t* pageSize) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    *pageSize = Convert(help);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    if (seconds < best) best = seconds;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--file") == 0) {
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
      std::fprintf(stderr, "bench_convert: %s cannot be read\n", argv[2]);
      return 1;
    }
    const std::string help = bytes.str();
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    size_t pageSize = 0;
    const double best = BestSeconds(help, runs, &pageSize);
    std::printf("%.1f\n", static_cast<double>(help.size()) / (1 << 20) / best);
    return 0;
  }
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 32;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  std::printf("in-memory conversion, %ld MiB of each kind, best of %d runs\n",
              megabytes, runs);
  std::printf("%-14s %10s %10s %12s\n", "lines", "help MiB", "page MiB",
              "MiB/s");
  for (const Kind& kind : kKinds) {
    const std::string help = HelpFile(kind, megabytes << 20);
    size_t pageSize = 0;
    const double best = BestSeconds(help, runs, &pageSize);
    const double mib = static_cast<double>(help.size()) / (1 << 20);
    std::printf("%-14s %10.1f %10.1f %12.0f\n", kind.name, mib,
                static_cast<double>(pageSize) / (1 << 20), mib / best);
  }
  std::printf("(MiB of help file per second, one thread)\n");
  return 0;
}
