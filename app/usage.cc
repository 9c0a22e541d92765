#include "app/usage.h"

#include "platform/platform.h"
#include "text/message_table.h"
#include "text/text_writer.h"
#include "text/version.h"

namespace {

// Every non-empty line but the banner is filled with spaces to this width.
constexpr int kScreenWidth = 74;
// The version text begins in column 51 of the banner.
constexpr int kBannerTitleWidth = 50;

// A line of the screen: a message, or a text that is the same in both
// languages; neither for the two lines made below.
struct ScreenLine {
  constexpr ScreenLine(const char* same) : same(same) {}
  constexpr ScreenLine(Message message) : message(message), translated(true) {}
  const char* same = nullptr;
  Message message = Message::kCount;
  bool translated = false;
};

constexpr ScreenLine kScreen[] = {
    "  ----------------------------------------------------------------------",
    Message::kScreenPurpose1,
    Message::kScreenPurpose2,
    Message::kScreenPurpose3,
    "",
    Message::kScreenUsage,
    "  Vellomar[.exe] <hlf-file>[.hlf] [<htm-file>]",
    "",
    Message::kScreenWhere,
    Message::kScreenHlfFile,
    Message::kScreenHtmFile,
    "",
    Message::kScreenExample,
    "  Vellomar RarEze.hlf RarEze.htm",
    "",
    "  ",
    nullptr,  // the author's line, made below
    "",
    Message::kScreenLatest,
    nullptr,  // the address, made below
};

constexpr const char* kAuthorName = "Vellomar contributors";

// The options that -h, --help, -?, /? list after the screen, one line each:
// the option, then from column 23 what it does. A new option is a new row.
struct Option {
  const char* name;
  Message text;
};
constexpr Option kOptions[] = {
    {"-", Message::kOptionStandardOutput},
    {"--version", Message::kOptionVersion},
    {"--check", Message::kOptionCheck},
    {"--main-help URL", Message::kOptionMainHelp},
    {"--site OUTDIR", Message::kOptionSite},
    {"--jobs N", Message::kOptionJobs},
    {"--utf-8", Message::kOptionUtf8},
    {"--strict", Message::kOptionStrict},
    {"--layout far|lines", Message::kOptionLayout},
    {"--width N", Message::kOptionWidth},
    {"--", Message::kOptionEndOfOptions},
    {"-h, --help, -?, /?", Message::kOptionHelp},
};
// The option's column, two spaces included; its text begins after it.
constexpr int kOptionNameWidth = 22;

// An empty line stays empty; any other is filled with spaces to the width.
void WriteScreenLine(TextWriter& out, const TextLine& text) {
  if (Length(text) > 0) {
    Write(out, text);
    for (int i = Length(text); i < kScreenWidth; ++i) Write(out, ' ');
  }
  WriteLineEnd(out);
}

void PrintScreen(TextWriter& out, Language language) {
  WriteLineEnd(out);
  TextLine banner = TextLine("  ") + kProgramTitle;
  while (Length(banner) < kBannerTitleWidth) banner = banner + " ";
  Write(out, banner + kVersionText);
  WriteLineEnd(out);
  int made = 0;
  for (const ScreenLine& line : kScreen) {
    if (line.translated) {
      WriteScreenLine(out, TextLine(Text(line.message, language)));
    } else if (line.same != nullptr) {
      WriteScreenLine(out, line.same);
    } else if (made++ == 0) {
      WriteScreenLine(out, TextLine(Text(Message::kScreenAuthor, language)) +
                               kAuthorName + " (" + kProjectAddress + ")");
    } else {
      WriteScreenLine(out, TextLine("  ") + kProjectAddress);
    }
  }
}

void PrintOptions(TextWriter& out, Language language) {
  WriteLineEnd(out);
  WriteScreenLine(out, TextLine(Text(Message::kOptionsTitle, language)));
  for (const Option& option : kOptions) {
    TextLine line = TextLine("  ") + option.name;
    while (Length(line) < kOptionNameWidth) line = line + " ";
    WriteScreenLine(out, line + TextLine(Text(option.text, language)));
  }
}

// Which language is in force, and what chooses it on this platform.
void PrintLanguage(TextWriter& out, Language language) {
  WriteLineEnd(out);
  const bool byCodePage = PlatformLanguageFollowsCodePage();
  const Message lines[] = {
      Message::kLanguageInForce,
      byCodePage ? Message::kLanguageByCodePage : Message::kLanguageByLocale,
      byCodePage ? Message::kLanguageByCodePageValues
                 : Message::kLanguageByLocaleValues,
  };
  for (Message line : lines) {
    WriteScreenLine(out, TextLine(Text(line, language)));
  }
}

}  // namespace

void PrintUsage(TextWriter& out, Language language) {
  PrintScreen(out, language);
  WriteLineEnd(out);
  WriteScreenLine(out, TextLine(Text(Message::kScreenPointer, language)));
}

void PrintHelp(TextWriter& out, Language language) {
  PrintScreen(out, language);
  PrintOptions(out, language);
  PrintLanguage(out, language);
}

void PrintVersion(TextWriter& out) {
  Write(out, kProgramTitle);
  Write(out, ' ');
  Write(out, kVersionText);
  WriteLineEnd(out);
}
