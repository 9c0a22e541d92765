/*
 * Turns parsed help lines into plain UTF-8, for one title at a time or for a whole file's topics.
 * AppendPlainText drops the markup runs and passes the text runs to AppendText, which converts
 * them unless the file is UTF-8 already. In PlainText the pointer out_ says where output goes:
 * TopicStart aims it at a new topic's title, TitleEnd at its text, and Foot at nothing. The calls
 * must come in that order, and while out_ is null lines and rules are dropped, as with text ahead
 * of the first topic.
 */
#include "html/plain_text.h"

#include <memory>
#include <vector>

#include "convert/line_kinds.h"
#include "convert/line_markup.h"
#include "convert/topics.h"
#include "html/anchor_name.h"
#include "text/cp866.h"

namespace {

void AppendText(std::string& out, std::string_view text, bool utf8) {
  if (utf8) {
    out.append(text);
    return;
  }
  // A CP866 byte becomes at most 3 bytes of UTF-8, so 64 of them fit with one byte to spare; the
  // piece size below must change with this. Cutting anywhere is fine, as each CP866 byte is a
  // whole character.
  char converted[3 * 64 + 1];
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, 64);
    const int length =
        Cp866ToUtf8(piece.data(), static_cast<int>(piece.size()), converted);
    out.append(converted, static_cast<size_t>(length));
    text.remove_prefix(piece.size());
  }
}

// The UTF-8 of a code point from U+0080 to U+FFFF.
void AppendCodePoint(std::string& out, unsigned c) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // U+2192 gives E2 86 92 here.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

void AppendPlainText(std::string& out, const ParsedLine& line, bool utf8) {
  // The runs between a link's start and its text are its target.
  bool target = false;
  for (const Run& run : line) {
    switch (run.kind) {
      case RunKind::kPlain:
      case RunKind::kEscaped:
        if (!target) AppendText(out, run.text, utf8);
        break;
      case RunKind::kClippedReference: out.append(run.text); break;
      case RunKind::kLinkStart: target = true; break;
      case RunKind::kLinkText: target = false; break;
      case RunKind::kHighlight:
      case RunKind::kColor:
      case RunKind::kColorEnd:
      case RunKind::kLinkEnd: break;
    }
  }
}

std::string PlainTitle(const HelpFacts& facts, int topic) {
  const TopicNames& names = facts.topics;
  if (topic < 0 || static_cast<size_t>(topic) >= names.titleLines.size()) {
    return {};
  }
  // A copy, since TABs are replaced in place. It and storage must outlive title, which is only a
  // view.
  std::string line = names.titleLines[static_cast<size_t>(topic)];
  for (char& c : line) {
    if (c == '\t') c = ' ';
  }
  std::vector<char> storage(line.size());
  const std::string_view title = CleanTitleLine(line, storage.data());
  LineRules rules = RulesWithMarker(facts.colorMarker);
  LineState state;
  auto parse = std::make_unique<LineParse>();
  std::string plain;
  AppendPlainText(plain, ParseLine(rules, state, title, *parse),
                  facts.encoding == TextEncoding::kUtf8);
  // Trimmed once the markup is gone, so that blanks just inside highlight marks go too.
  const std::string_view trimmed = TrimBlanks(plain);
  size_t start = 0;
  while (start < trimmed.size() && trimmed[start] == ' ') ++start;
  return std::string(trimmed.substr(start));
}

void PlainText::TopicStart(std::string_view name, int number) {
  // Growing topics_ may move the older topics and leave out_ dangling, so nothing may write
  // through it until it is set again below.
  PlainTopic& topic = topics_.emplace_back();
  AppendText(topic.name, name, utf8_);
  std::string storage;
  std::string anchor;
  AppendText(anchor, TopicAnchorName(name, number, &storage), utf8_);
  for (char c : anchor) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    const unsigned glyph = ControlGlyphOf866(static_cast<unsigned char>(c));
    if (glyph == 0) {
      topic.anchor += c;
    } else {
      AppendCodePoint(topic.anchor, glyph);
    }
  }
  out_ = &topic.title;
}

void PlainText::TitleLine(const ParsedLine& line, bool) {
  if (out_ == nullptr) return;
  AppendPlainText(*out_, line, utf8_);
  *out_ += '\n';
}

void PlainText::TitleEnd(std::string_view, const std::vector<LanguageLink>&,
                         bool) {
  // out_ stays null as long as no topic has begun.
  out_ = topics_.empty() ? nullptr : &topics_.back().text;
}

void PlainText::BodyLine(const ParsedLine& line) {
  if (out_ != nullptr) AppendPlainText(*out_, line, utf8_);
}

void PlainText::Rule(std::string_view character) {
  if (out_ == nullptr) return;
  // As wide as the page draws it.
  for (int i = 0; i < 78; ++i) AppendText(*out_, character, utf8_);
}

void PlainText::LineEnd() {
  if (out_ != nullptr) *out_ += '\n';
}

void PlainText::Foot() {
  // The last line has no line end of its own.
  if (out_ != nullptr && !out_->empty() && out_->back() != '\n') *out_ += '\n';
  out_ = nullptr;
}

void PlainText::Row(const ParsedLine& row, const RowShape& shape) {
  if (out_ == nullptr) return;
  if (!shape.first) {
    // Takes back the line end the previous row wrote: rows "one" and "two" give "one two" and a
    // single LF.
    if (!out_->empty() && out_->back() == '\n') out_->pop_back();
    *out_ += ' ';
  }
  AppendPlainText(*out_, row, utf8_);
  *out_ += '\n';
}

void PlainText::EmptyRow() {
  if (out_ != nullptr) *out_ += '\n';
}
