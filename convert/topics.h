// The second pass: writes the whole page from the help file.
#ifndef VELLOMAR_CONVERT_TOPICS_H_
#define VELLOMAR_CONVERT_TOPICS_H_

// hlfFile open for reading before its first line, htmFile open for writing.
// Leaves both open.
void ConvertTopics();

#endif  // VELLOMAR_CONVERT_TOPICS_H_
