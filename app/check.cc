#include "app/check.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/finding_text.h"
#include "app/messages.h"
#include "app/usage.h"
#include "html/html_page.h"
#include "convert/link_check.h"
#include "platform/file_stream.h"
#include "text/console_text.h"
#include "text/failure.h"
#include "text/text_writer.h"

namespace {

// The page of a check goes nowhere: the passes run as in a conversion, so
// that the findings are those of the page that would be written.
class DiscardSink final : public ByteSink {
 public:
  int Write(const char*, int) override { return 0; }
  int Close() override { return 0; }
  bool PassesOn() const override { return false; }
};

// The findings of one help file, then its summary; returns how many count.
long WriteFindings(Console& console, const TextLine& helpName, CheckLog& log) {
  // The first pass learns the topics and the second the links, so a
  // finding may be told after one of a later line.
  std::stable_sort(
      log.findings.begin(), log.findings.end(),
      [](const Finding& a, const Finding& b) { return a.line < b.line; });
  OutputLine line{console.out, console.output.Kind() != ConsoleKind::kBytes,
                  std::string()};
  long problems = 0;
  long notes = 0;
  for (const Finding& finding : log.findings) {
    if (IsNote(finding.kind)) {
      ++notes;
    } else {
      ++problems;
    }
    Add(line, View(helpName));
    Add(line, ":");
    AddNumber(line, finding.line);
    Add(line, ": ");
    AddFindingText(line, finding, log.encoding);
    End(line);
  }
  WriteSummary(line, View(helpName), problems, notes);
  return problems;
}

}  // namespace

int RunCheck(Platform& os, Console& console, const Arguments& arguments) {
  if (arguments.values.size() < 2) {
    PrintUsage(console.out);
    return kExitUsage;
  }
  DiscardSink nowhere;
  TextWriter page;
  BindWriting(page, nowhere, TextLine(kStandardOutputName));
  // The same buffer as a conversion's, so the passes run as they do there.
  char* buffer = nullptr;
  if (int error = os.Allocate(kOutputBufferSize, &buffer)) {
    if (error == kErrorNoMemory) {
      FailRunOwnCode(error, "taking the page buffer for", arguments.values[1]);
    }
    FailRun(error, "taking the page buffer for", arguments.values[1]);
  }
  SetBuffer(page, buffer, kOutputBufferSize);
  int failure = 0;
  bool found = false;
  for (size_t i = 1; i < arguments.values.size(); ++i) {
    const TextLine& name = arguments.values[i];
    FileStream helpStream(os);
    LineReader help;
    if (int error = TryOpenRead(help, helpStream, name)) {
      WriteNotFound(console, name, error);
      if (failure == 0) failure = error;
      continue;
    }
    // A pipe is read twice from a copy, as by a conversion.
    if (int error = helpStream.KeepCopyForRewind()) {
      FailRun(error, "taking a temporary copy of", name);
    }
    CheckLog log;
    ConvertOptions options;
    options.mainHelp = arguments.mainHelp;
    options.check = &log;
    // No warnings: an overlong line is one of the findings.
    ConvertHelpFile(help, page, name, nullptr, options);
    Close(help);
    if (WriteFindings(console, name, log) > 0) found = true;
  }
  Close(page);
  os.Release(buffer);
  if (failure != 0) return failure;
  return found ? kExitFound : 0;
}
