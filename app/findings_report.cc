#include "app/findings_report.h"

#include <algorithm>

#include "app/finding_text.h"
#include "text/console_text.h"
#include "text/text_writer.h"

namespace {

// The site's own findings. A link into a folder without a help file:
// "ссылка "<path\>Topic" не находит файла помощи в папке "F"". A link into a
// help file without the topic: "ссылка "X": в файле "F" нет такой темы; на
// странице ссылка ведёт в тему "Y"". A topic a translation lacks: "тема "X"
// не переведена: её нет в файле "F" (Русский)".
// " не находит файла помощи"
constexpr std::string_view kNoFileEnd =
    " \xAD\xA5 \xAD\xA0\xE5\xAE\xA4\xA8\xE2 \xE4\xA0\xA9\xAB\xA0 \xAF\xAE"
    "\xAC\xAE\xE9\xA8";
// " в папке "
constexpr std::string_view kInFolder = " \xA2 \xAF\xA0\xAF\xAA\xA5 ";
// ": в файле "
constexpr std::string_view kInFile = ": \xA2 \xE4\xA0\xA9\xAB\xA5 ";
// " нет такой темы"
constexpr std::string_view kNoSuchTopic =
    " \xAD\xA5\xE2 \xE2\xA0\xAA\xAE\xA9 \xE2\xA5\xAC\xEB";
// " не переведена: её нет в файле "
constexpr std::string_view kUntranslatedEnd =
    " \xAD\xA5 \xAF\xA5\xE0\xA5\xA2\xA5\xA4\xA5\xAD\xA0: \xA5\xF1 \xAD"
    "\xA5\xE2 \xA2 \xE4\xA0\xA9\xAB\xA5 ";
// A topic that several translations lack: "тема "X" не переведена на
// языки: Русский, English", each language by its own name, or by its help
// file's name when it has none.
// " не переведена на языки: "
constexpr std::string_view kUntranslatedInto =
    " \xAD\xA5 \xAF\xA5\xE0\xA5\xA2\xA5\xA4\xA5\xAD\xA0 \xAD\xA0 "
    "\xEF\xA7\xEB\xAA\xA8: ";

// UTF-8 text of the program's own as code page 866, "?" for what the code
// page lacks: a language's name.
void AddUtf8Text(OutputLine& line, std::string_view text) {
  std::string cp866(text.size() + 1, '\0');
  Utf8Decoder decoder;
  int length = Utf8ToCp866(decoder, text.data(), static_cast<int>(text.size()),
                           cp866.data());
  length += FinishUtf8ToCp866(decoder, cp866.data() + length);
  AddShownText(line,
               std::string_view(cp866.data(), static_cast<size_t>(length)));
}

void AddSiteFindingText(OutputLine& line, const SiteFinding& finding,
                        TextEncoding names) {
  switch (finding.kind) {
    case SiteFindingKind::kOfFile:
      AddFindingText(line, finding.finding, names);
      break;
    case SiteFindingKind::kNoFile:
      Add(line, kLink);
      AddName(line, finding.name, names);
      Add(line, kNoFileEnd);
      if (!finding.file.empty()) {
        Add(line, kInFolder);
        AddName(line, finding.file, TextEncoding::kCp866);
      }
      break;
    case SiteFindingKind::kNoTopic:
      Add(line, kLink);
      AddName(line, finding.name, names);
      Add(line, kInFile);
      AddName(line, finding.file, TextEncoding::kCp866);
      Add(line, kNoSuchTopic);
      if (finding.sentTo.empty()) {
        Add(line, kNoTopics);
      } else {
        Add(line, kSentTo);
        AddName(line, finding.sentTo, finding.sentToEncoding);
      }
      break;
    case SiteFindingKind::kUntranslated:
      Add(line, kTopic);
      AddName(line, finding.name, names);
      if (finding.lacking.size() == 1) {
        Add(line, kUntranslatedEnd);
        AddName(line, finding.lacking[0].file, TextEncoding::kCp866);
        Add(line, " (");
        AddUtf8Text(line, finding.lacking[0].label);
        Add(line, ")");
        break;
      }
      Add(line, kUntranslatedInto);
      for (size_t i = 0; i < finding.lacking.size(); ++i) {
        if (i > 0) Add(line, ", ");
        const Untranslated& lacking = finding.lacking[i];
        if (lacking.label.empty()) {
          AddName(line, lacking.file, TextEncoding::kCp866);
        } else {
          AddUtf8Text(line, lacking.label);
        }
      }
      break;
  }
}

bool IsSiteNote(const SiteFinding& finding) {
  return finding.kind == SiteFindingKind::kOfFile &&
         IsNote(finding.finding.kind);
}

}  // namespace

long WriteFindings(Console& console, std::string_view helpName,
                   TextEncoding names, std::vector<SiteFinding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const SiteFinding& a, const SiteFinding& b) {
                     return a.line < b.line;
                   });
  OutputLine line{console.out, console.output.Kind() != ConsoleKind::kBytes,
                  std::string()};
  long problems = 0;
  long notes = 0;
  for (const SiteFinding& finding : findings) {
    if (IsSiteNote(finding)) {
      ++notes;
    } else {
      ++problems;
    }
    AddShownText(line, helpName);
    Add(line, ":");
    AddNumber(line, finding.line);
    Add(line, ": ");
    AddSiteFindingText(line, finding, names);
    End(line);
  }
  WriteSummary(line, helpName, problems, notes);
  return problems;
}
