#include "convert/paragraphs.h"

void TakeBodyLine(Paragraphs& paragraphs, const ParsedLine& line,
                  bool lineEnd) {
  paragraphs.renderer.BodyLine(line);
  if (lineEnd) paragraphs.renderer.LineEnd();
}

void EndParagraph(Paragraphs&) {}
