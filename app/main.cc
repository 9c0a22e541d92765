// The program's entry.
#include "app/arguments.h"
#include "app/driver.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  PlatformPrepareConsole();
  Platform& os = SystemPlatform();
  int status = RunProgram(os, ArgumentsOf(PlatformGetCommandLine(argc, argv)));
  // Everything has been written and closed by now; leave without running
  // any exit handler.
  PlatformExit(status);
}
