#include "app/driver.h"

#include <cstring>
#include <memory>

#include "app/check.h"
#include "app/conversion_run.h"
#include "app/messages.h"
#include "app/site.h"
#include "app/usage.h"
#include "html/html_page.h"
#include "platform/file_stream.h"
#include "text/failure.h"
#include "text/message_table.h"
#include "text/text_writer.h"

namespace {

enum class Answer { kYes, kNo, kNone };

// Standard input has ended while a question waits: without this the
// question would repeat without end, since every read then gives nothing.
int NoAnswer(TextWriter& out, Language language) {
  WriteLineEnd(out);
  Write(out, Text(Message::kNoAnswer, language));
  WriteLineEnd(out);
  return kExitNoAnswer;
}

// "Предупреждение. Файл ", the start of the question and of the refusal.
void WriteWarningFile(TextWriter& out, Language language) {
  Write(out, Text(Message::kWarning, language));
  Write(out, Text(Message::kQuestionFile, language));
}

// A page name ending in ".hlf" is refused before anything is opened for
// writing.
int RefuseHelpFileName(TextWriter& out, const TextLine& htmName,
                       Language language) {
  WriteWarningFile(out, language);
  Write(out, '"');
  Write(out, htmName);
  Write(out, '"');
  Write(out, Text(Message::kHelpFileNameEnd, language));
  WriteLineEnd(out);
  return kExitHelpFileName;
}

// Asks until one of the answers comes, or the input ends. In the Russian
// keyboard layout the keys marked Y and N type "н" and "т" (code page 866
// AD and E2, capitals 8D and 92), so those count too. An input that cannot
// answer counts as ended.
Answer AskOverwrite(Console& console, const TextLine& htmName, bool canAnswer) {
  static const TextLine kYes[] = {"Y", "y", "\x8D", "\xAD"};
  static const TextLine kNo[] = {"N", "n", "\x92", "\xE2"};
  TextLine answer;
  for (;;) {
    WriteWarningFile(console.out, console.language);
    Write(console.out, '"');
    Write(console.out, htmName);
    Write(console.out, '"');
    Write(console.out, Text(Message::kQuestionEnd, console.language));
    if (!canAnswer || AtEnd(console.in)) return Answer::kNone;
    ReadLine(console.in, answer, kAnswerMaxLength);
    for (const TextLine& yes : kYes) {
      if (answer == yes) return Answer::kYes;
    }
    for (const TextLine& no : kNo) {
      if (answer == no) return Answer::kNo;
    }
  }
}

// The files of a run: on the heap, where a failure to get them is the
// failure rule's 203.
struct RunFiles {
  explicit RunFiles(Platform& os) : help(os), pageStream(os) {}
  HelpFileRun help;
  FileStream pageStream;
  TextWriter htmFile;
};

}  // namespace

void MakeFileNames(TextLine& htmName, TextLine& hlfName) {
  int dot = 0;
  for (int i = Length(hlfName); i >= 1; --i) {
    if (CharAt(hlfName, i) == '.') {
      dot = i;
      break;
    }
  }
  if (dot != 0) {
    htmName = Slice(hlfName, 1, dot - 1) + ".htm";
  } else {
    htmName = hlfName + ".htm";
    hlfName = hlfName + ".hlf";
  }
}

bool AsksForUsage(const TextLine& argument) {
  static const TextLine kOptions[] = {"-h", "--help", "-?", "/?"};
  for (const TextLine& option : kOptions) {
    if (argument == option) return true;
  }
  return false;
}

bool NamesHelpFile(const TextLine& name) {
  static const char kExtension[] = ".HLF";
  const int length = Length(name);
  if (length < 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (UpperLatin(CharAt(name, length - 3 + i)) != kExtension[i]) return false;
  }
  return true;
}

bool FileExists(Platform& os, const TextLine& name) {
  if (Length(name) == 0) return false;
  // Asked of the file system, never by opening the page: an open would
  // release a FIFO's waiting reader with an empty page, and fail for a
  // page that may be written but not read.
  bool replaces = false;
  if (os.ProbePage(name, &replaces) != 0) return false;
  return replaces;
}

