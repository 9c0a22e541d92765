// The first pass: the colour marker, the colour pairs in use, the encoding
// and the names of the topics.
#ifndef VELLOMAR_CONVERT_FIRST_PASS_H_
#define VELLOMAR_CONVERT_FIRST_PASS_H_

#include "convert/help_facts.h"
#include "text/line_reader.h"

// Reads the help file from where it stands, its first byte, to its end.
// The reader is left at the end.
HelpFacts ScanHelp(LineReader& help);

#endif  // VELLOMAR_CONVERT_FIRST_PASS_H_
