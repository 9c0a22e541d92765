#include "app/finding_text.h"

#include "app/findings_report.h"
#include "text/console_text.h"
#include "text/cp866.h"

namespace {

// The texts of the findings, code page 866; each comment gives the text.
// Pieces that several texts use: "ссылка ", "тема ", "; на странице ссылка
// ведёт в тему ", "; в файле нет ни одной темы".
constexpr std::string_view kSentTo =
    "; \xAD\xA0 \xE1\xE2\xE0\xA0\xAD\xA8\xE6\xA5 \xE1\xE1\xEB\xAB\xAA\xA0 "
    "\xA2\xA5\xA4\xF1\xE2 \xA2 \xE2\xA5\xAC\xE3 ";
constexpr std::string_view kNoTopics =
    "; \xA2 \xE4\xA0\xA9\xAB\xA5 \xAD\xA5\xE2 \xAD\xA8 \xAE\xA4\xAD\xAE\xA9"
    " \xE2\xA5\xAC\xEB";
constexpr std::string_view kLink = "\xE1\xE1\xEB\xAB\xAA\xA0 ";
constexpr std::string_view kTopic = "\xE2\xA5\xAC\xA0 ";
// A missing target: "нет ни темы, ни псевдонима "X"" or "у ссылки нет
// цели", then "; на странице ссылка ведёт в тему "Y"" or "; в файле нет ни
// одной темы".
constexpr std::string_view kNoTarget =
    "\xAD\xA5\xE2 \xAD\xA8 \xE2\xA5\xAC\xEB, \xAD\xA8 \xAF\xE1\xA5\xA2\xA4"
    "\xAE\xAD\xA8\xAC\xA0 ";
constexpr std::string_view kEmptyTarget =
    "\xE3 \xE1\xE1\xEB\xAB\xAA\xA8 \xAD\xA5\xE2 \xE6\xA5\xAB\xA8";
// "ссылка "x" ведёт в тему "X" лишь без учёта регистра букв"
constexpr std::string_view kLeadsTo =
    " \xA2\xA5\xA4\xF1\xE2 \xA2 \xE2\xA5\xAC\xE3 ";
constexpr std::string_view kCaseOnlyEnd =
    " \xAB\xA8\xE8\xEC \xA1\xA5\xA7 \xE3\xE7\xF1\xE2\xA0 \xE0\xA5\xA3\xA8"
    "\xE1\xE2\xE0\xA0 \xA1\xE3\xAA\xA2";
// "ссылка на тему "X" справки FAR"
constexpr std::string_view kLinkToTopic =
    "\xE1\xE1\xEB\xAB\xAA\xA0 \xAD\xA0 \xE2\xA5\xAC\xE3 ";
constexpr std::string_view kOfFarHelp = " \xE1\xAF\xE0\xA0\xA2\xAA\xA8 FAR";
// "ссылка в другой файл помощи "<path\>Topic""
constexpr std::string_view kOtherFile =
    "\xE1\xE1\xEB\xAB\xAA\xA0 \xA2 \xA4\xE0\xE3\xA3\xAE\xA9 \xE4\xA0\xA9"
    "\xAB \xAF\xAE\xAC\xAE\xE9\xA8 ";
// The same name twice: "тема "X" уже есть в строке N"; names that differ
// in letter case: "темы "X" и "x" (строка N) различаются только регистром
// букв".
constexpr std::string_view kAlreadyAtLine =
    " \xE3\xA6\xA5 \xA5\xE1\xE2\xEC \xA2 \xE1\xE2\xE0\xAE\xAA\xA5 ";
constexpr std::string_view kTopics = "\xE2\xA5\xAC\xEB ";
constexpr std::string_view kAnd = " \xA8 ";
constexpr std::string_view kAtLine = " (\xE1\xE2\xE0\xAE\xAA\xA0 ";
constexpr std::string_view kTwinsEnd =
    ") \xE0\xA0\xA7\xAB\xA8\xE7\xA0\xEE\xE2\xE1\xEF \xE2\xAE\xAB\xEC\xAA"
    "\xAE \xE0\xA5\xA3\xA8\xE1\xE2\xE0\xAE\xAC \xA1\xE3\xAA\xA2";
// "на тему "X" не ведёт ни одна ссылка и ни один псевдоним"
constexpr std::string_view kUnreachedStart = "\xAD\xA0 \xE2\xA5\xAC\xE3 ";
constexpr std::string_view kUnreachedEnd =
    " \xAD\xA5 \xA2\xA5\xA4\xF1\xE2 \xAD\xA8 \xAE\xA4\xAD\xA0 \xE1\xE1\xEB"
    "\xAB\xAA\xA0 \xA8 \xAD\xA8 \xAE\xA4\xA8\xAD \xAF\xE1\xA5\xA2\xA4\xAE"
    "\xAD\xA8\xAC";
// "незавершённая ссылка: нет парной "~" или закрывающей "@""
constexpr std::string_view kIncomplete =
    "\xAD\xA5\xA7\xA0\xA2\xA5\xE0\xE8\xF1\xAD\xAD\xA0\xEF \xE1\xE1\xEB\xAB"
    "\xAA\xA0: \xAD\xA5\xE2 \xAF\xA0\xE0\xAD\xAE\xA9 \"~\" \xA8\xAB\xA8 "
    "\xA7\xA0\xAA\xE0\xEB\xA2\xA0\xEE\xE9\xA5\xA9 \"@\"";
// "строка длиннее предела FAR в 300 символов: N"
constexpr std::string_view kLongLine =
    "\xE1\xE2\xE0\xAE\xAA\xA0 \xA4\xAB\xA8\xAD\xAD\xA5\xA5 \xAF\xE0\xA5\xA4"
    "\xA5\xAB\xA0 FAR \xA2 300 \xE1\xA8\xAC\xA2\xAE\xAB\xAE\xA2: ";
// "строка длиннее 65536 байт, её конец пропущен"
constexpr std::string_view kOverlong =
    "\xE1\xE2\xE0\xAE\xAA\xA0 \xA4\xAB\xA8\xAD\xAD\xA5\xA5 65536 \xA1\xA0"
    "\xA9\xE2, \xA5\xF1 \xAA\xAE\xAD\xA5\xE6 \xAF\xE0\xAE\xAF\xE3\xE9\xA5"
    "\xAD";
// An alias without its topic: "псевдоним "A" ведёт в тему "T", которой
// нет" (" ведёт в тему " is kLeadsTo).
constexpr std::string_view kAlias = "\xAF\xE1\xA5\xA2\xA4\xAE\xAD\xA8\xAC ";
constexpr std::string_view kWhichIsMissing =
    ", \xAA\xAE\xE2\xAE\xE0\xAE\xA9 \xAD\xA5\xE2";
// "ссылка продолжается на следующей строке"
constexpr std::string_view kSplitLink =
    "\xE1\xE1\xEB\xAB\xAA\xA0 \xAF\xE0\xAE\xA4\xAE\xAB\xA6\xA0\xA5\xE2"
    "\xE1\xEF \xAD\xA0 \xE1\xAB\xA5\xA4\xE3\xEE\xE9\xA5\xA9 \xE1\xE2\xE0"
    "\xAE\xAA\xA5";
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
// The summary after a file's findings: "Help.hlf: ошибок: N,
// предупреждений: M, заметок: K" (it said "проблем: N, заметок: M" while
// the findings had no severity).
constexpr std::string_view kErrors = "\xAE\xE8\xA8\xA1\xAE\xAA: ";
constexpr std::string_view kWarnings =
    ", \xAF\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA9: ";
constexpr std::string_view kNotes = ", \xA7\xA0\xAC\xA5\xE2\xAE\xAA: ";
// Kept in English, the words editors and their error lists know.
constexpr std::string_view kError = "error: ";
constexpr std::string_view kWarning = "warning: ";
constexpr std::string_view kNote = "note: ";

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// A code point below U+10000 as UTF-8; returns its length.
int EncodeUtf8(unsigned code, char* out) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (code >> 12));
  out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (code & 0x3F));
  return 3;
}

