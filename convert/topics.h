// The second pass: writes the whole page from the help file.
#ifndef VELLOMAR_CONVERT_TOPICS_H_
#define VELLOMAR_CONVERT_TOPICS_H_

#include "convert/conversion.h"

// Where a run of the topic converter ends.
enum class BodyEnd {
  kFile,       // at the help file's end, with the page's foot
  kHandOver,   // after the first body line, or else as kFile; see handedOver
  kSegment,    // at the end of a stretch of whole lines that ConvertBody
               // was given, after its last line, with no foot
};

// The help file is open for reading before its first line, the page for
// writing, and the colour scan has filled the colour pairs and perhaps the
// marker. Writes the head, an anchor and a title span for every topic,
// every body line converted, and the foot. Leaves both files open.
// With kHandOver it stops instead, and sets the conversion's handedOver,
// once a body line is on the page: ConvertBody then goes on from there.
void ConvertTopics(Conversion& conversion, BodyEnd end = BodyEnd::kFile);

// Goes on inside a topic's body, after a body line: from the next line of
// the help file (which is, for a segment, a stretch of the body cut after a
// body line) to the end given (kFile or kSegment). The line numbers of the
// overlong lines go on from the conversion's lineNumber.
void ConvertBody(Conversion& conversion, BodyEnd end);

#endif  // VELLOMAR_CONVERT_TOPICS_H_
