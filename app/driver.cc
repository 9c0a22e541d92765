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
#include "text/text_writer.h"

namespace {

// Console texts, code page 866; each comment gives the text.
// "Предупреждение. Файл " "..." " уже существует! Перезаписать? (y/n) ", and
// the start of the refusal below.
constexpr const char* kQuestionStart =
    "\x8F\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA5. \x94\xA0\xA9"
    "\xAB ";
constexpr const char* kQuestionEnd =
    " \xE3\xA6\xA5 \xE1\xE3\xE9\xA5\xE1\xE2\xA2\xE3\xA5\xE2! \x8F\xA5\xE0\xA5"
    "\xA7\xA0\xAF\xA8\xE1\xA0\xE2\xEC? (y/n) ";
// "Предупреждение. Файл " "..." " - файл помощи (.hlf), ничего не записано."
constexpr const char* kHelpFileNameEnd =
    " - \xE4\xA0\xA9\xAB \xAF\xAE\xAC\xAE\xE9\xA8 (.hlf), \xAD\xA8\xE7\xA5\xA3"
    "\xAE \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD\xAE.";
// "Введите другое имя файла: "
constexpr const char* kNewNamePrompt =
    "\x82\xA2\xA5\xA4\xA8\xE2\xA5 \xA4\xE0\xE3\xA3\xAE\xA5 \xA8\xAC\xEF \xE4"
    "\xA0\xA9\xAB\xA0: ";
// "Конвертирование файла: " ... " завершено. Записан файл: " ...
constexpr const char* kDoneStart =
    "\x8A\xAE\xAD\xA2\xA5\xE0\xE2\xA8\xE0\xAE\xA2\xA0\xAD\xA8\xA5 \xE4\xA0\xA9"
    "\xAB\xA0: ";
constexpr const char* kDoneMiddle =
    " \xA7\xA0\xA2\xA5\xE0\xE8\xA5\xAD\xAE. \x87\xA0\xAF\xA8\xE1\xA0\xAD \xE4"
    "\xA0\xA9\xAB: ";
// "Ответ не получен, ничего не записано."
constexpr const char* kNoAnswer =
    "\x8E\xE2\xA2\xA5\xE2 \xAD\xA5 \xAF\xAE\xAB\xE3\xE7\xA5\xAD, \xAD\xA8\xE7"
    "\xA5\xA3\xAE \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD\xAE.";

enum class Answer { kYes, kNo, kNone };

// Standard input has ended while a question waits: without this the
// question would repeat without end, since every read then gives nothing.
int NoAnswer(TextWriter& out) {
  WriteLineEnd(out);
  Write(out, kNoAnswer);
  WriteLineEnd(out);
  return kExitNoAnswer;
}

// A page name ending in ".hlf" is refused before anything is opened for
// writing.
int RefuseHelpFileName(TextWriter& out, const TextLine& htmName) {
  Write(out, kQuestionStart);
  Write(out, '"');
  Write(out, htmName);
  Write(out, '"');
  Write(out, kHelpFileNameEnd);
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
    Write(console.out, kQuestionStart);
    Write(console.out, '"');
    Write(console.out, htmName);
    Write(console.out, '"');
    Write(console.out, kQuestionEnd);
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
    PrintUsage(console.out);
    return kExitUsage;
  }
  if (arguments.values.empty()) {
    PrintUsage(console.out);
    return 0;
  }
  // The first argument is an option only when "--" does not stand before
  // it.
  const bool firstIsOption = arguments.optionValues > 0;
  if (firstIsOption && AsksForUsage(arguments.values[0])) {
    PrintHelp(console.out);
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
    return RefuseHelpFileName(console.out, htmName);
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
    if (answer == Answer::kNone) return NoAnswer(console.out);
    if (answer == Answer::kYes) break;
    Write(console.out, kNewNamePrompt);
    if (!canAnswer || AtEnd(console.in)) return NoAnswer(console.out);
    ReadLine(console.in, htmName, kTextLineCapacity);
    toStandardOutput = htmName == kStandardOutputName;
    if (!toStandardOutput && NamesHelpFile(htmName)) {
      return RefuseHelpFileName(console.out, htmName);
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
  Write(report, kDoneStart);
  Write(report, hlfName);
  Write(report, kDoneMiddle);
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