bool IsControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// The glyph a console shows for a control byte: code page 866's, as FAR
// shows it, and for TAB, LF and CR, which have none on a page (they stay
// what they are there), those of the same table: "○", "◙", "♪". 0 for NUL.
unsigned ConsoleGlyphOf(unsigned char byte) {
  switch (byte) {
    case '\t': return 0x25CB;
    case '\n': return 0x25D9;
    case '\r': return 0x266A;
    default: return ControlGlyphOf866(byte);
  }
}

// Text in the line's encoding (code page 866, or UTF-8 written as it is)
// with each control byte shown rather than sent, so that a help file's
// escape sequence never reaches a terminal: where the console shows
// characters, as its glyph's character in a write of its own; elsewhere,
// and for NUL, as "^A" ... "^_", "^?" for 7F, "^@" for NUL.
void AddShown(OutputLine& line, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsControl(text[i])) continue;
    line.text.append(text.substr(start, i - start));
    start = i + 1;
    const auto b = static_cast<unsigned char>(text[i]);
    const unsigned glyph = ConsoleGlyphOf(b);
    if (line.showsCharacters && glyph != 0) {
      char utf8[4];
      const size_t size = static_cast<size_t>(EncodeUtf8(glyph, utf8));
      Write(line.out, line.text);
      line.text.clear();
      const TextEncoding was = line.encoding;
      SetTextEncoding(line.out, TextEncoding::kUtf8);
      Write(line.out, std::string_view(utf8, size));
      SetTextEncoding(line.out, was);
      continue;
    }
    line.text += '^';
    line.text += static_cast<char>(b == 0x7F ? '?' : b + 0x40);
  }
  line.text.append(text.substr(start));
}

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

}  // namespace

