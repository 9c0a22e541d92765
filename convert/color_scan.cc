#include "convert/color_scan.h"

#include <cstring>

#include "convert/color_codes.h"

namespace {

// Flags the pair of every colour code in text, which is one line or a
// stretch of whole lines: a code cannot reach across a line's end, since
// neither LF nor CR is a digit. The digits are not skipped: in "\\1F" the
// second marker still counts.
void FlagPairs(Conversion& conversion, std::string_view text) {
  const char marker = conversion.colorMarker;
  if (text.size() < 3) return;
  const std::uint64_t* marks = nullptr;
  int offset = 0;
  const bool marked = MarksOf(conversion.help, text, &marks, &offset);
  const int last = static_cast<int>(text.size()) - 2;  // the last place a
                                                        // code can start
  for (int p = 0; p < last; ++p) {
    if (marked) {
      p = NextMarked(marks, offset + p, offset + last) - offset;
    } else {
      const void* next =
          std::memchr(text.data() + p, marker, static_cast<size_t>(last - p));
      p = next == nullptr ? last
                          : static_cast<int>(static_cast<const char*>(next) -
                                             text.data());
    }
    if (p >= last) break;
    int background = ColorDigitValue(text[p + 1]);
    int foreground = ColorDigitValue(text[p + 2]);
    if (background >= 0 && foreground >= 0) {
      conversion.colorPairs.flags[foreground][background] = true;
    }
  }
}

}  // namespace

namespace {

// The lines from where the help file stands to its end, the marker known:
// each colour code flags its pair.
void ScanMarkedLines(Conversion& conversion);

// Decides the encoding from the conversion's check and rewinds the help
// file.
void FinishColorScan(Conversion& conversion);

}  // namespace

void ScanColors(Conversion& conversion) {
  TextFile& help = conversion.help;
  // The encoding is decided from every byte up to the file's end: a file
  // that begins with a byte order mark is UTF-8, and so is one that is
  // well-formed UTF-8 throughout with at least one character beyond ASCII.
  // Anything else, pure ASCII included, stays code page 866.
  conversion.utf8Check = Utf8Check();
  WatchUtf8(help, &conversion.utf8Check);
  conversion.startsMarked = SkipByteOrderMarks(help) > 0;
  if (conversion.startsMarked) conversion.encoding = TextEncoding::kUtf8;
  while (!AtEnd(help)) {
    if (conversion.colorMarker != '\0') {
      ScanMarkedLines(conversion);
      break;
    }
    ReadHelpLine(conversion);
    const std::string_view line = CurrentLine(conversion);
    // The first option line of the whole file wins here, wherever it
    // stands; its marker already counts for the pairs of its own line.
    if (IsOptionLine(line)) {
      conversion.colorMarker = MarkerOfOptionLine(line);
      if (conversion.colorMarker != '\0') FlagPairs(conversion, line);
    }
  }
  FinishColorScan(conversion);
}

namespace {

void ScanMarkedLines(Conversion& conversion) {
  TextFile& help = conversion.help;
  // The marker is marked in every buffer read from now on.
  ByteSet markerOnly;
  AddToSet(markerOnly, conversion.colorMarker);
  WatchBytes(help, markerOnly);
  while (!AtEnd(help)) {
    // No line matters as a line any more: the whole lines of a buffer are
    // taken as one stretch.
    const std::string_view lines = ReadWholeLines(help, kHelpLineCapacity);
    if (!lines.empty()) {
      FlagPairs(conversion, lines);
      continue;
    }
    ReadHelpLine(conversion);
    FlagPairs(conversion, CurrentLine(conversion));
  }
}

void FinishColorScan(Conversion& conversion) {
  TextFile& help = conversion.help;
  WatchUtf8(help, nullptr);
  if (conversion.startsMarked || (IsWellFormed(conversion.utf8Check) &&
                                  conversion.utf8Check.multiByte)) {
    conversion.encoding = TextEncoding::kUtf8;
  }
  Reopen(help);
}

}  // namespace
