#include "app/driver.h"

#include "app/usage.h"
#include "convert/color_scan.h"
#include "convert/shared.h"
#include "convert/topics.h"
#include "text/failure.h"
#include "text/platform.h"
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
int NoAnswer() {
  WriteLineEnd(consoleOut);
  Write(consoleOut, kNoAnswer);
  WriteLineEnd(consoleOut);
  return kExitNoAnswer;
}

// Asks until one of the four answers comes, or the input ends.
Answer AskOverwrite(const TextLine& htmName) {
  static const TextLine kYes[] = {"Y", "y"};
  static const TextLine kNo[] = {"N", "n"};
  TextLine answer;
  for (;;) {
    Write(consoleOut, kQuestionStart);
    Write(consoleOut, '"');
    Write(consoleOut, htmName);
    Write(consoleOut, '"');
    Write(consoleOut, kQuestionEnd);
    if (AtEnd(consoleIn)) return Answer::kNone;
    ReadLine(consoleIn, answer, kAnswerMaxLength);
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

bool FileExists(const TextLine& name) {
  if (Length(name) == 0) return false;
  OpenedFile file;
  if (PlatformOpen(name, OpenMode::kReadWrite, &file) != 0) return false;
  PlatformClose(file.handle);
  return true;
}

int RunConversion(const Arguments& arguments) {
  ClearColorPairs(colorPairTable);
  colorMarker = '\0';
  if (arguments.count == 0) {
    PrintUsage();
    return 0;
  }
  TextLine hlfName = arguments.values[0];
  TextLine htmName;
  pageTitle = arguments.values[0];
  if (arguments.count >= 2) {
    htmName = arguments.values[1];
  } else {
    MakeFileNames(htmName, hlfName);
  }

  if (int error = TryOpenRead(hlfFile, hlfName)) {
    Write(consoleOut, kNotFoundStart);
    Write(consoleOut, hlfName);
    Write(consoleOut, kNotFoundEnd);
    WriteLineEnd(consoleOut);
    // A script must be able to tell that nothing was converted.
    return error;
  }

  while (FileExists(htmName)) {
    Answer answer = AskOverwrite(htmName);
    if (answer == Answer::kNone) return NoAnswer();
    if (answer == Answer::kYes) {
      RemoveFile(htmName);
      continue;
    }
    Write(consoleOut, kNewNamePrompt);
    if (AtEnd(consoleIn)) return NoAnswer();
    ReadLine(consoleIn, htmName, kTextLineCapacity);
  }

  Create(htmFile, htmName);
  char* buffer = nullptr;
  if (int error = PlatformAllocate(kOutputBufferSize, &buffer)) {
    FailRun(error, "taking the page buffer for", htmName);
  }
  SetBuffer(htmFile, buffer, kOutputBufferSize);

  ScanColors();
  ConvertTopics();

  Close(hlfFile);
  Close(htmFile);
  PlatformRelease(buffer);

  Write(consoleOut, kDoneStart);
  Write(consoleOut, hlfName);
  Write(consoleOut, kDoneMiddle);
  Write(consoleOut, htmName);
  WriteLineEnd(consoleOut);
  return 0;
}
