// The conversion driver: one command line, one conversion.
#ifndef VELLOMAR_APP_DRIVER_H_
#define VELLOMAR_APP_DRIVER_H_

#include "app/arguments.h"
#include "text/text_line.h"

// The page's write buffer. A page shorter than this reaches the disk in one
// write at Close; a longer one grows in whole buffers.
constexpr int kOutputBufferSize = 65528;
// Only this many characters of an answer to the overwrite question count.
constexpr int kAnswerMaxLength = 10;
// The exit status when standard input ends while a question waits.
constexpr int kExitNoAnswer = 1;

// The page's name from the help file's name; ".hlf" is added to a help file
// name without any ".".
void MakeFileNames(TextLine& htmName, TextLine& hlfName);
// True when the named file can be opened for reading and writing; the file
// is never created. Failures are answers, not reported.
bool FileExists(const TextLine& name);
// Runs one conversion and returns the exit status: 0 after the usage screen
// or a completed conversion, the error number of the failed open when the
// help file cannot be opened, kExitNoAnswer when the dialogue gets no answer.
// Any other failure ends the run inside, by the failure rule.
int RunConversion(const Arguments& arguments);

#endif  // VELLOMAR_APP_DRIVER_H_
