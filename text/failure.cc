#include "text/failure.h"

#include <cstring>

#include "text/platform.h"

namespace {

// "Runtime error ", a code, " at ", an operation, a name of up to 255 bytes
// in quotes and the line end fit in this many bytes.
constexpr int kFailureLineCapacity = 400;

void Append(char* line, int* n, const char* text, int size) {
  if (size > kFailureLineCapacity - *n) size = kFailureLineCapacity - *n;
  std::memcpy(line + *n, text, static_cast<size_t>(size));
  *n += size;
}

void Append(char* line, int* n, const char* text) {
  Append(line, n, text, static_cast<int>(std::strlen(text)));
}

}  // namespace

void FailRun(int code, const char* operation, const TextLine& where) {
  char line[kFailureLineCapacity];
  int n = 0;
  char digits[12];
  int d = 0;
  unsigned value = code < 0 ? 0u - static_cast<unsigned>(code)
                            : static_cast<unsigned>(code);
  do {
    digits[d++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Append(line, &n, "Runtime error ");
  if (code < 0) Append(line, &n, "-");
  while (d > 0) Append(line, &n, &digits[--d], 1);
  Append(line, &n, " at ");
  Append(line, &n, operation);
  Append(line, &n, " ");
  if (Length(where) == 0) {
    Append(line, &n, "console");
  } else {
    Append(line, &n, "\"");
    Append(line, &n, where.cells, Length(where));
    Append(line, &n, "\"");
  }
  Append(line, &n, "\r\n");
  PlatformWriteError(line, n);
  PlatformExit(code);
}
