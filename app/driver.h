// The conversion driver: one command line, one conversion.
#ifndef VELLOMAR_APP_DRIVER_H_
#define VELLOMAR_APP_DRIVER_H_

#include "app/arguments.h"
#include "app/console.h"
#include "platform/platform.h"
#include "text/text_line.h"

// Only this many characters of an answer to the overwrite question count.
constexpr int kAnswerMaxLength = 10;
// The exit status when standard input ends while a question waits.
constexpr int kExitNoAnswer = 1;

// The page's name from the help file's name; ".hlf" is added to a help file
// name without any ".".
void MakeFileNames(TextLine& htmName, TextLine& hlfName);
// True when the named file can be opened for reading and writing; the file
// is never created. Failures are answers, not reported.
bool FileExists(Platform& os, const TextLine& name);
// Deletes the page that the user agreed to replace. Refuses, with
// kErrorBusy, a name of the open help file (its path, another path, a hard
// or a symbolic link): on POSIX the system would unlink it without
// complaint and the page would take the help file's place.
void RemovePage(Platform& os, const TextLine& name,
                const FileIdentity& helpFile);

// Runs one conversion and returns the exit status: 0 after the usage screen
// or a completed conversion, the error number of the failed open when the
// help file cannot be opened, kExitNoAnswer when the dialogue gets no answer.
// Any other failure ends the run by FailRun.
int RunConversion(Platform& os, Console& console, const Arguments& arguments);

// The whole run as the program's entry makes it: the console, the
// conversion, and a failure turned into its line on standard error. Returns
// the exit status.
int RunProgram(Platform& os, const Arguments& arguments);

#endif  // VELLOMAR_APP_DRIVER_H_
