#include "html/page_frame.h"

#include "convert/shared.h"
#include "text/text_file.h"

const char* const kColorPalette[16] = {
    "#000000", "#000099", "#009900", "#009999", "#990000", "#990099",
    "#666600", "#CCCCCC", "#999999", "#0000FF", "#00FF00", "#00FFFF",
    "#FF0000", "#FF00FF", "#FFFF00", "#FFFFFF"};

namespace {

constexpr int kColorCount = 16;

// Lines 1 to 4 of the head; the title follows.
constexpr const char* kHeadStart[] = {
    "<HTML>",
    "<HEAD>",
    "<meta http-equiv=Content-Type content=text/html; charset=cp866>",
};

// Lines 6 to 12: the opening of the style sheet and its fixed rules.
constexpr const char* kFixedRules[] = {
    "<style type=\"text/css\">",
    "<!--",
    ".top1 { font-family: Tahoma, Arial, sans-serif; font-size: small; "
    "font-weight: bold; color: #000066}",
    ".center1 { text-align: left; font-weight: bold}",
    ".high1 { color: #000000; font-weight: bold}",
    "pre { font-family: \"Lucida Console\", \"Courier New\", Courier; "
    "font-size: 13px; color: #000000}",
    "body { background-color: #FFFFFF}",
};

// Lines 13 to 19, after the generated colour rules.
constexpr const char* kHeadEnd[] = {
    "-->",
    "</style>",
    "<LINK REL=stylesheet HREF=\"custom.css\" TYPE=\"text/css\">",
    "</HEAD>",
    "",
    "<BODY>",
    "<PRE>",
};

void WriteLine(const char* text) {
  Write(htmFile, text);
  WriteLineEnd(htmFile);
}

bool IsPairFlagged(int background, int foreground) {
  return colorPairTable.flags[foreground][background];
}

// One rule line for the colour of digit value `fixed`, as background
// (byBackground) or as foreground, listing every flagged pair it takes part
// in; nothing when it takes part in none.
void WriteColorRule(int fixed, bool byBackground) {
  bool any = false;
  for (int other = 0; other < kColorCount; ++other) {
    int background = byBackground ? fixed : other;
    int foreground = byBackground ? other : fixed;
    if (!IsPairFlagged(background, foreground)) continue;
    if (any) Write(htmFile, ", ");
    Write(htmFile, ".c");
    Write(htmFile, kHexDigits[background]);
    Write(htmFile, kHexDigits[foreground]);
    any = true;
  }
  if (!any) return;
  Write(htmFile, byBackground ? " { background-color: " : " { color: ");
  Write(htmFile, ColorValue(kHexDigits[fixed]));
  Write(htmFile, '}');
  WriteLineEnd(htmFile);
}

}  // namespace

TextLine ColorValue(char c) {
  // Exact comparison: lower-case letters are not digits of the palette.
  for (int i = 0; i < kColorCount; ++i) {
    if (kHexDigits[i] == c) return TextLine(kColorPalette[i]);
  }
  return TextLine(kColorPalette[0]);
}

void WriteHtmlHeader() {
  for (const char* line : kHeadStart) WriteLine(line);
  Write(htmFile, "<meta name=\"generator\" content=\"");
  Write(htmFile, kProgramTitle);
  Write(htmFile, ' ');
  Write(htmFile, kVersionText);
  WriteLine("\">");
  // The argument as typed: no extension added, nothing escaped.
  Write(htmFile, "<TITLE>");
  Write(htmFile, pageTitle);
  WriteLine("</TITLE>");
  for (const char* line : kFixedRules) WriteLine(line);
  for (int background = 0; background < kColorCount; ++background) {
    WriteColorRule(background, true);
  }
  for (int foreground = 0; foreground < kColorCount; ++foreground) {
    WriteColorRule(foreground, false);
  }
  for (const char* line : kHeadEnd) WriteLine(line);
}

void WriteHtmlFooter() {
  // No line end first: a last text line still open takes "</PRE>".
  WriteLine("</PRE>");
  WriteLine("</BODY>");
  WriteLine("</HTML>");
}
