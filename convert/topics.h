// The second pass: writes the whole page from the help file.
#ifndef VELLOMAR_CONVERT_TOPICS_H_
#define VELLOMAR_CONVERT_TOPICS_H_

#include "convert/conversion.h"

// The help file is open for reading before its first line, the page for
// writing, and the colour scan has filled the colour pairs and perhaps the
// marker. Writes the head, an anchor and a title span for every topic,
// every body line converted, and the foot. Leaves both files open.
void ConvertTopics(Conversion& conversion);

#endif  // VELLOMAR_CONVERT_TOPICS_H_
