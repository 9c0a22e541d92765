// The texts of the link check's findings, as "vellomar --check" and
// "vellomar --site --check" print them: one line each, gathered in code
// page 866 (or ASCII, in English). Their pieces stand in the message table
// (text/message_table.h), each in both languages.
#ifndef VELLOMAR_APP_FINDING_TEXT_H_
#define VELLOMAR_APP_FINDING_TEXT_H_

#include <string>
#include <string_view>

#include "convert/link_check.h"
#include "text/byte_stream.h"
#include "text/message_language.h"
#include "text/message_table.h"
#include "text/text_writer.h"

// One line of output, gathered in code page 866 and written whole.
struct OutputLine {
  TextWriter& out;
  bool showsCharacters;  // a UTF-8 terminal or stream, or the Windows console
  Language language;
  std::string text;
  // Of text: code page 866 but while a UTF-8 name goes out as it is.
  TextEncoding encoding = TextEncoding::kCp866;
};

void Add(OutputLine& line, std::string_view text);
// A message of the table, in the line's language.
void Add(OutputLine& line, Message message);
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

// "error: ", "warning: " or "note: ", in English, as compilers write them:
// the words that editors and their error lists know.
void AddSeverity(OutputLine& line, Severity severity);
// What follows "Help.hlf:LINE: error: " for a finding of a conversion,
// whose names are in the given encoding.
void AddFindingText(OutputLine& line, const Finding& finding,
                    TextEncoding names);
// The same for a finding of a site (app/findings_report.h).
struct SiteFinding;
void AddSiteFindingText(OutputLine& line, const SiteFinding& finding,
                        TextEncoding names);

// How many findings of each severity a help file gave.
struct FindingCounts {
  long errors = 0;
  long warnings = 0;
  long notes = 0;
};
// The summary line after a file's findings: "Help.hlf: ошибок: N,
// предупреждений: M, заметок: K", in English "Help.hlf: errors: N,
// warnings: M, notes: K".
void WriteSummary(OutputLine& line, std::string_view helpName,
                  const FindingCounts& counts);

#endif  // VELLOMAR_APP_FINDING_TEXT_H_
