// Converts a generated help file and prints the throughput next to the
// time a plain read of the file, twice, takes; and the peak memory, which
// must not grow with the file's size since the conversion streams.
//
//   bench_convert [megabytes] [folder]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/arguments.h"
#include "app/driver.h"
#include "platform/platform.h"

namespace {

// A mix of the constructs a real help file has, about 1 KiB.
const char kTopic[] =
    "@Topic\r\n"
    "$ #A topic title#\r\n"
    "\r\n"
    "   Plain text of a help topic, as most lines of a help file are, with\r\n"
    "a ~link to another topic~@Other@ and a #highlighted# word or two.\r\n"
    "   \\1FColoured\\- text, <angle brackets>, \"quotes\" & ampersands.\r\n"
    "^#A centred line#\r\n"
    "   ~~ ## @@ \\\\ doubled specials, and an outside ~link~@http://x.org@.\r\n"
    "\x8F\xE0\xA8\xAC\xA5\xE0 \xE2\xA5\xAA\xE1\xE2\xA0 \xAD\xA0 "
    "\xE0\xE3\xE1\xE1\xAA\xAE\xAC \xEF\xA7\xEB\xAA\xA5 \xA2 cp866.\r\n"
    "@+\r\n"
    "   A longer line that runs on for a while to look like the wrapped\r\n"
    "paragraphs of an ordinary help text, where nothing but words stand.\r\n"
    "   A longer line that runs on for a while to look like the wrapped\r\n"
    "paragraphs of an ordinary help text, where nothing but words stand.\r\n"
    "@-\r\n"
    "   A longer line that runs on for a while to look like the wrapped\r\n"
    "paragraphs of an ordinary help text, where nothing but words stand.\r\n"
    "\r\n";

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                       start).count();
}

long PeakKilobytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Generate(const std::string& path, long bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fputs(".Options CtrlColorChar=\\\r\n", out);
  for (long written = 0; written < bytes; written += sizeof kTopic - 1) {
    std::fwrite(kTopic, 1, sizeof kTopic - 1, out);
  }
  std::fclose(out);
}

double ReadTwice(const std::string& path) {
  static char buffer[128 * 1024];
  auto start = std::chrono::steady_clock::now();
  for (int pass = 0; pass < 2; ++pass) {
    int fd = open(path.c_str(), O_RDONLY);
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  }
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  long megabytes = argc > 1 ? std::atol(argv[1]) : 200;
  std::string folder = argc > 2 ? argv[2] : "/tmp";
  std::string hlf = folder + "/vellomar-bench.hlf";
  std::string htm = folder + "/vellomar-bench.htm";
  Generate(hlf, megabytes * 1024 * 1024);
  unlink(htm.c_str());

  long peakBefore = PeakKilobytes();
  double readTime = ReadTwice(hlf);
  PlatformPrepareConsole();
  Arguments arguments = TakeArguments({hlf, htm});
  auto start = std::chrono::steady_clock::now();
  int status = RunProgram(SystemPlatform(), arguments);
  double convertTime = Seconds(start);
  long peakAfter = PeakKilobytes();
  struct stat page;
  long pageMegabytes = stat(htm.c_str(), &page) == 0
                           ? static_cast<long>(page.st_size >> 20)
                           : -1;
  std::printf("help file        %ld MiB, page %ld MiB\n", megabytes,
              pageMegabytes);
  std::printf("read twice       %.3f s\n", readTime);
  std::printf("conversion       %.3f s  (%.0f MiB/s, %.1f x reading twice)\n",
              convertTime, megabytes / convertTime, convertTime / readTime);
  std::printf("peak memory      %ld KiB before, %ld KiB after\n", peakBefore,
              peakAfter);
  unlink(hlf.c_str());
  unlink(htm.c_str());
  return status;
}