int RunConversion(Platform& os, Console& console, const Arguments& arguments) {
  // An option that the command does not read ends the run before anything
  // is opened: it would otherwise be taken for a file's name.
  if (!arguments.stray.argument.empty()) {
    WriteStrayOption(console, arguments.stray);
    return kExitUsage;
  }
  // A site reads its own command line, --main-help and --check included.
  if (IsSiteCommand(arguments.all)) return RunSite(os, console, arguments.all);
  // An option without its value, or an option and no help file: the
  // screen says what the command line takes.
  ConvertOptions layout;
  if (arguments.valueMissing ||
      !ApplyLayout(arguments.layout, PageLayout::kLines, &layout) ||
      (arguments.values.empty() && !arguments.mainHelp.empty())) {
    PrintUsage(console.out, console.language);
    return kExitUsage;
  }
  if (arguments.values.empty()) {
    PrintUsage(console.out, console.language);
    return 0;
  }
  // The first argument is an option only when "--" does not stand before
  // it.
  const bool firstIsOption = arguments.optionValues > 0;
  if (firstIsOption && AsksForUsage(arguments.values[0])) {
    PrintHelp(console.out, console.language);
    return 0;
  }
  if (firstIsOption && arguments.values[0] == "--version") {
    PrintVersion(console.out);
    return 0;
  }
  // The check's own options before "--" only ("--strict --check" too).
  if (firstIsOption && IsCheckCommand(arguments)) {
    return RunCheck(os, console, arguments);
  }
  TextLine hlfName = arguments.values[0];
  TextLine htmName;
  const TextLine title = arguments.values[0];
  // Any argument after the page's name is ignored.
  if (arguments.values.size() >= 2) {
    htmName = arguments.values[1];
  } else {
    MakeFileNames(htmName, hlfName);
  }
  bool toStandardOutput = htmName == kStandardOutputName;
  auto files = std::make_unique<RunFiles>(os);
  HelpFileRun& help = files->help;
  // The help file is opened before the page's name is judged, so that no
  // console that is the help file gets even that refusal.
  const int openError = help.Open(hlfName);
  if (openError == 0) {
    RefuseConsolesOnHelpFile(console, help.Identity(), hlfName);
  }
  if (!toStandardOutput && NamesHelpFile(htmName)) {
    return RefuseHelpFileName(console.out, htmName, console.language);
  }
  if (openError != 0) {
    WriteNotFound(console, hlfName, openError);
    // A script must be able to tell that nothing was converted.
    return openError;
  }
  help.KeepCopyForRewind();
  // "vellomar /dev/stdin" reads the help file from standard input, which
  // then cannot answer: its bytes would be taken for the answers.
  const bool canAnswer = !SameFile(console.input.Identity(), help.Identity());
  while (!toStandardOutput && FileExists(os, htmName)) {
    Answer answer = AskOverwrite(console, htmName, canAnswer);
    if (answer == Answer::kNone) return NoAnswer(console.out, console.language);
    if (answer == Answer::kYes) break;
    Write(console.out, Text(Message::kNewNamePrompt, console.language));
    if (!canAnswer || AtEnd(console.in))
      return NoAnswer(console.out, console.language);
    ReadLine(console.in, htmName, kTextLineCapacity);
    toStandardOutput = htmName == kStandardOutputName;
    if (!toStandardOutput && NamesHelpFile(htmName)) {
      return RefuseHelpFileName(console.out, htmName, console.language);
    }
  }
  TextWriter& htmFile = files->htmFile;
  if (toStandardOutput || Length(htmName) == 0) {
    // Standard output is not the help file: that was refused above.
    BindWriting(htmFile, console.page, htmName);
  } else {
    // Replaced in place, never deleted first, and only from its first
    // write on; refused when it is the help file under another name, or
    // when another run is writing it.
    Create(htmFile, files->pageStream, htmName, help.Identity());
  }
  const PageBuffer buffer(os);
  SetPageBuffer(htmFile, buffer, htmName);
  ConvertOptions options;
  options.mainHelp = arguments.mainHelp;
  options.utf8Page = arguments.utf8Page;
  options.warningLineEnd = PlatformMessageLineEnd();
  options.language = console.language;
  ApplyLayout(arguments.layout, PageLayout::kLines, &options);
  // A page replaced in place is finished whole before a closed pipe on
  // standard error (its warnings) ends the run.
  const bool inPlace = !toStandardOutput && Length(htmName) > 0;
  if (inPlace) console.error.WaitOnClosedPipe();
  help.Convert(htmFile, title, &console.error, options);
  help.Close();
  Close(htmFile);
  console.error.EndIfPipeClosed();
  // With the page alone on standard output, the message goes to standard
  // error.
  TextWriter& report = toStandardOutput ? console.err : console.out;
  Write(report, Text(Message::kDoneStart, console.language));
  Write(report, hlfName);
  Write(report, Text(Message::kDoneMiddle, console.language));
  Write(report, htmName);
  WriteLineEnd(report);
  return 0;
}

int RunProgram(Platform& os, const Arguments& arguments) {
  auto console = std::make_unique<Console>(os);
  try {
    return RunConversion(os, *console, arguments);
  } catch (const RunFailure& failure) {
    WriteFailureLine(failure, console.get());
    return failure.code;
  }
}
