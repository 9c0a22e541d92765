#include "app/usage.h"

#include <string_view>

#include "text/text_writer.h"
#include "text/version.h"

namespace {

// Every non-empty line but the banner is filled with spaces to this width.
constexpr int kScreenWidth = 74;
// The version text begins in column 51 of the banner.
constexpr int kBannerTitleWidth = 50;

// The Russian lines are code page 866 bytes; each comment gives the text.
constexpr const char* kScreen[] = {
    // " ----------------------------------------------------------------------"
    "  ----------------------------------------------------------------------",
    // "  Программа предназначена для конвертирования файлов помощи FAR`a в"
    "  \x8F\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xA0 \xAF\xE0\xA5\xA4\xAD\xA0\xA7\xAD"
    "\xA0\xE7\xA5\xAD\xA0 \xA4\xAB\xEF \xAA\xAE\xAD\xA2\xA5\xE0\xE2\xA8\xE0"
    "\xAE\xA2\xA0\xAD\xA8\xEF \xE4\xA0\xA9\xAB\xAE\xA2 \xAF\xAE\xAC\xAE\xE9"
    "\xA8 FAR`a \xA2",
    // "гипертекстовые документы. Полезна для распечатки на принтере или
    // создания"
    "\xA3\xA8\xAF\xA5\xE0\xE2\xA5\xAA\xE1\xE2\xAE\xA2\xEB\xA5 \xA4\xAE\xAA"
    "\xE3\xAC\xA5\xAD\xE2\xEB. \x8F\xAE\xAB\xA5\xA7\xAD\xA0 \xA4\xAB\xEF \xE0"
    "\xA0\xE1\xAF\xA5\xE7\xA0\xE2\xAA\xA8 \xAD\xA0 \xAF\xE0\xA8\xAD\xE2\xA5"
    "\xE0\xA5 \xA8\xAB\xA8 \xE1\xAE\xA7\xA4\xA0\xAD\xA8\xEF",
    // "публикации в интернет."
    "\xAF\xE3\xA1\xAB\xA8\xAA\xA0\xE6\xA8\xA8 \xA2 \xA8\xAD\xE2\xA5\xE0\xAD"
    "\xA5\xE2.",
    "",
    // "  Использование:"
    "  \x88\xE1\xAF\xAE\xAB\xEC\xA7\xAE\xA2\xA0\xAD\xA8\xA5:",
    "  Vellomar[.exe] <hlf-file>[.hlf] [<htm-file>]", "",
    // "  Где:"
    "  \x83\xA4\xA5:",
    // "  <hlf-file> - имя файла помощи FAR;"
    "  <hlf-file> - \xA8\xAC\xEF \xE4\xA0\xA9\xAB\xA0 \xAF\xAE\xAC\xAE\xE9\xA8 "
    "FAR;",
    // "  <htm-file> - имя файла для записи;"
    "  <htm-file> - \xA8\xAC\xEF \xE4\xA0\xA9\xAB\xA0 \xA4\xAB\xEF \xA7\xA0\xAF"
    "\xA8\xE1\xA8;",
    "",
    // "  Пример:"
    "  \x8F\xE0\xA8\xAC\xA5\xE0:", "  Vellomar RarEze.hlf RarEze.htm", "", "  ",
    nullptr,  // the author's line, made below
    "",
    // "  Последнюю доступную версию можно найти по адресу:"
    "  \x8F\xAE\xE1\xAB\xA5\xA4\xAD\xEE\xEE \xA4\xAE\xE1\xE2\xE3\xAF\xAD\xE3"
    "\xEE \xA2\xA5\xE0\xE1\xA8\xEE \xAC\xAE\xA6\xAD\xAE \xAD\xA0\xA9\xE2\xA8 "
    "\xAF\xAE \xA0\xA4\xE0\xA5\xE1\xE3:",
    nullptr,  // the address, made below
};

// The line that ends the screen of a run without arguments:
// "  Все параметры: vellomar --help; проверка: --check; сайт: --site"
constexpr const char* kPointer =
    "  \x82\xE1\xA5 \xAF\xA0\xE0\xA0\xAC\xA5\xE2\xE0\xEB: vellomar --help; "
    "\xAF\xE0\xAE\xA2\xA5\xE0\xAA\xA0: --check; \xE1\xA0\xA9\xE2: --site";

// "  Автор: "
constexpr const char* kAuthorLabel = "  \x80\xA2\xE2\xAE\xE0: ";
constexpr const char* kAuthorName = "Vellomar contributors";

// The options that -h, --help, -?, /? list after the screen, one line each:
// the option, then from column 23 what it does. A new option is a new row.
struct Option {
  const char* name;
  const char* text;  // code page 866; the comment gives it
};
constexpr Option kOptions[] = {
    // "вместо <htm-file>: страница в стандартный вывод"
    {"-",
     "\xA2\xAC\xA5\xE1\xE2\xAE <htm-file>: \xE1\xE2\xE0\xA0\xAD\xA8\xE6\xA0 "
     "\xA2 \xE1\xE2\xA0\xAD\xA4\xA0\xE0\xE2\xAD\xEB\xA9 \xA2\xEB\xA2\xAE"
     "\xA4"},
    // "версия программы"
    {"--version",
     "\xA2\xA5\xE0\xE1\xA8\xEF \xAF\xE0\xAE\xA3\xE0\xA0\xAC\xAC\xEB"},
    // "проверить файлы помощи, не записывая страниц"
    {"--check",
     "\xAF\xE0\xAE\xA2\xA5\xE0\xA8\xE2\xEC \xE4\xA0\xA9\xAB\xEB \xAF\xAE\xAC"
     "\xAE\xE9\xA8, \xAD\xA5 \xA7\xA0\xAF\xA8\xE1\xEB\xA2\xA0\xEF \xE1\xE2"
     "\xE0\xA0\xAD\xA8\xE6"},
    // "адрес справки FAR для ссылок ":Тема""
    {"--main-help URL",
     "\xA0\xA4\xE0\xA5\xE1 \xE1\xAF\xE0\xA0\xA2\xAA\xA8 FAR \xA4\xAB\xEF "
     "\xE1\xE1\xEB\xAB\xAE\xAA \":\x92\xA5\xAC\xA0\""},
    // "страницы файлов помощи и оглавление в OUTDIR"
    {"--site OUTDIR",
     "\xE1\xE2\xE0\xA0\xAD\xA8\xE6\xEB \xE4\xA0\xA9\xAB\xAE\xA2 \xAF\xAE"
     "\xAC\xAE\xE9\xA8 \xA8 \xAE\xA3\xAB\xA0\xA2\xAB\xA5\xAD\xA8\xA5 "
     "\xA2 OUTDIR"},
    // "потоков для --site (по умолчанию все процессоры)"
    {"--jobs N",
     "\xAF\xAE\xE2\xAE\xAA\xAE\xA2 \xA4\xAB\xEF --site (\xAF\xAE \xE3"
     "\xAC\xAE\xAB\xE7\xA0\xAD\xA8\xEE \xA2\xE1\xA5 \xAF\xE0\xAE\xE6\xA5"
     "\xE1\xE1\xAE\xE0\xEB)"},
    // "страница в UTF-8 при любой кодировке файла"
    {"--utf-8",
     "\xE1\xE2\xE0\xA0\xAD\xA8\xE6\xA0 \xA2 UTF-8 \xAF\xE0\xA8 \xAB\xEE"
     "\xA1\xAE\xA9 \xAA\xAE\xA4\xA8\xE0\xAE\xA2\xAA\xA5 \xE4\xA0\xA9\xAB"
     "\xA0"},
    // "дальше только имена файлов"
    {"--",
     "\xA4\xA0\xAB\xEC\xE8\xA5 \xE2\xAE\xAB\xEC\xAA\xAE \xA8\xAC\xA5\xAD\xA0 "
     "\xE4\xA0\xA9\xAB\xAE\xA2"},
    // "этот экран и список параметров"
    {"-h, --help, -?, /?",
     "\xED\xE2\xAE\xE2 \xED\xAA\xE0\xA0\xAD \xA8 \xE1\xAF\xA8\xE1\xAE\xAA "
     "\xAF\xA0\xE0\xA0\xAC\xA5\xE2\xE0\xAE\xA2"},
};
// "  Параметры:"
constexpr const char* kOptionsTitle = "  \x8F\xA0\xE0\xA0\xAC\xA5\xE2\xE0\xEB:";
// The option's column, two spaces included; its text begins after it.
constexpr int kOptionNameWidth = 22;

constexpr bool OptionsFitTheScreen() {
  for (const Option& option : kOptions) {
    std::string_view name = option.name;
    std::string_view text = option.text;
    if (2 + name.size() + 2 > kOptionNameWidth) return false;
    if (kOptionNameWidth + text.size() > kScreenWidth) return false;
  }
  return true;
}
static_assert(OptionsFitTheScreen(),
              "an option's name or text is too long for its line");

// An empty line stays empty; any other is filled with spaces to the width.
void WriteScreenLine(TextWriter& out, const TextLine& text) {
  if (Length(text) > 0) {
    Write(out, text);
    for (int i = Length(text); i < kScreenWidth; ++i) Write(out, ' ');
  }
  WriteLineEnd(out);
}

void PrintScreen(TextWriter& out) {
  WriteLineEnd(out);
  TextLine banner = TextLine("  ") + kProgramTitle;
  while (Length(banner) < kBannerTitleWidth) banner = banner + " ";
  Write(out, banner + kVersionText);
  WriteLineEnd(out);
  int made = 0;
  for (const char* line : kScreen) {
    if (line != nullptr) {
      WriteScreenLine(out, line);
    } else if (made++ == 0) {
      WriteScreenLine(out, TextLine(kAuthorLabel) + kAuthorName + " (" +
                               kProjectAddress + ")");
    } else {
      WriteScreenLine(out, TextLine("  ") + kProjectAddress);
    }
  }
}

void PrintOptions(TextWriter& out) {
  WriteLineEnd(out);
  WriteScreenLine(out, kOptionsTitle);
  for (const Option& option : kOptions) {
    TextLine line = TextLine("  ") + option.name;
    while (Length(line) < kOptionNameWidth) line = line + " ";
    WriteScreenLine(out, line + option.text);
  }
}

}  // namespace

void PrintUsage(TextWriter& out) {
  PrintScreen(out);
  WriteLineEnd(out);
  WriteScreenLine(out, kPointer);
}

void PrintHelp(TextWriter& out) {
  PrintScreen(out);
  PrintOptions(out);
}

void PrintVersion(TextWriter& out) {
  Write(out, kProgramTitle);
  Write(out, ' ');
  Write(out, kVersionText);
  WriteLineEnd(out);
}
