// The first pass: the colour marker and the colour pairs in use.
#ifndef VELLOMAR_CONVERT_COLOR_SCAN_H_
#define VELLOMAR_CONVERT_COLOR_SCAN_H_

#include "convert/conversion.h"

// Reads the help file to its end: the first option line of the whole file
// names the colour marker, every colour code from there on flags its pair,
// and the bytes of the whole file decide its encoding. Then rewinds the
// help file for the second pass.
void ScanColors(Conversion& conversion);

#endif  // VELLOMAR_CONVERT_COLOR_SCAN_H_
