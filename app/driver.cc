#include "app/driver.h"

#include "app/usage.h"
#include "convert/convert.h"
#include "platform/file_stream.h"
#include "text/failure.h"
#include "text/text_file.h"

namespace {

// Console texts, code page 866; each comment gives the text.
// "Файл : " ... " не найден!"
constexpr const char* kNotFoundStart = "\x94\xA0\xA9\xAB : ";
constexpr const char* kNotFoundEnd = " \xAD\xA5 \xAD\xA0\xA9\xA4\xA5\xAD!";
// "Предупреждение. Файл " "..." " уже существует! Перезаписать? (y/n) "
constexpr const char* kQuestionStart =
    "\x8F\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA5. \x94\xA0\xA9"
    "\xAB ";
constexpr const char* kQuestionEnd =
    " \xE3\xA6\xA5 \xE1\xE3\xE9\xA5\xE1\xE2\xA2\xE3\xA5\xE2! \x8F\xA5\xE0\xA5"
    "\xA7\xA0\xAF\xA8\xE1\xA0\xE2\xEC? (y/n) ";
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
int NoAnswer(TextFile& out) {
  WriteLineEnd(out);
  Write(out, kNoAnswer);
  WriteLineEnd(out);
  return kExitNoAnswer;
}

// Asks until one of the four answers comes, or the input ends.
Answer AskOverwrite(Console& console, const TextLine& htmName) {
  static const TextLine kYes[] = {"Y", "y"};
  static const TextLine kNo[] = {"N", "n"};
  TextLine answer;
  for (;;) {
    Write(console.out, kQuestionStart);
    Write(console.out, '"');
    Write(console.out, htmName);
    Write(console.out, '"');
    Write(console.out, kQuestionEnd);
    if (AtEnd(console.in)) return Answer::kNone;
    ReadLine(console.in, answer, kAnswerMaxLength);
    for (const TextLine& yes : kYes) {
      if (answer == yes) return Answer::kYes;
    }
    for (const TextLine& no : kNo) {
      if (answer == no) return Answer::kNo;
    }
  }
}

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

bool FileExists(Platform& os, const TextLine& name) {
  if (Length(name) == 0) return false;
  OpenedFile file;
  if (os.Open(name, OpenMode::kReadWrite, &file) != 0) return false;
  os.Close(file.handle);
  return true;
}

void RemovePage(Platform& os, const TextLine& name,
                const FileIdentity& helpFile) {
  FileIdentity identities[2];
  int found = 0;
  if (int error = os.NameIdentities(name, identities, &found)) {
    FailRun(error, "RemoveFile", name);
  }
  for (int i = 0; i < found; ++i) {
    if (identities[i] == helpFile) FailRun(kErrorBusy, "RemoveFile", name);
  }
  if (int error = os.Remove(name)) FailRun(error, "RemoveFile", name);
}

int RunConversion(Platform& os, Console& console, const Arguments& arguments) {
  if (arguments.count == 0) {
    PrintUsage(console.out);
    return 0;
  }
  TextLine hlfName = arguments.values[0];
  TextLine htmName;
  const TextLine title = arguments.values[0];
  if (arguments.count >= 2) {
    htmName = arguments.values[1];
  } else {
    MakeFileNames(htmName, hlfName);
  }
  FileStream helpStream(os);
  TextFile hlfFile;
  if (int error = TryOpenRead(hlfFile, helpStream, hlfName)) {
    Write(console.out, kNotFoundStart);
    Write(console.out, hlfName);
    Write(console.out, kNotFoundEnd);
    WriteLineEnd(console.out);
    // A script must be able to tell that nothing was converted.
    return error;
  }
  while (FileExists(os, htmName)) {
    Answer answer = AskOverwrite(console, htmName);
    if (answer == Answer::kNone) return NoAnswer(console.out);
    if (answer == Answer::kYes) {
      RemovePage(os, htmName, helpStream.Identity());
      continue;
    }
    Write(console.out, kNewNamePrompt);
    if (AtEnd(console.in)) return NoAnswer(console.out);
    ReadLine(console.in, htmName, kTextLineCapacity);
  }
  FileStream pageStream(os);
  TextFile htmFile;
  if (Length(htmName) == 0) {
    // An empty name is standard output.
    BindWriting(htmFile, console.output, htmName);
  } else {
    Create(htmFile, pageStream, htmName);
  }
  char* buffer = nullptr;
  if (int error = os.Allocate(kOutputBufferSize, &buffer)) {
    FailRun(error, "taking the page buffer for", htmName);
  }
  SetBuffer(htmFile, buffer, kOutputBufferSize);
  ConvertHelpFile(hlfFile, htmFile, title, &console.error);
  Close(hlfFile);
  Close(htmFile);
  os.Release(buffer);
  Write(console.out, kDoneStart);
  Write(console.out, hlfName);
  Write(console.out, kDoneMiddle);
  Write(console.out, htmName);
  WriteLineEnd(console.out);
  return 0;
}

int RunProgram(Platform& os, const Arguments& arguments) {
  try {
    Console console(os);
    return RunConversion(os, console, arguments);
  } catch (const RunFailure& failure) {
    char line[kFailureLineCapacity];
    int length = FormatFailureLine(failure, "", line);
    PlatformWriteError(line, length);
    return failure.code;
  }
}
