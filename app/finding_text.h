// The texts of the link check's findings, as "vellomar --check" and
// "vellomar --site --check" print them: one line each, gathered in code
// page 866.
#ifndef VELLOMAR_APP_FINDING_TEXT_H_
#define VELLOMAR_APP_FINDING_TEXT_H_

#include <string>
#include <string_view>

#include "convert/link_check.h"
#include "text/byte_stream.h"
#include "text/text_writer.h"

// Pieces of the texts that the site's own findings use too, code page 866:
// "ссылка ", "тема ", "; на странице ссылка ведёт в тему ", "; в файле нет
// ни одной темы".
inline constexpr std::string_view kSentTo =
    "; \xAD\xA0 \xE1\xE2\xE0\xA0\xAD\xA8\xE6\xA5 \xE1\xE1\xEB\xAB\xAA\xA0 "
    "\xA2\xA5\xA4\xF1\xE2 \xA2 \xE2\xA5\xAC\xE3 ";
inline constexpr std::string_view kNoTopics =
    "; \xA2 \xE4\xA0\xA9\xAB\xA5 \xAD\xA5\xE2 \xAD\xA8 \xAE\xA4\xAD\xAE\xA9"
    " \xE2\xA5\xAC\xEB";
inline constexpr std::string_view kLink = "\xE1\xE1\xEB\xAB\xAA\xA0 ";
inline constexpr std::string_view kTopic = "\xE2\xA5\xAC\xA0 ";

// One line of output, gathered in code page 866 and written whole.
struct OutputLine {
  TextWriter& out;
  bool showsCharacters;  // a UTF-8 terminal or stream, or the Windows console
  std::string text;
  // Of text: code page 866 but while a UTF-8 name goes out as it is.
  TextEncoding encoding = TextEncoding::kCp866;
};

void Add(OutputLine& line, std::string_view text);
void AddNumber(OutputLine& line, long number);
// A name in double quotes, from text in the given encoding. A control
// byte in it is shown, never sent: as its code page 866 glyph where the
// console shows characters, elsewhere as "^X" ("^[" for ESC, "^?" for
// 7F); NUL as "^@" everywhere.
void AddName(OutputLine& line, std::string_view name, TextEncoding encoding);
// Text in code page 866 (a help file's name, a language's), its control
// bytes shown as a name's.
void AddShownText(OutputLine& line, std::string_view name);
// Ends the line with the writer's line end and writes it.
void End(OutputLine& line);

// What follows "Help.hlf:LINE: " for a finding of a conversion, whose names
// are in the given encoding.
void AddFindingText(OutputLine& line, const Finding& finding,
                    TextEncoding names);
// The summary line after a file's findings: "Help.hlf: проблем: N,
// заметок: M".
void WriteSummary(OutputLine& line, std::string_view helpName, long problems,
                  long notes);

#endif  // VELLOMAR_APP_FINDING_TEXT_H_
