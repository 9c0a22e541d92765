#include "app/messages.h"

#include <cstring>

#include "platform/platform.h"
#include "text/message_table.h"
#include "text/text_writer.h"

namespace {

// The reason of the refusal of a device as a help file.
constexpr const char* kDeviceReason = "a device, not a help file";

// The system's message for an error number is cut to this length; a
// message is one short sentence.
constexpr int kFailureReasonCapacity = 256;

}  // namespace

// The failure line on standard error: the code, the operation, the name and
// the reason, the system's own message or the program's for its own codes.
void WriteFailureLine(const RunFailure& failure, Console* console) {
  char reason[kFailureReasonCapacity] = "";
  if (failure.reason != nullptr) {
    std::strncat(reason, failure.reason, sizeof reason - 1);
  } else if (failure.ownCode) {
    const char* own = OwnErrorText(failure.code);
    std::strncat(reason, own, sizeof reason - 1);
  } else {
    PlatformErrorText(failure.code, reason, sizeof reason);
  }
  char line[kFailureLineCapacity];
  int length =
      FormatFailureLine(failure, reason, PlatformMessageLineEnd(), line);
  // Never into the help file: standard error may be it.
  const FailureLineTo to =
      console != nullptr ? console->failureLine : FailureLineTo::kError;
  switch (to) {
    case FailureLineTo::kError: PlatformWriteError(line, length); break;
    case FailureLineTo::kOutput: console->output.Write(line, length); break;
    case FailureLineTo::kNowhere: break;
  }
}

void WriteNotFound(Console& console, const TextLine& hlfName, int error) {
  Write(console.out, Text(Message::kNotFoundStart, console.language));
  Write(console.out, hlfName);
  Write(console.out, Text(Message::kNotFoundEnd, console.language));
  WriteLineEnd(console.out);
  // The line above says "not found" for every reason, as it always did; a
  // folder or a file without access is there, so the reason follows.
  if (error == kErrorDevice) {
    RunFailure failure{error, "Open", hlfName};
    failure.reason = kDeviceReason;
    WriteFailureLine(failure);
  } else if (!PlatformIsMissingFile(error)) {
    WriteFailureLine(RunFailure{error, "Open", hlfName});
  }
}

void WriteStrayOption(Console& console, const StrayOption& stray) {
  const Language language = console.language;
  Write(console.err,
        Text(stray.known ? Message::kMisplacedOption : Message::kUnknownOption,
             language));
  Write(console.err, TextLine(stray.argument));
  Write(console.err, Text(Message::kOptionEnd, language));
  WriteLineEnd(console.err);
}
