// The stage between the second pass and the renderer that lays the text
// lines of a topic's body out as paragraphs. The page as written keeps
// every line as the help file has it, so each line passes straight on.
#ifndef VELLOMAR_CONVERT_PARAGRAPHS_H_
#define VELLOMAR_CONVERT_PARAGRAPHS_H_

#include "convert/page_renderer.h"
#include "convert/runs.h"

struct Paragraphs {
  PageRenderer& renderer;
};

// A body line of text; lineEnd: another line follows it.
void TakeBodyLine(Paragraphs& paragraphs, const ParsedLine& line, bool lineEnd);
// Anything else of the body (a rule, an anchor, a topic line, the end):
// the paragraph open so far ends before it.
void EndParagraph(Paragraphs& paragraphs);

#endif  // VELLOMAR_CONVERT_PARAGRAPHS_H_