void Add(OutputLine& line, std::string_view text) {
  line.text += text;
}

void AddNumber(OutputLine& line, long number) {
  line.text += std::to_string(number);
}

// A name in double quotes. A UTF-8 name goes as code page 866 where the
// code page holds it; else, where the console shows characters, as its own
// characters in a write of its own, and elsewhere with "?" for what the
// code page lacks.
void AddName(OutputLine& line, std::string_view name, TextEncoding encoding) {
  line.text += '"';
  std::string cp866;
  if (encoding == TextEncoding::kCp866 || IsAscii(name)) {
    AddShown(line, name);
  } else if (ConvertsExactlyToCp866(name, &cp866)) {
    AddShown(line, cp866);
  } else if (line.showsCharacters) {
    Write(line.out, line.text);
    line.text.clear();
    SetTextEncoding(line.out, TextEncoding::kUtf8);
    line.encoding = TextEncoding::kUtf8;
    AddShown(line, name);
    Write(line.out, line.text);
    line.text.clear();
    line.encoding = TextEncoding::kCp866;
    SetTextEncoding(line.out, TextEncoding::kCp866);
  } else {
    cp866.resize(name.size() + 1);
    Utf8Decoder decoder;
    int length = Utf8ToCp866(decoder, name.data(),
                             static_cast<int>(name.size()), cp866.data());
    length += FinishUtf8ToCp866(decoder, cp866.data() + length);
    AddShown(line, std::string_view(cp866.data(), static_cast<size_t>(length)));
  }
  line.text += '"';
}

void AddShownText(OutputLine& line, std::string_view text) {
  AddShown(line, text);
}

void End(OutputLine& line) {
  line.text += LineEnd(line.out);
  Write(line.out, line.text);
  line.text.clear();
}

// What follows "Help.hlf:LINE: error: " for a finding of the conversion.
void AddFindingText(OutputLine& line, const Finding& finding,
                    TextEncoding names) {
  switch (finding.kind) {
    case FindingKind::kMissingTarget:
      if (finding.first.empty()) {
        Add(line, kEmptyTarget);
      } else {
        Add(line, kNoTarget);
        AddName(line, finding.first, names);
      }
      if (finding.second.empty()) {
        Add(line, kNoTopics);
      } else {
        Add(line, kSentTo);
        AddName(line, finding.second, names);
      }
      break;
    case FindingKind::kCaseOnlyTarget:
      Add(line, kLink);
      AddName(line, finding.first, names);
      Add(line, kLeadsTo);
      AddName(line, finding.second, names);
      Add(line, kCaseOnlyEnd);
      break;
    case FindingKind::kMainHelpLink:
      Add(line, kLinkToTopic);
      AddName(line, finding.first, names);
      Add(line, kOfFarHelp);
      break;
    case FindingKind::kOtherFileLink:
      Add(line, kOtherFile);
      AddName(line, finding.first, names);
      break;
    case FindingKind::kCaseTwins:
      if (finding.first == finding.second) {
        Add(line, kTopic);
        AddName(line, finding.first, names);
        Add(line, kAlreadyAtLine);
        AddNumber(line, finding.number);
      } else {
        Add(line, kTopics);
        AddName(line, finding.first, names);
        Add(line, kAnd);
        AddName(line, finding.second, names);
        Add(line, kAtLine);
        AddNumber(line, finding.number);
        Add(line, kTwinsEnd);
      }
      break;
    case FindingKind::kUnreachedTopic:
      Add(line, kUnreachedStart);
      AddName(line, finding.first, names);
      Add(line, kUnreachedEnd);
      break;
    case FindingKind::kIncompleteLink: Add(line, kIncomplete); break;
    case FindingKind::kLongLine:
      Add(line, kLongLine);
      AddNumber(line, finding.number);
      break;
    case FindingKind::kOverlongLine: Add(line, kOverlong); break;
    case FindingKind::kAliasWithoutTopic:
      Add(line, kAlias);
      AddName(line, finding.second, names);
      Add(line, kLeadsTo);
      AddName(line, finding.first, names);
      Add(line, kWhichIsMissing);
      break;
    case FindingKind::kSplitLink: Add(line, kSplitLink); break;
  }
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

void AddSeverity(OutputLine& line, Severity severity) {
  switch (severity) {
    case Severity::kError: Add(line, kError); break;
    case Severity::kWarning: Add(line, kWarning); break;
    case Severity::kNote: Add(line, kNote); break;
  }
}

void WriteSummary(OutputLine& line, std::string_view helpName,
                  const FindingCounts& counts) {
  AddShownText(line, helpName);
  Add(line, ": ");
  Add(line, kErrors);
  AddNumber(line, counts.errors);
  Add(line, kWarnings);
  AddNumber(line, counts.warnings);
  Add(line, kNotes);
  AddNumber(line, counts.notes);
  End(line);
}
