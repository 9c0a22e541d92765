// The usage screen shown when the program is started without arguments or
// asked for it, and the version line.
#ifndef VELLOMAR_APP_USAGE_H_
#define VELLOMAR_APP_USAGE_H_

#include "text/text_writer.h"

// The project's address, on the author's line and as the place where the
// latest version is published.
constexpr const char* kProjectAddress = "https://github.com/vellomar/vellomar";

// The exit status after the usage screen shown for a command line that
// lacks something: an option's value, or the help file.
constexpr int kExitUsage = 2;

// Writes the 22 lines of the screen to out, the console's standard output,
// then an empty line and one pointing to --help, --check and --site.
void PrintUsage(TextWriter& out);
// What -h, --help, -?, /? write: the 22 lines of the screen, then an empty
// line, a title and one line for each option.
void PrintHelp(TextWriter& out);
// Writes the one line of --version: the program's name and version.
void PrintVersion(TextWriter& out);

#endif  // VELLOMAR_APP_USAGE_H_
