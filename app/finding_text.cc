#include "app/finding_text.h"

#include "app/findings_report.h"
#include "text/console_text.h"
#include "text/cp866.h"
#include "text/message_table.h"

namespace {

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

void Add(OutputLine& line, Message message) {
  line.text += Text(message, line.language);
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
        Add(line, Message::kEmptyTarget);
      } else {
        Add(line, Message::kNoTarget);
        AddName(line, finding.first, names);
      }
      if (finding.second.empty()) {
        Add(line, Message::kNoTopics);
      } else {
        Add(line, Message::kSentTo);
        AddName(line, finding.second, names);
      }
      break;
    case FindingKind::kCaseOnlyTarget:
      Add(line, Message::kLink);
      AddName(line, finding.first, names);
      Add(line, Message::kLeadsTo);
      AddName(line, finding.second, names);
      Add(line, Message::kCaseOnlyEnd);
      break;
    case FindingKind::kMainHelpLink:
      Add(line, Message::kLinkToTopic);
      AddName(line, finding.first, names);
      Add(line, Message::kOfFarHelp);
      break;
    case FindingKind::kOtherFileLink:
      Add(line, Message::kOtherFile);
      AddName(line, finding.first, names);
      break;
    case FindingKind::kCaseTwins:
      if (finding.first == finding.second) {
        Add(line, Message::kTopic);
        AddName(line, finding.first, names);
        Add(line, Message::kAlreadyAtLine);
        AddNumber(line, finding.number);
      } else {
        Add(line, Message::kTopics);
        AddName(line, finding.first, names);
        Add(line, Message::kAnd);
        AddName(line, finding.second, names);
        Add(line, Message::kAtLine);
        AddNumber(line, finding.number);
        Add(line, Message::kTwinsEnd);
      }
      break;
    case FindingKind::kUnreachedTopic:
      Add(line, Message::kUnreachedStart);
      AddName(line, finding.first, names);
      Add(line, Message::kUnreachedEnd);
      break;
    case FindingKind::kIncompleteLink: Add(line, Message::kIncomplete); break;
    case FindingKind::kLongLine:
      Add(line, Message::kLongLine);
      AddNumber(line, finding.number);
      break;
    case FindingKind::kOverlongLine: Add(line, Message::kOverlong); break;
    case FindingKind::kAliasWithoutTopic:
      Add(line, Message::kAlias);
      AddName(line, finding.second, names);
      Add(line, Message::kLeadsTo);
      AddName(line, finding.first, names);
      Add(line, Message::kWhichIsMissing);
      break;
    case FindingKind::kSplitLink: Add(line, Message::kSplitLink); break;
  }
}

void AddSiteFindingText(OutputLine& line, const SiteFinding& finding,
                        TextEncoding names) {
  switch (finding.kind) {
    case SiteFindingKind::kOfFile:
      AddFindingText(line, finding.finding, names);
      break;
    case SiteFindingKind::kNoFile:
      Add(line, Message::kLink);
      AddName(line, finding.name, names);
      Add(line, Message::kNoFileEnd);
      if (!finding.file.empty()) {
        Add(line, Message::kInFolder);
        AddName(line, finding.file, TextEncoding::kCp866);
      }
      break;
    case SiteFindingKind::kNoTopic:
      Add(line, Message::kLink);
      AddName(line, finding.name, names);
      Add(line, Message::kInFile);
      AddName(line, finding.file, TextEncoding::kCp866);
      Add(line, Message::kNoSuchTopic);
      if (finding.sentTo.empty()) {
        Add(line, Message::kNoTopics);
      } else {
        Add(line, Message::kSentTo);
        AddName(line, finding.sentTo, finding.sentToEncoding);
      }
      break;
    case SiteFindingKind::kUntranslated: {
      const std::vector<SiteFile>& files = finding.site->files;
      Add(line, Message::kTopic);
      AddName(line, finding.name, names);
      if (!finding.onlyIn && finding.languages.size() == 1) {
        const SiteFile& lacking =
            files[static_cast<size_t>(finding.languages[0])];
        Add(line, Message::kUntranslatedEnd);
        AddName(line, lacking.name, TextEncoding::kCp866);
        Add(line, " (");
        AddUtf8Text(line, lacking.label);
        Add(line, ")");
        break;
      }
      Add(line, finding.onlyIn ? Message::kUntranslatedOnlyIn
                               : Message::kUntranslatedInto);
      for (size_t i = 0; i < finding.languages.size(); ++i) {
        if (i > 0) Add(line, ", ");
        const SiteFile& file = files[static_cast<size_t>(finding.languages[i])];
        if (file.label.empty()) {
          AddName(line, file.name, TextEncoding::kCp866);
        } else {
          AddUtf8Text(line, file.label);
        }
      }
      if (finding.onlyIn) {
        Add(line, Message::kUntranslatedOthers);
        AddNumber(line, finding.others);
      }
      break;
    }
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
  Add(line, Message::kErrors);
  AddNumber(line, counts.errors);
  Add(line, Message::kWarnings);
  AddNumber(line, counts.warnings);
  Add(line, Message::kNotes);
  AddNumber(line, counts.notes);
  End(line);
}
