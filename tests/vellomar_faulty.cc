// The driver built for tests, with the fault seam reachable from its command
// line. Never installed; the shipped program has no such option.
//
//   vellomar_faulty [--fail K CODE] [--hold K PATH] [--trace] -- [arguments...]
//
// --fail makes the K-th platform call fail with CODE; --hold stops the run
// just before the K-th call until PATH, a FIFO, has been opened for writing
// and closed again, so a test can change the files under the run at that
// point; --trace prints, after the run, one line per call: "K NAME".
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/driver.h"
#include "platform/fault_seam.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  PlatformPrepareConsole();
  auto faulty = std::make_unique<FaultPlatform>(SystemPlatform());
  bool trace = false;
  int first = 1;
  while (first < argc && std::strcmp(argv[first], "--") != 0) {
    if (std::strcmp(argv[first], "--fail") == 0 && first + 2 < argc) {
      faulty->Arm(std::atol(argv[first + 1]), std::atoi(argv[first + 2]));
      first += 3;
    } else if (std::strcmp(argv[first], "--hold") == 0 && first + 2 < argc) {
      std::string path = argv[first + 2];
      faulty->HoldAt(std::atol(argv[first + 1]), [path] {
        // Opening waits for the writer; reading ends when it closes.
        std::ifstream fifo(path, std::ios::binary);
        char c;
        while (fifo.get(c)) {
        }
      });
      first += 3;
    } else if (std::strcmp(argv[first], "--trace") == 0) {
      trace = true;
      ++first;
    } else {
      const char kUsage[] =
          "usage: vellomar_faulty [--fail K CODE] [--hold K PATH] [--trace] "
          "-- [arguments]\n";
      PlatformWriteError(kUsage, sizeof kUsage - 1);
      return 2;
    }
  }
  std::vector<std::string> split;
  for (int i = first + 1; i < argc; ++i) split.emplace_back(argv[i]);

  int status = RunProgram(*faulty, TakeArguments(split));
  if (trace) {
    for (long k = 1; k <= faulty->Count(); ++k) {
      std::string line = std::to_string(k) + " " + faulty->TraceAt(k) + "\n";
      PlatformWriteError(line.data(), static_cast<int>(line.size()));
    }
  }
  PlatformExit(status);
}
