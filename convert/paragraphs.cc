#include "convert/paragraphs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "convert/line_markup.h"

namespace {

// Box-drawing and block characters: code page 866's B0 to DF, Unicode's
// U+2500 to U+259F. A row that holds one is a picture's, never reflowed.
bool HoldsBoxDrawing(std::string_view text, bool utf8) {
  // Most rows are ASCII: eight bytes at a time while no high bit is set.
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if ((word & 0x8080808080808080u) != 0) break;
  }
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!utf8) {
      if (c >= 0xB0 && c <= 0xDF) return true;
      continue;
    }
    if (c != 0xE2 || i + 2 >= text.size()) continue;
    const auto c1 = static_cast<unsigned char>(text[i + 1]);
    const auto c2 = static_cast<unsigned char>(text[i + 2]);
    if (c1 == 0x94 || c1 == 0x95 || (c1 == 0x96 && c2 <= 0x9F)) return true;
  }
  return false;
}

bool HasOddHighlights(std::string_view text) {
  return std::count(text.begin(), text.end(), '#') % 2 != 0;
}

// A row of the paragraph, or (unformatted) a line of "@-" as it stands.
void WriteRow(Paragraphs& paragraphs, std::string_view text,
              bool unformatted = false) {
  FarLayout& far = *paragraphs.far;
  RowShape shape;
  shape.first = far.firstRow;
  shape.hanging = far.hanging;
  shape.preformatted = unformatted || HoldsBoxDrawing(text, far.utf8);
  // A continuation row's "^" is text: FAR centres a paragraph's first row.
  shape.centered = shape.first && !text.empty() && text[0] == '^';
  if (far.fixedRows) {
    if (shape.centered) {
      const int width = MeasureRow(far, text);
      shape.column = width >= far.width ? 0 : (far.width - width) / 2;
    } else if (!shape.first) {
      shape.column = far.hanging;
    }
  }
  paragraphs.renderer.Row(far.parser->ParseRow(text, shape.first), shape);
  far.firstRow = false;
}

// Whether a rest reads otherwise than as the end of the whole it was cut
// from: a "#" put in front of a "#" makes a doubled special, a column
// more. (A "^" first is text in a continuation row, as within the whole.)
bool ReadsOtherwise(std::string_view rest, bool highlight) {
  return highlight && !rest.empty() && rest[0] == '#';
}

// FAR cuts the pending text while it is as wide as the canvas allows (the
// first row the whole canvas, a continuation row the canvas less its
// indent): at the last blank outside a link that leaves the part before it
// narrower, the blank dropped. A highlight open at the cut goes on in the
// rest. Text with no such blank is one row, whole (FAR clips it at the
// window's edge; the page keeps every character).
//
// The text is measured once: a cut lies outside every link and colour
// code, so the rest reads as the same runs it held within the whole, and
// its cuts and columns follow by subtraction; a rest that reads otherwise
// is measured anew.
void CutPending(Paragraphs& paragraphs) {
  FarLayout& far = *paragraphs.far;
  while (!far.pending.empty()) {
    const int total = MeasureRow(far, far.pending, far.firstRow);
    far.pendingCuts.swap(far.cuts);  // a centred row is measured on its own
    const std::vector<RowCut>& cuts = far.pendingCuts;
    size_t start = 0;        // the rest's first byte
    int startColumns = 0;    // the columns before it
    bool highlight = false;  // the rest gets a "#" in front
    size_t next = 0;         // the rest's first cut
    for (;;) {
      const int limit = far.width - (far.firstRow ? 0 : far.hanging);
      if (total - startColumns < limit) break;
      size_t chosen = cuts.size();
      for (size_t i = next; i < cuts.size(); ++i) {
        if (cuts[i].before - startColumns >= limit) break;
        chosen = i;
      }
      if (chosen == cuts.size()) {
        // No blank to cut at: the rest is one row.
        far.row.clear();
        if (highlight) far.row += '#';
        far.row.append(far.pending, start, std::string::npos);
        WriteRow(paragraphs, far.row);
        far.pending.clear();
        return;
      }
      const size_t at = static_cast<size_t>(cuts[chosen].at);
      far.row.clear();
      if (highlight) far.row += '#';
      far.row.append(far.pending, start, at - start);
      WriteRow(paragraphs, far.row);
      start = at + 1;
      startColumns = cuts[chosen].before + 1;
      next = chosen + 1;
      const std::string_view rest = std::string_view(far.pending).substr(start);
      highlight = HasOddHighlights(rest);
      if (ReadsOtherwise(rest, highlight)) break;
    }
    // Nothing cut: the text fits.
    if (start == 0) return;
    far.pending.erase(0, start);
    if (highlight) far.pending.insert(0, 1, '#');
    if (!ReadsOtherwise(std::string_view(far.pending).substr(highlight ? 1 : 0),
                        highlight)) {
      return;
    }
  }
}

