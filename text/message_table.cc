#include "text/message_table.h"

namespace {

// Each comment gives the Russian text.
constexpr MessageTexts kMessages[] = {
    // The conversion's messages (driver.cc, messages.cc).
    // "Файл : "
    {Message::kNotFoundStart, "\x94\xA0\xA9\xAB : ", "File : "},
    // " не найден!"
    {Message::kNotFoundEnd, " \xAD\xA5 \xAD\xA0\xA9\xA4\xA5\xAD!",
     " not found!"},
    // "Неизвестный параметр: "
    {Message::kUnknownOption,
     "\x8D\xA5\xA8\xA7\xA2\xA5\xE1\xE2\xAD\xEB\xA9 \xAF\xA0\xE0\xA0"
     "\xAC\xA5\xE2\xE0: ",
     "Unknown option: "},
    // "Параметр не к месту: "
    {Message::kMisplacedOption,
     "\x8F\xA0\xE0\xA0\xAC\xA5\xE2\xE0 \xAD\xA5 \xAA \xAC\xA5\xE1\xE2"
     "\xE3: ",
     "Option out of place: "},
    // ". Справка: vellomar --help"
    {Message::kOptionEnd, ". \x91\xAF\xE0\xA0\xA2\xAA\xA0: vellomar --help",
     ". Help: vellomar --help"},
    // "Предупреждение. "
    {Message::kWarning,
     "\x8F\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA5. ", "Warning. "},
    // "Файл "
    {Message::kQuestionFile, "\x94\xA0\xA9\xAB ", "File "},
    // " уже существует! Перезаписать? (y/n) "
    {Message::kQuestionEnd,
     " \xE3\xA6\xA5 \xE1\xE3\xE9\xA5\xE1\xE2\xA2\xE3\xA5\xE2! \x8F\xA5"
     "\xE0\xA5\xA7\xA0\xAF\xA8\xE1\xA0\xE2\xEC? (y/n) ",
     " already exists! Overwrite? (y/n) "},
    // " - файл помощи (.hlf), ничего не записано."
    {Message::kHelpFileNameEnd,
     " - \xE4\xA0\xA9\xAB \xAF\xAE\xAC\xAE\xE9\xA8 (.hlf), \xAD\xA8"
     "\xE7\xA5\xA3\xAE \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD\xAE.",
     " is a help file (.hlf), nothing written."},
    // "Введите другое имя файла: "
    {Message::kNewNamePrompt,
     "\x82\xA2\xA5\xA4\xA8\xE2\xA5 \xA4\xE0\xE3\xA3\xAE\xA5 \xA8\xAC"
     "\xEF \xE4\xA0\xA9\xAB\xA0: ",
     "Enter another file name: "},
    // "Конвертирование файла: "
    {Message::kDoneStart,
     "\x8A\xAE\xAD\xA2\xA5\xE0\xE2\xA8\xE0\xAE\xA2\xA0\xAD\xA8\xA5 "
     "\xE4\xA0\xA9\xAB\xA0: ",
     "Converting file: "},
    // " завершено. Записан файл: "
    {Message::kDoneMiddle,
     " \xA7\xA0\xA2\xA5\xE0\xE8\xA5\xAD\xAE. \x87\xA0\xAF\xA8\xE1\xA0"
     "\xAD \xE4\xA0\xA9\xAB: ",
     " done. Written file: "},
    // "Ответ не получен, ничего не записано."
    {Message::kNoAnswer,
     "\x8E\xE2\xA2\xA5\xE2 \xAD\xA5 \xAF\xAE\xAB\xE3\xE7\xA5\xAD, \xAD"
     "\xA8\xE7\xA5\xA3\xAE \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD\xAE.",
     "No answer, nothing written."},
    // "Строка "
    {Message::kOverlongLine, "\x91\xE2\xE0\xAE\xAA\xA0 ", "Line "},
    // " длиннее 65536 байт, её конец пропущен."
    {Message::kOverlongLineEnd,
     " \xA4\xAB\xA8\xAD\xAD\xA5\xA5 65536 \xA1\xA0\xA9\xE2, \xA5\xF1 "
     "\xAA\xAE\xAD\xA5\xE6 \xAF\xE0\xAE\xAF\xE3\xE9\xA5\xAD.",
     " is longer than 65536 bytes, its end skipped."},
    // The site's messages (site.cc, site_report.cc, site_refusals.cc), and
    // its progress line, which site_passes.cc is yet to take from here.
    // "Чтение файлов помощи: "
    {Message::kProgressReading,
     "\x97\xE2\xA5\xAD\xA8\xA5 \xE4\xA0\xA9\xAB\xAE\xA2 \xAF\xAE\xAC"
     "\xAE\xE9\xA8: ",
     "Reading help files: "},
    // "Запись страниц: "
    {Message::kProgressWriting,
     "\x87\xA0\xAF\xA8\xE1\xEC \xE1\xE2\xE0\xA0\xAD\xA8\xE6: ",
     "Writing pages: "},
    // "Проверка файлов помощи: "
    {Message::kProgressChecking,
     "\x8F\xE0\xAE\xA2\xA5\xE0\xAA\xA0 \xE4\xA0\xA9\xAB\xAE\xA2 \xAF"
     "\xAE\xAC\xAE\xE9\xA8: ",
     "Checking help files: "},
    // " из "
    {Message::kProgressOf, " \xA8\xA7 ", " of "},
    // "Файлы помощи (.hlf) не найдены."
    {Message::kNoHelpFiles,
     "\x94\xA0\xA9\xAB\xEB \xAF\xAE\xAC\xAE\xE9\xA8 (.hlf) \xAD\xA5 "
     "\xAD\xA0\xA9\xA4\xA5\xAD\xEB.",
     "No help files (.hlf) found."},
    // "Файл помощи не конвертирован: "
    {Message::kFileFailed,
     "\x94\xA0\xA9\xAB \xAF\xAE\xAC\xAE\xE9\xA8 \xAD\xA5 \xAA\xAE\xAD"
     "\xA2\xA5\xE0\xE2\xA8\xE0\xAE\xA2\xA0\xAD: ",
     "Help file not converted: "},
    // "Файлов помощи: "
    {Message::kSummaryFiles,
     "\x94\xA0\xA9\xAB\xAE\xA2 \xAF\xAE\xAC\xAE\xE9\xA8: ", "Help files: "},
    // ", страниц: "
    {Message::kSummaryPages, ", \xE1\xE2\xE0\xA0\xAD\xA8\xE6: ", ", pages: "},
    // ", ссылок: "
    {Message::kSummaryLinks, ", \xE1\xE1\xEB\xAB\xAE\xAA: ", ", links: "},
    // ", из них без адреса: "
    {Message::kSummaryUnresolved,
     ", \xA8\xA7 \xAD\xA8\xE5 \xA1\xA5\xA7 \xA0\xA4\xE0\xA5\xE1\xA0: ",
     ", of them without an address: "},
    // ". Оглавление: "
    {Message::kSummaryIndex,
     ". \x8E\xA3\xAB\xA0\xA2\xAB\xA5\xAD\xA8\xA5: ", ". Index: "},
    // "Папка сайта "
    {Message::kOutdirStart, "\x8F\xA0\xAF\xAA\xA0 \xE1\xA0\xA9\xE2\xA0 ",
     "Site folder "},
    // " совпадает с папкой файлов помощи "
    {Message::kOutdirMiddle,
     " \xE1\xAE\xA2\xAF\xA0\xA4\xA0\xA5\xE2 \xE1 \xAF\xA0\xAF\xAA\xAE"
     "\xA9 \xE4\xA0\xA9\xAB\xAE\xA2 \xAF\xAE\xAC\xAE\xE9\xA8 ",
     " is the folder of help files "},
    // " или лежит в ней, ничего не записано."
    {Message::kOutdirEnd,
     " \xA8\xAB\xA8 \xAB\xA5\xA6\xA8\xE2 \xA2 \xAD\xA5\xA9, \xAD\xA8"
     "\xE7\xA5\xA3\xAE \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD\xAE.",
     " or lies in it, nothing written."},
    // "Страница "
    {Message::kPageStart, "\x91\xE2\xE0\xA0\xAD\xA8\xE6\xA0 ", "Page "},
    // " - это файл помощи "
    {Message::kPageMiddle,
     " - \xED\xE2\xAE \xE4\xA0\xA9\xAB \xAF\xAE\xAC\xAE\xE9\xA8 ",
     " is the help file "},
    // ", ничего не записано."
    {Message::kNothingWritten,
     ", \xAD\xA8\xE7\xA5\xA3\xAE \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xA0\xAD"
     "\xAE.",
     ", nothing written."},
    // "Файлы помощи "
    {Message::kSamePageStart, "\x94\xA0\xA9\xAB\xEB \xAF\xAE\xAC\xAE\xE9\xA8 ",
     "Help files "},
    // " и "
    {Message::kSamePageAnd, " \xA8 ", " and "},
    // " дают одну страницу "
    {Message::kSamePageMiddle,
     " \xA4\xA0\xEE\xE2 \xAE\xA4\xAD\xE3 \xE1\xE2\xE0\xA0\xAD\xA8\xE6"
     "\xE3 ",
     " give one page "},
    // "Папка "
    {Message::kFolderStart, "\x8F\xA0\xAF\xAA\xA0 ", "Folder "},
    // " - это ссылка"
    {Message::kIsLink, " - \xED\xE2\xAE \xE1\xE1\xEB\xAB\xAA\xA0",
     " is a link"},
    // " занята файлом"
    {Message::kTakenByFile,
     " \xA7\xA0\xAD\xEF\xE2\xA0 \xE4\xA0\xA9\xAB\xAE\xAC",
     " is taken by a file"},
    // " совпадает с папкой"
    {Message::kIsFolder,
     " \xE1\xAE\xA2\xAF\xA0\xA4\xA0\xA5\xE2 \xE1 \xAF\xA0\xAF\xAA\xAE"
     "\xA9",
     " is a folder"},
    // " - это имя устройства Windows"
    {Message::kIsDevice,
     " - \xED\xE2\xAE \xA8\xAC\xEF \xE3\xE1\xE2\xE0\xAE\xA9\xE1\xE2"
     "\xA2\xA0 Windows",
     " is the name of a Windows device"},
    // The check's findings and summaries (finding_text.cc).
    // "; на странице ссылка ведёт в тему "
    {Message::kSentTo,
     "; \xAD\xA0 \xE1\xE2\xE0\xA0\xAD\xA8\xE6\xA5 \xE1\xE1\xEB\xAB\xAA"
     "\xA0 \xA2\xA5\xA4\xF1\xE2 \xA2 \xE2\xA5\xAC\xE3 ",
     "; the page sends it to topic "},
    // "; в файле нет ни одной темы"
    {Message::kNoTopics,
     "; \xA2 \xE4\xA0\xA9\xAB\xA5 \xAD\xA5\xE2 \xAD\xA8 \xAE\xA4\xAD"
     "\xAE\xA9 \xE2\xA5\xAC\xEB",
     "; the file has no topic at all"},
    // "ссылка "
    {Message::kLink, "\xE1\xE1\xEB\xAB\xAA\xA0 ", "link "},
    // "тема "
    {Message::kTopic, "\xE2\xA5\xAC\xA0 ", "topic "},
    // "нет ни темы, ни псевдонима "
    {Message::kNoTarget,
     "\xAD\xA5\xE2 \xAD\xA8 \xE2\xA5\xAC\xEB, \xAD\xA8 \xAF\xE1\xA5"
     "\xA2\xA4\xAE\xAD\xA8\xAC\xA0 ",
     "link to no topic or alias "},
    // "у ссылки нет цели"
    {Message::kEmptyTarget,
     "\xE3 \xE1\xE1\xEB\xAB\xAA\xA8 \xAD\xA5\xE2 \xE6\xA5\xAB\xA8",
     "link without a target"},
    // " ведёт в тему "
    {Message::kLeadsTo, " \xA2\xA5\xA4\xF1\xE2 \xA2 \xE2\xA5\xAC\xE3 ",
     " leads to topic "},
    // " лишь без учёта регистра букв"
    {Message::kCaseOnlyEnd,
     " \xAB\xA8\xE8\xEC \xA1\xA5\xA7 \xE3\xE7\xF1\xE2\xA0 \xE0\xA5\xA3"
     "\xA8\xE1\xE2\xE0\xA0 \xA1\xE3\xAA\xA2",
     " only when letter case is ignored"},
    // "ссылка на тему "
    {Message::kLinkToTopic,
     "\xE1\xE1\xEB\xAB\xAA\xA0 \xAD\xA0 \xE2\xA5\xAC\xE3 ", "link to topic "},
    // " справки FAR"
    {Message::kOfFarHelp, " \xE1\xAF\xE0\xA0\xA2\xAA\xA8 FAR",
     " of FAR's help"},
    // "ссылка в другой файл помощи "
    {Message::kOtherFile,
     "\xE1\xE1\xEB\xAB\xAA\xA0 \xA2 \xA4\xE0\xE3\xA3\xAE\xA9 \xE4\xA0"
     "\xA9\xAB \xAF\xAE\xAC\xAE\xE9\xA8 ",
     "link into another help file "},
    // " уже есть в строке "
    {Message::kAlreadyAtLine,
     " \xE3\xA6\xA5 \xA5\xE1\xE2\xEC \xA2 \xE1\xE2\xE0\xAE\xAA\xA5 ",
     " is already at line "},
    // "темы "
    {Message::kTopics, "\xE2\xA5\xAC\xEB ", "topics "},
    // " и "
    {Message::kAnd, " \xA8 ", " and "},
    // " (строка "
    {Message::kAtLine, " (\xE1\xE2\xE0\xAE\xAA\xA0 ", " (line "},
    // ") различаются только регистром букв"
    {Message::kTwinsEnd,
     ") \xE0\xA0\xA7\xAB\xA8\xE7\xA0\xEE\xE2\xE1\xEF \xE2\xAE\xAB\xEC"
     "\xAA\xAE \xE0\xA5\xA3\xA8\xE1\xE2\xE0\xAE\xAC \xA1\xE3\xAA\xA2",
     ") differ only in letter case"},
    // "на тему "
    {Message::kUnreachedStart, "\xAD\xA0 \xE2\xA5\xAC\xE3 ", "topic "},
    // " не ведёт ни одна ссылка и ни один псевдоним"
    {Message::kUnreachedEnd,
     " \xAD\xA5 \xA2\xA5\xA4\xF1\xE2 \xAD\xA8 \xAE\xA4\xAD\xA0 \xE1"
     "\xE1\xEB\xAB\xAA\xA0 \xA8 \xAD\xA8 \xAE\xA4\xA8\xAD \xAF\xE1\xA5"
     "\xA2\xA4\xAE\xAD\xA8\xAC",
     " is reached by no link and no alias"},
    // "незавершённая ссылка: нет парной "~" или закрывающей "@""
    {Message::kIncomplete,
     "\xAD\xA5\xA7\xA0\xA2\xA5\xE0\xE8\xF1\xAD\xAD\xA0\xEF \xE1\xE1"
     "\xEB\xAB\xAA\xA0: \xAD\xA5\xE2 \xAF\xA0\xE0\xAD\xAE\xA9 \"~\" "
     "\xA8\xAB\xA8 \xA7\xA0\xAA\xE0\xEB\xA2\xA0\xEE\xE9\xA5\xA9 \"@\"",
     "incomplete link: no matching \"~\" or closing \"@\""},
    // "строка длиннее предела FAR в 300 символов: "
    {Message::kLongLine,
     "\xE1\xE2\xE0\xAE\xAA\xA0 \xA4\xAB\xA8\xAD\xAD\xA5\xA5 \xAF\xE0"
     "\xA5\xA4\xA5\xAB\xA0 FAR \xA2 300 \xE1\xA8\xAC\xA2\xAE\xAB\xAE"
     "\xA2: ",
     "line longer than FAR's limit of 300 characters: "},
    // "строка длиннее 65536 байт, её конец пропущен"
    {Message::kOverlong,
     "\xE1\xE2\xE0\xAE\xAA\xA0 \xA4\xAB\xA8\xAD\xAD\xA5\xA5 65536 \xA1"
     "\xA0\xA9\xE2, \xA5\xF1 \xAA\xAE\xAD\xA5\xE6 \xAF\xE0\xAE\xAF\xE3"
     "\xE9\xA5\xAD",
     "line longer than 65536 bytes, its end skipped"},
    // "псевдоним "
    {Message::kAlias, "\xAF\xE1\xA5\xA2\xA4\xAE\xAD\xA8\xAC ", "alias "},
    // ", которой нет"
    {Message::kWhichIsMissing, ", \xAA\xAE\xE2\xAE\xE0\xAE\xA9 \xAD\xA5\xE2",
     ", which does not exist"},
    // "ссылка продолжается на следующей строке"
    {Message::kSplitLink,
     "\xE1\xE1\xEB\xAB\xAA\xA0 \xAF\xE0\xAE\xA4\xAE\xAB\xA6\xA0\xA5"
     "\xE2\xE1\xEF \xAD\xA0 \xE1\xAB\xA5\xA4\xE3\xEE\xE9\xA5\xA9 \xE1"
     "\xE2\xE0\xAE\xAA\xA5",
     "link continues on the next line"},
    // " не находит файла помощи"
    {Message::kNoFileEnd,
     " \xAD\xA5 \xAD\xA0\xE5\xAE\xA4\xA8\xE2 \xE4\xA0\xA9\xAB\xA0 \xAF"
     "\xAE\xAC\xAE\xE9\xA8",
     " finds no help file"},
    // " в папке "
    {Message::kInFolder, " \xA2 \xAF\xA0\xAF\xAA\xA5 ", " in folder "},
    // ": в файле "
    {Message::kInFile, ": \xA2 \xE4\xA0\xA9\xAB\xA5 ", ": file "},
    // " нет такой темы"
    {Message::kNoSuchTopic,
     " \xAD\xA5\xE2 \xE2\xA0\xAA\xAE\xA9 \xE2\xA5\xAC\xEB",
     " has no such topic"},
    // " не переведена: её нет в файле "
    {Message::kUntranslatedEnd,
     " \xAD\xA5 \xAF\xA5\xE0\xA5\xA2\xA5\xA4\xA5\xAD\xA0: \xA5\xF1 "
     "\xAD\xA5\xE2 \xA2 \xE4\xA0\xA9\xAB\xA5 ",
     " is not translated: missing in file "},
    // " не переведена на языки: "
    {Message::kUntranslatedInto,
     " \xAD\xA5 \xAF\xA5\xE0\xA5\xA2\xA5\xA4\xA5\xAD\xA0 \xAD\xA0 \xEF"
     "\xA7\xEB\xAA\xA8: ",
     " is not translated into: "},
    // " есть только на языках: "
    {Message::kUntranslatedOnlyIn,
     " \xA5\xE1\xE2\xEC \xE2\xAE\xAB\xEC\xAA\xAE \xAD\xA0 \xEF"
     "\xA7\xEB\xAA\xA0\xE5: ",
     " is only in "},
    // "; других языков, где её нет: "
    {Message::kUntranslatedOthers,
     "; \xA4\xE0\xE3\xA3\xA8\xE5 \xEF\xA7\xEB\xAA\xAE\xA2, \xA3"
     "\xA4\xA5 \xA5\xF1 \xAD\xA5\xE2: ",
     "; other languages that lack it: "},
    // "ошибок: "
    {Message::kErrors, "\xAE\xE8\xA8\xA1\xAE\xAA: ", "errors: "},
    // ", предупреждений: "
    {Message::kWarnings,
     ", \xAF\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA9: ",
     ", warnings: "},
    // ", заметок: "
    {Message::kNotes, ", \xA7\xA0\xAC\xA5\xE2\xAE\xAA: ", ", notes: "},
    // The usage screen and --help (usage.cc).
    // "  Программа предназначена для конвертирования файлов помощи FAR`a в"
    {Message::kScreenPurpose1,
     "  \x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0 \xAF\xE0\xA5\xA4\xAD\xA0"
     "\xA7\xAD\xA0\xE7\xA5\xAD\xA0 \xA4\xAB\xEF \xAA\xAE\xAD\xA2\xA5"
     "\xE0\xE2\xA8\xE0\xAE\xA2\xA0\xAD\xA8\xEF \xE4\xA0\xA9\xAB\xAE"
     "\xA2 \xAF\xAE\xAC\xAE\xE9\xA8 FAR`a \xA2",
     "  The program converts FAR's help files into hypertext documents"
     "."},
    // "гипертекстовые документы. Полезна для распечатки на принтере или
    // создания"
    {Message::kScreenPurpose2,
     "\xA3\xA8\xAF\xA5\xE0\xE2\xA5\xAA\xE1\xE2\xAE\xA2\xEB\xA5 \xA4"
     "\xAE\xAA\xE3\xAC\xA5\xAD\xE2\xEB. \x8F\xAE\xAB\xA5\xA7\xAD\xA0 "
     "\xA4\xAB\xEF \xE0\xA0\xE1\xAF\xA5\xE7\xA0\xE2\xAA\xA8 \xAD\xA0 "
     "\xAF\xE0\xA8\xAD\xE2\xA5\xE0\xA5 \xA8\xAB\xA8 \xE1\xAE\xA7\xA4"
     "\xA0\xAD\xA8\xEF",
     "Useful for printing them or for making publications on the"},
    // "публикации в интернет."
    {Message::kScreenPurpose3,
     "\xAF\xE3\xA1\xAB\xA8\xAA\xA0\xE6\xA8\xA8 \xA2 \xA8\xAD\xE2\xA5"
     "\xE0\xAD\xA5\xE2.",
     "Internet."},
    // "  Использование:"
    {Message::kScreenUsage,
     "  \x88\xE1\xAF\xAE\xAB\xEC\xA7\xAE\xA2\xA0\xAD\xA8\xA5:", "  Usage:"},
    // "  Где:"
    {Message::kScreenWhere, "  \x83\xA4\xA5:", "  Where:"},
    // "  <hlf-file> - имя файла помощи FAR;"
    {Message::kScreenHlfFile,
     "  <hlf-file> - \xA8\xAC\xEF \xE4\xA0\xA9\xAB\xA0 \xAF\xAE\xAC"
     "\xAE\xE9\xA8 FAR;",
     "  <hlf-file> - the name of a FAR help file;"},
    // "  <htm-file> - имя файла для записи;"
    {Message::kScreenHtmFile,
     "  <htm-file> - \xA8\xAC\xEF \xE4\xA0\xA9\xAB\xA0 \xA4\xAB\xEF "
     "\xA7\xA0\xAF\xA8\xE1\xA8;",
     "  <htm-file> - the name of the file to write;"},
    // "  Пример:"
    {Message::kScreenExample, "  \x8F\xE0\xA8\xAC\xA5\xE0:", "  Example:"},
    // "  Автор: "
    {Message::kScreenAuthor, "  \x80\xA2\xE2\xAE\xE0: ", "  Author: "},
    // "  Последнюю доступную версию можно найти по адресу:"
    {Message::kScreenLatest,
     "  \x8F\xAE\xE1\xAB\xA5\xA4\xAD\xEE\xEE \xA4\xAE\xE1\xE2\xE3\xAF"
     "\xAD\xE3\xEE \xA2\xA5\xE0\xE1\xA8\xEE \xAC\xAE\xA6\xAD\xAE \xAD"
     "\xA0\xA9\xE2\xA8 \xAF\xAE \xA0\xA4\xE0\xA5\xE1\xE3:",
     "  The latest version can be found at:"},
    // "  Все параметры: vellomar --help; проверка: --check; сайт: --site"
    {Message::kScreenPointer,
     "  \x82\xE1\xA5 \xAF\xA0\xE0\xA0\xAC\xA5\xE2\xE0\xEB: vellomar --"
     "help; \xAF\xE0\xAE\xA2\xA5\xE0\xAA\xA0: --check; \xE1\xA0\xA9"
     "\xE2: --site",
     "  All options: vellomar --help; check: --check; site: --site"},
    // "  Параметры:"
    {Message::kOptionsTitle,
     "  \x8F\xA0\xE0\xA0\xAC\xA5\xE2\xE0\xEB:", "  Options:"},
    // "вместо <htm-file>: страница в стандартный вывод"
    {Message::kOptionStandardOutput,
     "\xA2\xAC\xA5\xE1\xE2\xAE <htm-file>: \xE1\xE2\xE0\xA0\xAD\xA8"
     "\xE6\xA0 \xA2 \xE1\xE2\xA0\xAD\xA4\xA0\xE0\xE2\xAD\xEB\xA9 \xA2"
     "\xEB\xA2\xAE\xA4",
     "instead of <htm-file>: the page to standard output"},
    // "версия программы"
    {Message::kOptionVersion,
     "\xA2\xA5\xE0\xE1\xA8\xEF \xAF\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xEB",
     "the program's version"},
    // "проверить файлы помощи, не записывая страниц"
    {Message::kOptionCheck,
     "\xAF\xE0\xAE\xA2\xA5\xE0\xA8\xE2\xEC \xE4\xA0\xA9\xAB\xEB \xAF"
     "\xAE\xAC\xAE\xE9\xA8, \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xEB\xA2\xA0"
     "\xEF \xE1\xE2\xE0\xA0\xAD\xA8\xE6",
     "check the help files without writing pages"},
    // "адрес справки FAR для ссылок ":Тема""
    {Message::kOptionMainHelp,
     "\xA0\xA4\xE0\xA5\xE1 \xE1\xAF\xE0\xA0\xA2\xAA\xA8 FAR \xA4\xAB"
     "\xEF \xE1\xE1\xEB\xAB\xAE\xAA \":\x92\xA5\xAC\xA0\"",
     "the address of FAR's help for links \":Topic\""},
    // "страницы файлов помощи и оглавление в OUTDIR"
    {Message::kOptionSite,
     "\xE1\xE2\xE0\xA0\xAD\xA8\xE6\xEB \xE4\xA0\xA9\xAB\xAE\xA2 \xAF"
     "\xAE\xAC\xAE\xE9\xA8 \xA8 \xAE\xA3\xAB\xA0\xA2\xAB\xA5\xAD\xA8"
     "\xA5 \xA2 OUTDIR",
     "the help files' pages and an index in OUTDIR"},
    // "потоков для --site (по умолчанию все процессоры)"
    {Message::kOptionJobs,
     "\xAF\xAE\xE2\xAE\xAA\xAE\xA2 \xA4\xAB\xEF --site (\xAF\xAE \xE3"
     "\xAC\xAE\xAB\xE7\xA0\xAD\xA8\xEE \xA2\xE1\xA5 \xAF\xE0\xAE\xE6"
     "\xA5\xE1\xE1\xAE\xE0\xEB)",
     "threads for --site (all processors by default)"},
    // "страница в UTF-8 при любой кодировке файла"
    {Message::kOptionUtf8,
     "\xE1\xE2\xE0\xA0\xAD\xA8\xE6\xA0 \xA2 UTF-8 \xAF\xE0\xA8 \xAB"
     "\xEE\xA1\xAE\xA9 \xAA\xAE\xA4\xA8\xE0\xAE\xA2\xAA\xA5 \xE4\xA0"
     "\xA9\xAB\xA0",
     "the page in UTF-8 whatever the file's encoding"},
    // "с --check: предупреждения тоже дают код 1"
    {Message::kOptionStrict,
     "\xE1 --check: \xAF\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD"
     "\xA8\xEF \xE2\xAE\xA6\xA5 \xA4\xA0\xEE\xE2 \xAA\xAE\xA4 1",
     "with --check: warnings give status 1 too"},
    // "как в окне справки FAR или строки как есть"
    {Message::kOptionLayout,
     "\xAA\xA0\xAA \xA2 \xAE\xAA\xAD\xA5 \xE1\xAF\xE0\xA0\xA2\xAA\xA8 "
     "FAR \xA8\xAB\xA8 \xE1\xE2\xE0\xAE\xAA\xA8 \xAA\xA0\xAA \xA5\xE1"
     "\xE2\xEC",
     "as in FAR's help window, or lines as they are"},
    // "строки FAR для окна в N колонок (20-1000)"
    {Message::kOptionWidth,
     "\xE1\xE2\xE0\xAE\xAA\xA8 FAR \xA4\xAB\xEF \xAE\xAA\xAD\xA0 \xA2 "
     "N \xAA\xAE\xAB\xAE\xAD\xAE\xAA (20-1000)",
     "FAR's rows for a window of N columns (20-1000)"},
    // "дальше только имена файлов"
    {Message::kOptionEndOfOptions,
     "\xA4\xA0\xAB\xEC\xE8\xA5 \xE2\xAE\xAB\xEC\xAA\xAE \xA8\xAC\xA5"
     "\xAD\xA0 \xE4\xA0\xA9\xAB\xAE\xA2",
     "only file names follow"},
    // "этот экран и список параметров"
    {Message::kOptionHelp,
     "\xED\xE2\xAE\xE2 \xED\xAA\xE0\xA0\xAD \xA8 \xE1\xAF\xA8\xE1\xAE"
     "\xAA \xAF\xA0\xE0\xA0\xAC\xA5\xE2\xE0\xAE\xA2",
     "this screen and the list of options"},
    // "  Язык сообщений: русский"
    {Message::kLanguageInForce,
     "  \x9F\xA7\xEB\xAA \xE1\xAE\xAE\xA1\xE9\xA5\xAD\xA8\xA9: \xE0"
     "\xE3\xE1\xE1\xAA\xA8\xA9",
     "  Messages: English"},
    // "  Его выбирают LANGUAGE, LC_ALL, LC_MESSAGES, LANG, как в gettext:"
    {Message::kLanguageByLocale,
     "  \x85\xA3\xAE \xA2\xEB\xA1\xA8\xE0\xA0\xEE\xE2 LANGUAGE, LC_ALL"
     ", LC_MESSAGES, LANG, \xAA\xA0\xAA \xA2 gettext:",
     "  Chosen by LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext read"
     "s them:"},
    // "  ru, uk, be, C, POSIX - русский, любой другой язык - английский"
    {Message::kLanguageByLocaleValues,
     "  ru, uk, be, C, POSIX - \xE0\xE3\xE1\xE1\xAA\xA8\xA9, \xAB\xEE"
     "\xA1\xAE\xA9 \xA4\xE0\xE3\xA3\xAE\xA9 \xEF\xA7\xEB\xAA - \xA0"
     "\xAD\xA3\xAB\xA8\xA9\xE1\xAA\xA8\xA9",
     "  ru, uk, be, C, POSIX give Russian, any other language English"},
    // "  Его выбирает кодовая страница консоли (chcp):"
    {Message::kLanguageByCodePage,
     "  \x85\xA3\xAE \xA2\xEB\xA1\xA8\xE0\xA0\xA5\xE2 \xAA\xAE\xA4\xAE"
     "\xA2\xA0\xEF \xE1\xE2\xE0\xA0\xAD\xA8\xE6\xA0 \xAA\xAE\xAD\xE1"
     "\xAE\xAB\xA8 (chcp):",
     "  Chosen by the console's code page (chcp):"},
    // "  866 - русский, любая другая - английский"
    {Message::kLanguageByCodePageValues,
     "  866 - \xE0\xE3\xE1\xE1\xAA\xA8\xA9, \xAB\xEE\xA1\xA0\xEF \xA4"
     "\xE0\xE3\xA3\xA0\xEF - \xA0\xAD\xA3\xAB\xA8\xA9\xE1\xAA\xA8\xA9",
     "  866 gives Russian, any other English"},
};

// Every message has its row, in its place, with both texts: a message
// added to the enum without its texts does not build.
constexpr bool TableIsWhole() {
  constexpr int kCount = static_cast<int>(Message::kCount);
  if (sizeof kMessages / sizeof kMessages[0] != kCount) return false;
  for (int i = 0; i < kCount; ++i) {
    const MessageTexts& row = kMessages[i];
    if (static_cast<int>(row.message) != i) return false;
    if (row.russian == nullptr || row.russian[0] == '\0') return false;
    if (row.english == nullptr || row.english[0] == '\0') return false;
  }
  return true;
}
static_assert(TableIsWhole(),
              "every message needs its row, in order, with both texts");

}  // namespace

std::string_view Text(Message message, Language language) {
  const MessageTexts& row = kMessages[static_cast<int>(message)];
  return language == Language::kRussian ? row.russian : row.english;
}

std::span<const MessageTexts> AllMessages() {
  return kMessages;
}
