// The failure rule: the first failed operation ends the run at once.
#ifndef VELLOMAR_TEXT_FAILURE_H_
#define VELLOMAR_TEXT_FAILURE_H_

#include "text/text_line.h"

// Codes of the program's own for a TextFile used in the wrong state.
constexpr int kErrorNotOpen = 103;
constexpr int kErrorNotOpenForReading = 104;
constexpr int kErrorNotOpenForWriting = 105;

// Writes "Runtime error <code> at <operation> <where>" and CR LF to standard
// error and ends the process with the code as its exit status. Nothing is
// closed or flushed: a file being written keeps only the whole buffers
// already written out. where is a file name, or empty for a console stream.
[[noreturn]] void FailRun(int code, const char* operation,
                          const TextLine& where);

#endif  // VELLOMAR_TEXT_FAILURE_H_
