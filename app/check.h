// The link check for a help file's author: "vellomar --check Help.hlf
// [more.hlf ...]" reads each help file as a conversion does and prints what
// it finds, one line each, in the form compilers use, so that an editor can
// jump to the line.
#ifndef VELLOMAR_APP_CHECK_H_
#define VELLOMAR_APP_CHECK_H_

#include "app/arguments.h"
#include "app/console.h"
#include "platform/platform.h"

// The first argument that asks for the check.
constexpr const char* kCheckOption = "--check";
// "--strict", anywhere with --check (and with --site --check): warnings
// fail the check as errors do.
constexpr std::string_view kStrictOption = "--strict";
// The exit status when a help file has an error (with --strict, a
// warning); notes never count.
constexpr int kExitFound = 1;

// Whether the command line asks for the check: its first argument, apart
// from --strict, is --check.
bool IsCheckCommand(const Arguments& arguments);

// Checks the help files named after the first argument, each on its own:
// both passes, the page written to nothing, no question asked. Returns 0
// when nothing but warnings and notes was found (with --strict, notes),
// kExitFound when more was, the
// error number of the first help file that could not be opened (the others
// are checked all the same), and kExitUsage, after the usage screen, when
// no file is named. Any other failure ends the run by FailRun.
int RunCheck(Platform& os, Console& console, const Arguments& arguments);

#endif  // VELLOMAR_APP_CHECK_H_
