// The program's entry.
#include "app/arguments.h"
#include "app/driver.h"
#include "text/platform.h"
#include "text/text_file.h"

int main(int argc, char** argv) {
  PrepareConsole();
  int status = RunConversion(ArgumentsOf(PlatformGetCommandLine(argc, argv)));
  // Everything has been written and closed by now; leave without running
  // any exit handler.
  PlatformExit(status);
}
