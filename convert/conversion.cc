/*
 * Reads the help file line by line into the shared conversion state, counts the lines and, when
 * asked, warns of each one that was cut. The count goes up before the warning is written, so the
 * warning names the line just read.
 */
#include "convert/conversion.h"

#include <cstdio>

namespace {

// "Предупреждение. Строка " N " длиннее 65536 байт, её конец пропущен.", code
// page 866.
constexpr std::string_view kOverlongStart =
    "\x8F\xE0\xA5\xA4\xE3\xAF\xE0\xA5\xA6\xA4\xA5\xAD\xA8\xA5. \x91\xE2\xE0\xAE"
    "\xAA\xA0 ";
constexpr std::string_view kOverlongEnd =
    " \xA4\xAB\xA8\xAD\xAD\xA5\xA5 65536 \xA1\xA0\xA9\xE2, \xA5\xF1 \xAA\xAE\xAD\xA5"
    "\xE6 \xAF\xE0\xAE\xAF\xE3\xE9\xA5\xAD.\r\n";

}  // namespace

void WriteOverlongWarning(ByteSink* warnings, long lineNumber) {
  if (warnings == nullptr) return;
  char number[24];
  int digits = std::snprintf(number, sizeof number, "%ld", lineNumber);
  std::string_view parts[] = {kOverlongStart,
                              std::string_view(number, static_cast<size_t>(digits)),
                              kOverlongEnd};
  // One write, so the line reaches the console in one piece; its failure
  // is ignored.
  char text[160];
  // The fixed parts take 64 bytes and the number at most 20 characters, so 160 is enough; longer
  // wording must still fit.
  size_t length = 0;
  for (std::string_view part : parts) {
    part.copy(text + length, part.size());
    length += part.size();
  }
  warnings->Write(text, static_cast<int>(length));
}

void ReadHelpLine(Conversion& conversion) {
  bool dropped = false;
  conversion.current = ReadLineView(conversion.help, conversion.line,
                                    kHelpLineCapacity, &dropped);
  ++conversion.lineNumber;
  if (!dropped) return;
  // The cut falls at a byte, so a two-byte letter across the limit would leave its first half
  // here. In code page 866 each byte is a whole character.
  if (conversion.encoding == TextEncoding::kUtf8) {
    conversion.current = conversion.current.substr(
        0, static_cast<size_t>(LengthOfWholeCharacters(
               conversion.current.data(),
               static_cast<int>(conversion.current.size()))));
  }
  if (conversion.reportOverlongLines) {
    WriteOverlongWarning(conversion.warnings, conversion.lineNumber);
  }
}
