// The first pass: the colour marker and the colour pairs in use.
#ifndef VELLOMAR_CONVERT_COLOR_SCAN_H_
#define VELLOMAR_CONVERT_COLOR_SCAN_H_

// Reads hlfFile to its end, sets colorMarker and colorPairTable, and
// rewinds hlfFile with Reopen.
void ScanColors();

#endif  // VELLOMAR_CONVERT_COLOR_SCAN_H_
