// The state of one conversion of a help file into a page, which the colour
// scan, the topic converter and the line markup share. The entry points
// (convert.h) create it; nothing of it is program-wide, so a conversion runs
// as well on files as in memory.
#ifndef VELLOMAR_CONVERT_CONVERSION_H_
#define VELLOMAR_CONVERT_CONVERSION_H_

#include <string_view>

#include <cstdint>

#include "html/page_frame.h"
#include "text/byte_scan.h"
#include "text/byte_stream.h"
#include "text/text_file.h"
#include "text/text_line.h"
#include "text/utf8.h"

// A line of the help file is kept whole up to this many bytes, its line end
// not counted; the rest of a longer one is skipped by the reading rules and
// reported. Real help files have lines of 1,200 bytes; the limit keeps the
// conversion's memory fixed whatever a file holds.
constexpr int kHelpLineCapacity = 65536;

struct Conversion {
  Conversion(TextFile& helpFile, TextFile& pageFile, const TextLine& pageTitle)
      : help(helpFile), page(pageFile), title(pageTitle) {}
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;

  TextFile& help;  // open for reading; read once by each pass
  TextFile& page;  // open for writing
  // Where the warnings about overlong lines go, if anywhere. A failure to
  // write one is ignored: the page matters, the warning does not.
  ByteSink* warnings = nullptr;
  // The first command-line argument as typed, before any ".hlf" was added.
  TextLine title;
  // Flagged by the colour scan, read by the page head.
  ColorPairTable colorPairs = {};
  // The character that introduces a colour code; NUL while none is known.
  char colorMarker = '\0';
  // Decided by the colour scan from every byte of the help file, which the
  // check is fed, and from whether the file begins with a byte order mark.
  TextEncoding encoding = TextEncoding::kCp866;
  Utf8Check utf8Check;
  bool startsMarked = false;
  // Set for the second pass, which numbers the lines it reads (from 1) and
  // reports each overlong one.
  bool reportOverlongLines = false;
  long lineNumber = 0;
  // Set while the line being converted began with the centring mark.
  bool lineCentered = false;
  // The line last read from the help file: in the help file's read buffer,
  // or in the storage below when it could not stay there.
  std::string_view current;
  char line[kHelpLineCapacity];
  // Where in the line being converted a rule may begin, found in one pass
  // of the widest search the processor has (tests choose others).
  ScanWidth scanWidth = BestScanWidth();
  std::uint64_t marks[MarkWords(kHelpLineCapacity)];
  // The bytes that are marked, made anew when the marker changes
  // (ruleStartsMarker: the marker they were made for).
  ByteSet ruleStarts;
  bool ruleStartsMade = false;
  char ruleStartsMarker = '\0';
};

// The next line of the help file into the conversion's line. Of a line cut
// at kHelpLineCapacity in a UTF-8 help file, an incomplete character at the
// cut goes as well.
void ReadHelpLine(Conversion& conversion);
// The warning line for the overlong line of that number, to warnings if
// given; its failure is ignored.
void WriteOverlongWarning(ByteSink* warnings, long lineNumber);
inline std::string_view CurrentLine(const Conversion& conversion) {
  return conversion.current;
}

#endif  // VELLOMAR_CONVERT_CONVERSION_H_
