// The failure rule: the first failed operation ends the run at once.
#ifndef VELLOMAR_TEXT_FAILURE_H_
#define VELLOMAR_TEXT_FAILURE_H_

#include <string_view>

#include "text/text_line.h"

// Codes of the program's own for a reader or a writer used while closed.
constexpr int kErrorNotOpen = 103;
constexpr int kErrorNotOpenForReading = 104;
constexpr int kErrorNotOpenForWriting = 105;
// Memory for a buffer could not be had.
constexpr int kErrorNoMemory = 203;
// The help file's bytes in the second pass are not those of the first: it
// was changed, or replaced under its name, while it was read.
constexpr int kErrorChanged = 206;
// "Device or resource busy", 16 on every platform: the page would take the
// place of the help file that the run holds open.
constexpr int kErrorBusy = 16;

// What ended the run: the error code, the operation and the file's name
// (empty for a console stream). ownCode tells a code of the program's own
// from a system error number of the same value (on Linux 104 is also
// ECONNRESET), so the failure line gives the right reason.
struct RunFailure {
  int code;
  const char* operation;
  TextLine where;
  bool ownCode = false;
  // Said on the failure line instead of the code's own message, when the
  // code alone would mislead (11 "Resource temporarily unavailable" for a
  // page that another run is writing).
  const char* reason = nullptr;
};

// Ends the run by throwing RunFailure. Only the program's entry catches it:
// it writes the failure line and exits with the code, so nothing more is
// read or written and no buffer still held is written out.
[[noreturn]] void FailRun(int code, const char* operation,
                          const TextLine& where);
// The same for a code of the program's own, listed above.
[[noreturn]] void FailRunOwnCode(int code, const char* operation,
                                 const TextLine& where);
// The same with the reason the failure line gives.
[[noreturn]] void FailRunBecause(int code, const char* operation,
                                 const TextLine& where, const char* reason);
// What a code of the program's own means, for the failure line; empty for
// any other code.
const char* OwnErrorText(int code);

// "Runtime error <code> at <operation> "<where>"" and, when reason is not
// empty, ": " and the reason; then the line end, at most two bytes (the
// platform's, for a console). Written into line, which holds
// kFailureLineCapacity bytes; returns the length.
constexpr int kFailureLineCapacity = 512;
int FormatFailureLine(const RunFailure& failure, const char* reason,
                      std::string_view lineEnd, char* line);

#endif  // VELLOMAR_TEXT_FAILURE_H_
