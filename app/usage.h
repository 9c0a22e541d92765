// The usage screen shown when the program is started without arguments or
// asked for it, and the version line.
#ifndef VELLOMAR_APP_USAGE_H_
#define VELLOMAR_APP_USAGE_H_

#include "text/message_language.h"
#include "text/text_writer.h"

// The project's address, on the author's line and as the place where the
// latest version is published.
constexpr const char* kProjectAddress = "https://github.com/vellomar/vellomar";

// The exit status after the usage screen shown for a command line that
// lacks something: an option's value, or the help file.
constexpr int kExitUsage = 2;

// Writes the 22 lines of the screen to out, the console's standard output,
// in the language, then an empty line and one pointing to --help, --check
// and --site.
void PrintUsage(TextWriter& out, Language language);
// What -h, --help, -?, /? write: the 22 lines of the screen, then an empty
// line, a title and one line for each option, then an empty line and three
// that tell the language in force and what chooses it.
void PrintHelp(TextWriter& out, Language language);
// Writes the one line of --version: the program's name and version.
void PrintVersion(TextWriter& out);

#endif  // VELLOMAR_APP_USAGE_H_