// The paragraph ends: what is left of it is its last row.
void FlushPending(Paragraphs& paragraphs) {
  FarLayout& far = *paragraphs.far;
  CutPending(paragraphs);
  if (!far.pending.empty()) WriteRow(paragraphs, far.pending);
  far.pending.clear();
  far.open = false;
  far.firstRow = true;
}

}  // namespace

int MeasureRow(FarLayout& far, std::string_view text, bool centring) {
  LineState state;
  far.measureRules.centring = centring;
  const ParsedLine parsed = ParseLine(far.measureRules, state, text,
                                      /*controls=*/false, *far.measure);
  far.cuts.clear();
  // Where the runs stand: in text, in a link's target (no columns), in a
  // link's text (no cut).
  enum { kText, kTarget, kLinkText } where = kText;
  int width = 0;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const Run& run : parsed) {
    switch (run.kind) {
      case RunKind::kLinkStart: where = kTarget; continue;
      case RunKind::kLinkText: where = kLinkText; continue;
      case RunKind::kLinkEnd: where = kText; continue;
      case RunKind::kPlain:
      case RunKind::kEscaped:
      case RunKind::kClippedReference: break;
      case RunKind::kHighlight:
      case RunKind::kColor:
      case RunKind::kColorEnd: continue;
    }
    if (where == kTarget) continue;
    const bool cuts =
        where == kText && run.text.data() >= begin && run.text.data() < end;
    if (!far.utf8) {
      // A byte is a column: the blanks are found by search.
      const char* from = run.text.data();
      const char* const stop = from + run.text.size();
      if (cuts) {
        for (const char* blank;
             (blank = static_cast<const char*>(std::memchr(
                  from, ' ', static_cast<size_t>(stop - from)))) != nullptr;
             from = blank + 1) {
          width += static_cast<int>(blank - from);
          far.cuts.push_back({static_cast<int>(blank - begin), width});
          ++width;
        }
      }
      width += static_cast<int>(stop - from);
      continue;
    }
    for (size_t i = 0; i < run.text.size(); ++i) {
      const auto c = static_cast<unsigned char>(run.text[i]);
      if ((c & 0xC0) == 0x80) continue;
      if (c == ' ' && cuts) {
        far.cuts.push_back(
            {static_cast<int>(run.text.data() + i - begin), width});
      }
      ++width;
    }
  }
  return width;
}

void StartFarLayout(Paragraphs& paragraphs, RowParser& parser,
                    const LineRules& rules, bool utf8, int width,
                    bool fixedRows) {
  auto far = std::make_unique<FarLayout>();
  far->parser = &parser;
  far->measureRules = rules;
  far->measureRules.names = nullptr;
  far->measureRules.otherFiles = nullptr;
  far->measureRules.check = false;
  far->measureRules.mainHelp = false;
  far->utf8 = utf8;
  far->width = width;
  far->fixedRows = fixedRows;
  paragraphs.far = std::move(far);
}

void TakeBodyLine(Paragraphs& paragraphs, const ParsedLine& line,
                  bool lineEnd) {
  paragraphs.renderer.BodyLine(line);
  if (lineEnd) paragraphs.renderer.LineEnd();
}

void TakeFarLine(Paragraphs& paragraphs, std::string_view line, int markerAt) {
  FarLayout& far = *paragraphs.far;
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  if (markerAt >= 0) {
    const size_t before = std::min(static_cast<size_t>(markerAt), line.size());
    far.hanging = MeasureRow(far, line.substr(0, before));
  }
  // An odd "#" would leave the highlight open: FAR puts one in front, so
  // that the line's first "#" shows.
  std::string_view text = line;
  std::string fixed;
  if ((line.empty() || line[0] != '$') && HasOddHighlights(line)) {
    fixed.reserve(line.size() + 1);
    fixed += '#';
    fixed += line;
    text = fixed;
  }
  if (!far.formatting) {
    FlushPending(paragraphs);
    if (text.empty()) {
      paragraphs.renderer.EmptyRow();
      far.hanging = 1;
    } else {
      WriteRow(paragraphs, text, /*unformatted=*/true);
      far.firstRow = true;
    }
    return;
  }
  // FAR cuts the paragraph so far as it reads the next line, with that
  // line's hanging indent when it sets one.
  CutPending(paragraphs);
  if (text.empty()) {
    FlushPending(paragraphs);
    paragraphs.renderer.EmptyRow();
    far.hanging = 1;
    return;
  }
  if (text[0] == ' ' || !far.open) {
    FlushPending(paragraphs);
    far.pending.assign(text);
    far.open = true;
    return;
  }
  if (!far.pending.empty()) far.pending += ' ';
  far.pending += text;
}

void SetFormatting(Paragraphs& paragraphs, bool on) {
  paragraphs.far->formatting = on;
}

void StartFarTopic(Paragraphs& paragraphs) {
  FarLayout& far = *paragraphs.far;
  far.formatting = true;
  far.hanging = 1;
  far.pending.clear();
  far.open = false;
  far.firstRow = true;
}

void EndParagraph(Paragraphs& paragraphs) {
  if (paragraphs.far != nullptr) FlushPending(paragraphs);
}
