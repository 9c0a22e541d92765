// The conversion driver: one command line, one conversion.
#ifndef VELLOMAR_APP_DRIVER_H_
#define VELLOMAR_APP_DRIVER_H_

#include "app/arguments.h"
#include "app/console.h"
#include "app/messages.h"
#include "platform/platform.h"
#include "text/text_line.h"

// Only this many characters of an answer to the overwrite question count.
constexpr int kAnswerMaxLength = 10;
// The exit status when standard input ends while a question waits.
constexpr int kExitNoAnswer = 1;
// The exit status when the page's name is a help file's (".hlf").
constexpr int kExitHelpFileName = 1;
// The page name that stands for standard output.

// The page's name from the help file's name; ".hlf" is added to a help file
// name without any ".".
void MakeFileNames(TextLine& htmName, TextLine& hlfName);
// True when a page written to the name would replace a file there that may
// be written (Platform::ProbePage); the name is never opened or created.
// Failures are answers, not reported.
bool FileExists(Platform& os, const TextLine& name);
// The first arguments that ask for the usage screen: -h, --help, -?, /?.
bool AsksForUsage(const TextLine& argument);
// A name ending in ".hlf", in any letter case: a page must never get it,
// or "vellomar *.hlf" would write a page over the second help file.
bool NamesHelpFile(const TextLine& name);

// Runs one conversion, or the check (RunCheck), and returns the exit
// status: 0 after the usage screen, the version or a completed conversion,
// the error number of the failed open when the help file cannot be opened,
// kExitNoAnswer when the dialogue gets no answer (standard input at its
// end, or the help file itself), kExitHelpFileName for a page name of a
// help file, kExitUsage after the usage screen for an option without its
// value or options without a help file. Any other failure ends the run by
// FailRun: among them a console that is the help file (kErrorBusy, before
// anything is written), and a page another run is writing (its lock's
// error).
int RunConversion(Platform& os, Console& console, const Arguments& arguments);

// The whole run as the program's entry makes it: the console, the
// conversion, and a failure turned into its line on standard error (on
// standard output when standard error is the help file). Returns the exit
// status.
int RunProgram(Platform& os, const Arguments& arguments);

#endif  // VELLOMAR_APP_DRIVER_H_
