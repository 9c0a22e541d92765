// The first pass: the colour marker and the colour pairs in use.
#ifndef VELLOMAR_CONVERT_COLOR_SCAN_H_
#define VELLOMAR_CONVERT_COLOR_SCAN_H_

#include "convert/conversion.h"

#include <cstdint>

// Reads the help file to its end: the first option line of the whole file
// names the colour marker, every colour code from there on flags its pair,
// and the bytes of the whole file decide its encoding. Then rewinds the
// help file for the second pass. With handOverFrom 0 or more it stops
// instead, and sets the conversion's handedOver, at the first line start
// where the marker is known and that many bytes have been read: the rest
// of the lines are then scanned elsewhere, and FinishColorScan ends the
// scan.
void ScanColors(Conversion& conversion, std::int64_t handOverFrom = -1);

// The lines from where the help file stands to its end, the marker known:
// each colour code flags its pair. With stopFrom 0 or more it returns true
// instead at the first line start where that many bytes have been read.
bool ScanMarkedLines(Conversion& conversion, std::int64_t stopFrom = -1);

// Decides the encoding from the conversion's check and rewinds the help
// file.
void FinishColorScan(Conversion& conversion);

#endif  // VELLOMAR_CONVERT_COLOR_SCAN_H_
