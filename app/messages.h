// The messages that more than one way to run writes: an option it does not
// read, a help file that cannot be opened, and the failure line.
#ifndef VELLOMAR_APP_MESSAGES_H_
#define VELLOMAR_APP_MESSAGES_H_

#include "app/arguments.h"
#include "app/console.h"
#include "text/failure.h"
#include "text/text_line.h"

// The page's name that sends the page to standard output.
constexpr const char* kStandardOutputName = "-";

// The refusal of a help file that is a device (/dev/zero, NUL): ENODEV's
// number, 19, on every platform, told with a reason of the program's own.
constexpr int kErrorDevice = 19;

// The not-found line for a help file that cannot be opened, on standard
// output, and unless the file is missing the failure line with the reason
// on standard error (for kErrorDevice the program's own).
void WriteNotFound(Console& console, const TextLine& hlfName, int error);

// The line on standard error for an option the command does not read:
// "Неизвестный параметр: --bogus. Справка: vellomar --help" for one the
// program lacks, "Параметр не к месту: --version. Справка: vellomar
// --help" for one of another command.
void WriteStrayOption(Console& console, const StrayOption& stray);

// The failure line: the code, the operation, the name and the reason (the
// failure's own, the program's for its own codes, else the system's
// message), on standard error, or where the console says when standard
// error is the help file.
void WriteFailureLine(const RunFailure& failure, Console* console = nullptr);

#endif  // VELLOMAR_APP_MESSAGES_H_
