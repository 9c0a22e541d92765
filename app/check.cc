/*
 * Runs each named help file through a conversion whose page is discarded, then prints what the
 * conversion logged and turns it into an exit status. One page writer and its buffer serve all the
 * files in turn, while each file gets its own run, log and options, so findings never mix between
 * files.
 */
#include "app/check.h"

#include <memory>
#include <vector>

#include "app/conversion_run.h"
#include "app/findings_report.h"
#include "app/messages.h"
#include "app/usage.h"
#include "convert/link_check.h"
#include "html/html_page.h"
#include "text/text_writer.h"

bool IsCheckCommand(const Arguments& arguments) {
  for (const TextLine& value : arguments.values) {
    // The first value other than --strict decides: "--strict --check a.hlf" is a check, "a.hlf
    // --check" is not.
    if (View(value) != kStrictOption) return value == kCheckOption;
  }
  return false;
}

int RunCheck(Platform& os, Console& console, const Arguments& arguments) {
  // The help files: every argument after --check but --strict.
  std::vector<TextLine> names;
  bool strict = false;
  bool checkSeen = false;
  for (const TextLine& value : arguments.values) {
    if (View(value) == kStrictOption) {
      strict = true;
    } else if (!checkSeen && value == kCheckOption) {
      checkSeen = true;
    } else {
      names.push_back(value);
    }
  }
  if (names.empty()) {
    PrintUsage(console.out);
    return kExitUsage;
  }
  DiscardSink nowhere;
  TextWriter page;
  BindWriting(page, nowhere, TextLine(kStandardOutputName));
  // The same buffer as a conversion's, so the passes run as they do there.
  const PageBuffer buffer(os);
  // names[0] exists because an empty list has returned above.
  SetPageBuffer(page, buffer, names[0]);
  int failure = 0;
  bool found = false;
  for (const TextLine& name : names) {
    auto help = std::make_unique<HelpFileRun>(os);
    if (int error = help->Open(name)) {
      WriteNotFound(console, name, error);
      if (failure == 0) failure = error;
      continue;
    }
    RefuseConsolesOnHelpFile(console, help->Identity(), name);
    help->KeepCopyForRewind();
    CheckLog log;
    ConvertOptions options;
    options.mainHelp = arguments.mainHelp;
    // The log is filled through this pointer, so it must outlive Convert.
    options.check = &log;
    // No warnings: an overlong line is one of the findings.
    help->Convert(page, name, nullptr, options);
    help->Close();
    std::vector<SiteFinding> findings(log.findings.size());
    for (size_t k = 0; k < findings.size(); ++k) {
      findings[k].line = log.findings[k].line;
      findings[k].finding = log.findings[k];
    }
    if (Fails(WriteFindings(console, View(name), log.encoding, findings),
              strict)) {
      found = true;
    }
  }
  Close(page);
  // A file that could not be opened outranks findings in the others.
  return failure != 0 ? failure : found ? kExitFound : 0;
}
