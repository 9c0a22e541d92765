#include "html/page_frame.h"

#include <array>

#include "html/escaping.h"
#include "text/cp866.h"
#include "text/version.h"

constexpr const char* kColorPalette[kColorCount] = {
    "#000000", "#000099", "#009900", "#009999", "#990000", "#990099",
    "#666600", "#CCCCCC", "#999999", "#0000FF", "#00FF00", "#00FFFF",
    "#FF0000", "#FF00FF", "#FFFF00", "#FFFFFF"};

namespace {

using ColorText = std::array<char, 7>;

constexpr ColorText RgbText(int red, int green, int blue) {
  ColorText text = {'#'};
  const int parts[3] = {red, green, blue};
  for (int k = 0; k < 3; ++k) {
    text[1 + 2 * k] = kHexDigits[parts[k] >> 4];
    text[2 + 2 * k] = kHexDigits[parts[k] & 0xF];
  }
  return text;
}

// Made once, when the program is built: the page's sixteen, the cube's
// levels 00, 5F, 87, AF, D7, FF (index 16 + 36r + 6g + b), the greys 08,
// 12, ... EE.
constexpr std::array<ColorText, 256> kConsoleColors = [] {
  std::array<ColorText, 256> colors{};
  for (int i = 0; i < kColorCount; ++i) {
    for (int k = 0; k < 7; ++k) colors[i][k] = kColorPalette[i][k];
  }
  constexpr int kLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
  for (int i = 16; i < 232; ++i) {
    const int cube = i - 16;
    colors[i] =
        RgbText(kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]);
  }
  for (int i = 232; i < 256; ++i) {
    const int grey = 8 + 10 * (i - 232);
    colors[i] = RgbText(grey, grey, grey);
  }
  return colors;
}();

// Lines 1 and 2 of the head; the character set, the generator tag and the
// title follow.
constexpr const char* kHeadStart[] = {
    "<HTML>",
    "<HEAD>",
};
constexpr const char* kCharsetCp866 =
    "<meta http-equiv=Content-Type content=text/html; charset=cp866>";
constexpr const char* kCharsetUtf8 =
    "<meta http-equiv=Content-Type content=text/html; charset=utf-8>";

// The opening of the style sheet and its fixed rules.
constexpr const char* kFixedRules[] = {
    "<style type=\"text/css\">",
    "<!--",
    ".top1 { font-family: Tahoma, Arial, sans-serif; font-size: small; "
    "font-weight: bold; color: #000066}",
    ".center1 { text-align: left; font-weight: bold}",
    ".high1 { color: #000000; font-weight: bold}",
    // The generic family last: where none of the three is installed, the
    // text keeps its fixed-width layout all the same.
    "pre { font-family: \"Lucida Console\", \"Courier New\", Courier, "
    "monospace; font-size: 13px; color: #000000; white-space: pre-wrap}",
    "body { background-color: #FFFFFF}",
};

// After the generated colour rules, up to the line that opens the text.
constexpr const char* kHeadEnd[] = {
    "-->",
    "</style>",
    "<LINK REL=stylesheet HREF=\"custom.css\" TYPE=\"text/css\">",
    "</HEAD>",
    "",
    "<BODY>",
    "<PRE>",
};

// The title comes from outside, the command line, so it is escaped as
// every text from outside is; "&" too, since a name holds no references.
void WriteTitle(TextWriter& page, std::string_view title) {
  WriteEscaped(page, title, kOutsideEscapes);
}

void WriteLine(TextWriter& page, const char* text) {
  Write(page, text);
  WriteLineEnd(page);
}

// One rule line for the colour of digit value `fixed`, as background
// (byBackground) or as foreground, listing every flagged pair it takes part
// in; nothing when it takes part in none.
void WriteColorRule(TextWriter& page, const ColorPairTable& pairs, int fixed,
                    bool byBackground) {
  bool any = false;
  for (int other = 0; other < kColorCount; ++other) {
    int background = byBackground ? fixed : other;
    int foreground = byBackground ? other : fixed;
    if (!pairs.flags[foreground][background]) continue;
    if (any) Write(page, ", ");
    Write(page, ".c");
    Write(page, kHexDigits[background]);
    Write(page, kHexDigits[foreground]);
    any = true;
  }
  if (!any) return;
  Write(page, byBackground ? " { background-color: " : " { color: ");
  Write(page, ColorValue(kHexDigits[fixed]));
  Write(page, '}');
  WriteLineEnd(page);
}

}  // namespace

std::string_view ConsoleColorValue(int index) {
  return std::string_view(kConsoleColors[index & 0xFF].data(), 7);
}

TextLine ColorValue(char c) {
  // Exact comparison: lower-case letters are not digits of the palette.
  for (int i = 0; i < kColorCount; ++i) {
    if (kHexDigits[i] == c) return TextLine(kColorPalette[i]);
  }
  return TextLine(kColorPalette[0]);
}

void WriteHtmlHeader(TextWriter& page, const TextLine& title,
                     const ColorPairTable& colorPairs, TextEncoding encoding) {
  for (const char* line : kHeadStart) WriteLine(page, line);
  WriteLine(page,
            encoding == TextEncoding::kUtf8 ? kCharsetUtf8 : kCharsetCp866);
  Write(page, "<meta name=\"generator\" content=\"");
  Write(page, kProgramTitle);
  Write(page, ' ');
  Write(page, kVersionText);
  WriteLine(page, "\">");
  Write(page, "<TITLE>");
  WritePageTitle(page, title, encoding);
  WriteLine(page, "</TITLE>");
  for (const char* line : kFixedRules) WriteLine(page, line);
  WriteColorRules(page, colorPairs);
  for (const char* line : kHeadEnd) WriteLine(page, line);
}

void WritePageTitle(TextWriter& page, const TextLine& title,
                    TextEncoding encoding) {
  if (encoding == TextEncoding::kUtf8) {
    char utf8[3 * kTextLineCapacity + 1];
    int length = Cp866ToUtf8(title.cells, Length(title), utf8);
    WriteTitle(page, std::string_view(utf8, static_cast<size_t>(length)));
  } else {
    WriteTitle(page, View(title));
  }
}

void WriteColorRules(TextWriter& page, const ColorPairTable& colorPairs) {
  for (int background = 0; background < kColorCount; ++background) {
    WriteColorRule(page, colorPairs, background, true);
  }
  for (int foreground = 0; foreground < kColorCount; ++foreground) {
    WriteColorRule(page, colorPairs, foreground, false);
  }
}

void WriteHtmlFooter(TextWriter& page) {
  WriteLine(page, "</PRE>");
  WriteLine(page, "</BODY>");
  WriteLine(page, "</HTML>");
}
