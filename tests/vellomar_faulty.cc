// The driver built for tests, with the fault seam reachable from its command
// line. Never installed; the shipped program has no such option.
//
//   vellomar_faulty [--fail K CODE] [--trace] -- [arguments...]
//
// --fail makes the K-th platform call fail with CODE; --trace prints, after
// the run, one line per call: "K NAME".
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/driver.h"
#include "platform/fault_seam.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  auto faulty = std::make_unique<FaultPlatform>(SystemPlatform());
  bool trace = false;
  int first = 1;
  while (first < argc && std::strcmp(argv[first], "--") != 0) {
    if (std::strcmp(argv[first], "--fail") == 0 && first + 2 < argc) {
      faulty->Arm(std::atol(argv[first + 1]), std::atoi(argv[first + 2]));
      first += 3;
    } else if (std::strcmp(argv[first], "--trace") == 0) {
      trace = true;
      ++first;
    } else {
      const char kUsage[] =
          "usage: vellomar_faulty [--fail K CODE] [--trace] -- [arguments]\n";
      PlatformWriteError(kUsage, sizeof kUsage - 1);
      return 2;
    }
  }
  std::vector<std::string> split;
  for (int i = first + 1; i < argc; ++i) split.emplace_back(argv[i]);

  PlatformPrepareConsole();
  int status = RunProgram(*faulty, TakeArguments(split));
  if (trace) {
    for (long k = 1; k <= faulty->Count(); ++k) {
      std::string line = std::to_string(k) + " " + faulty->TraceAt(k) + "\n";
      PlatformWriteError(line.data(), static_cast<int>(line.size()));
    }
  }
  PlatformExit(status);
}
