// The stage between the second pass and the renderer that lays a topic's
// body out. The layout of lines keeps every line as the help file has it,
// so each line passes straight on. FAR's layout joins lines into
// paragraphs and cuts them into rows as FAR's help viewer does, on a
// canvas of a given width.
#ifndef VELLOMAR_CONVERT_PARAGRAPHS_H_
#define VELLOMAR_CONVERT_PARAGRAPHS_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/line_rules.h"
#include "convert/page_renderer.h"
#include "convert/runs.h"

// Parses a row's text with the colour in force, as the page shows it: the
// second pass answers (its rules, its names, its colour state).
class RowParser {
 public:
  // centring: a "^" first centres the row (a paragraph's first row); else
  // it is text.
  virtual ParsedLine ParseRow(std::string_view text, bool centring) = 0;

 protected:
  ~RowParser() = default;
};

// A place FAR may cut a paragraph's text at: a blank outside any link,
// with the visible width of the text before it.
struct RowCut {
  int at;      // the blank's byte
  int before;  // the columns before it
};

// FAR's layout in progress.
struct FarLayout {
  RowParser* parser = nullptr;
  // The markup a width is measured against: the page's, with no names to
  // resolve and no findings.
  LineRules measureRules;
  std::unique_ptr<LineParse> measure = std::make_unique<LineParse>();
  std::vector<RowCut> cuts;         // of the last text measured
  std::vector<RowCut> pendingCuts;  // of the pending text, being cut
  bool utf8 = false;       // a character is one column, whatever its bytes
  int width = 0;           // the canvas's columns
  bool fixedRows = false;  // the renderer places rows by their columns
  // "@-" turned formatting off: each line is a row of its own.
  bool formatting = true;
  // The text of the paragraph not yet written as rows, and whether a
  // paragraph is open (its first row may be written already).
  std::string pending;
  bool open = false;
  bool firstRow = true;  // the next row written is its paragraph's first
  // The column continuation rows start at; a marker's hanging indent stays
  // in force up to the next empty line.
  int hanging = 1;
  std::string row;  // the row being handed on
};

struct Paragraphs {
  PageRenderer& renderer;
  // Set for FAR's layout; none for the layout of lines.
  std::unique_ptr<FarLayout> far;
};

// FAR's layout for a canvas of width columns (fixedRows: the renderer
// places each row by its column, --width N).
void StartFarLayout(Paragraphs& paragraphs, RowParser& parser,
                    const LineRules& rules, bool utf8, int width,
                    bool fixedRows);

// A body line of text; lineEnd: another line follows it. The layout of
// lines only.
void TakeBodyLine(Paragraphs& paragraphs, const ParsedLine& line, bool lineEnd);

// FAR's layout: a body line of text, its TABs expanded and its first
// CtrlStartPosChar marker removed; markerAt: the marker's byte in the line
// as it was, -1 for none.
void TakeFarLine(Paragraphs& paragraphs, std::string_view line, int markerAt);
// "@-" (false) and "@+" (true): neither ends the paragraph.
void SetFormatting(Paragraphs& paragraphs, bool on);
// A topic begins: formatting is on, no hanging indent.
void StartFarTopic(Paragraphs& paragraphs);

// Anything else of the body (a rule, an anchor, a topic line, the end):
// the paragraph open so far ends before it.
void EndParagraph(Paragraphs& paragraphs);

// The visible columns of a text as FAR counts them (markup takes none; a
// doubled special counts one; a "^" first none when it centres, as on a
// paragraph's first row); the places it may be cut at go to far.cuts.
int MeasureRow(FarLayout& far, std::string_view text, bool centring = true);

#endif  // VELLOMAR_CONVERT_PARAGRAPHS_H_
