/*
 * Throws the RunFailure that ends a run, and formats one as the line that reports it. The three
 * throwing functions differ only in the ownCode and reason they store. FormatFailureLine prints
 * the reason passed as its own parameter and does not look at failure.reason or ownCode, so
 * choosing the text is up to its caller.
 */
#include "text/failure.h"

#include <cstring>

namespace {

// Copies what fits and moves n past it; the text before the line end takes at most 510 bytes, and
// the excess is cut without notice.
void Append(char* line, int* n, const char* text, int size) {
  // The line end always fits: the room for it is kept back.
  int room = kFailureLineCapacity - 2 - *n;
  if (size > room) size = room;
  std::memcpy(line + *n, text, static_cast<size_t>(size));
  *n += size;
}

// A name's control bytes are shown, never sent, as "^X" ("^[" for ESC,
// "^?" for 7F, "^@" for NUL): an escape sequence in a file's name (a site
// finds names in folders) must not drive the terminal.
void AppendShown(char* line, int* n, const char* text, int size) {
  // Start of the printable bytes not yet appended: they go out in one piece before each control
  // byte, and once more after the loop.
  int from = 0;
  for (int i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != 0x7F) continue;
    Append(line, n, text + from, i - from);
    // Adding 40 hex gives the caret's letter, 1B becoming 5B, "["; 7F would give BF, hence its own
    // case.
    const char caret[2] = {'^', c == 0x7F ? '?' : static_cast<char>(c + 0x40)};
    Append(line, n, caret, 2);
    from = i + 1;
  }
  Append(line, n, text + from, size - from);
}

void Append(char* line, int* n, const char* text) {
  Append(line, n, text, static_cast<int>(std::strlen(text)));
}

}  // namespace

void FailRun(int code, const char* operation, const TextLine& where) {
  throw RunFailure{code, operation, where, false};
}

void FailRunOwnCode(int code, const char* operation, const TextLine& where) {
  throw RunFailure{code, operation, where, true};
}

void FailRunBecause(int code, const char* operation, const TextLine& where,
                    const char* reason) {
  throw RunFailure{code, operation, where, false, reason};
}

const char* OwnErrorText(int code) {
  switch (code) {
    case kErrorNotOpen: return "file not open";
    case kErrorNotOpenForReading: return "file not open for reading";
    case kErrorNotOpenForWriting: return "file not open for writing";
    case kErrorNoMemory: return "out of memory";
    case kErrorChanged: return "the help file changed while it was read";
    case kErrorBusy: return "the page is the help file itself";
    default: return "";
  }
}

int FormatFailureLine(const RunFailure& failure, const char* reason,
                      std::string_view lineEnd, char* line) {
  int n = 0;
  char digits[12];
  int d = 0;
  int code = failure.code;
  // Negated as unsigned, because -code would overflow for the smallest int.
  unsigned value =
      code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code);
  // Digits come lowest first, 103 as 3, 0, 1, and are appended backwards; testing after the step
  // gives code 0 its one digit.
  do {
    digits[d++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Append(line, &n, "Runtime error ");
  if (code < 0) Append(line, &n, "-");
  while (d > 0) Append(line, &n, &digits[--d], 1);
  Append(line, &n, " at ");
  Append(line, &n, failure.operation);
  Append(line, &n, " ");
  if (Length(failure.where) == 0) {
    Append(line, &n, "console");
  } else {
    Append(line, &n, "\"");
    AppendShown(line, &n, failure.where.cells, Length(failure.where));
    Append(line, &n, "\"");
  }
  if (reason != nullptr && reason[0] != '\0') {
    Append(line, &n, ": ");
    Append(line, &n, reason);
  }
  const size_t end = lineEnd.size() < 2 ? lineEnd.size() : 2;
  lineEnd.copy(line + n, end);
  return n + static_cast<int>(end);
}
