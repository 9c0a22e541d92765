// The driver built for tests, with the fault seam reachable from its command
// line. Never installed; the shipped program has no such option.
//
//   vellomar_faulty [--fail K CODE] [--trace] -- [arguments...]
//
// --fail makes the K-th platform operation fail with CODE; --trace prints,
// after a run that returns, one line per operation: "K NAME".
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/driver.h"
#include "text/fault_seam.h"
#include "text/platform.h"
#include "text/text_file.h"

int main(int argc, char** argv) {
  bool trace = false;
  int first = 1;
  while (first < argc && std::strcmp(argv[first], "--") != 0) {
    if (std::strcmp(argv[first], "--fail") == 0 && first + 2 < argc) {
      ArmFault(std::atol(argv[first + 1]), std::atoi(argv[first + 2]));
      first += 3;
    } else if (std::strcmp(argv[first], "--trace") == 0) {
      trace = true;
      EnableFaultTrace();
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

  PrepareConsole();
  int status = RunConversion(TakeArguments(split));
  if (trace) {
    for (long k = 1; k <= FaultOperationCount(); ++k) {
      std::string line = std::to_string(k) + " " + FaultTraceAt(k) + "\n";
      PlatformWriteError(line.data(), static_cast<int>(line.size()));
    }
  }
  PlatformExit(status);
}
