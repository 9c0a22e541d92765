// The markup of one line of help text, turned into HTML on the page.
#ifndef VELLOMAR_CONVERT_LINE_MARKUP_H_
#define VELLOMAR_CONVERT_LINE_MARKUP_H_

#include "text/text_line.h"

// Characters whose doubling stands for the character itself.
constexpr const char* kSpecialChars = "~#@\\";

// A link target beginning with one of these five-character texts is an
// outside address; any other target names a topic.
constexpr int kExternalLinkPrefixCount = 6;
constexpr const char* kExternalLinkPrefixes[kExternalLinkPrefixCount] = {
    "file:", "ftp:/", "http:", "mailt", "news:", "telne"};

// Set while the line being converted began with the centring mark.
extern bool lineCentered;

// Replaces every occurrence of find in line; replacement must not contain
// find, or the loop would never end.
void ReplaceAll(TextLine& line, const TextLine& find,
                const TextLine& replacement);
bool IsDoubledSpecial(char c1, char c2);
// Writes the line's HTML to htmFile, with no line end; nothing for an empty
// line. Changes line.
void ConvertLine(TextLine& line);

#endif  // VELLOMAR_CONVERT_LINE_MARKUP_H_
