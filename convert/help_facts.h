// What the first pass learns of a help file, for the second.
#ifndef VELLOMAR_CONVERT_HELP_FACTS_H_
#define VELLOMAR_CONVERT_HELP_FACTS_H_

#include <cstdint>
#include <string>

#include "convert/color_codes.h"
#include "convert/topic_names.h"
#include "text/byte_stream.h"

// The tab stops when the header names none.
constexpr int kDefaultTabSize = 8;

// What the option lines of the header section (up to and with the line
// that ends it) set for the text after it; the last line of each kind wins.
struct HeaderOptions {
  // "CtrlColorChar": the marker; markerSet when such a line was there
  // (its marker may be NUL: the line names none).
  bool markerSet = false;
  char marker = '\0';
  // "TabSize": the tab stops; a value other than a number up to 16 gives
  // the default.
  int tabSize = kDefaultTabSize;
  // "CtrlStartPosChar": the block-alignment marker, empty for none.
  std::string startPosition;
  // ".PluginContents=": the title FAR lists the plugin's help under.
  std::string pluginContents;
};

struct HelpFacts {
  // The marker that the first option line of the whole file names; NUL
  // when there is none.
  char colorMarker = '\0';
  // Every colour code from that line on flags its pair here.
  ColorPairTable colorPairs = {};
  // Decided from every byte of the file: a file that begins with a byte
  // order mark is UTF-8, and so is one that is well-formed UTF-8 throughout
  // with at least one character beyond ASCII. Anything else, pure ASCII
  // included, is code page 866.
  TextEncoding encoding = TextEncoding::kCp866;
  // The bytes of the file's text: those before its final SUB, the first
  // one that nothing but SUB, CR and LF follow.
  std::int64_t textLength = 0;
  // Every byte of the file, and their hash: the second pass reads the same
  // bytes, or the file changed under it.
  std::int64_t size = 0;
  std::uint64_t hash = 0;
  // Every topic, alias and far2l anchor, by name.
  TopicNames topics;
  // The header's ".Language=" line, as the file writes it: its first field
  // names the language (FAR compares it without letter case), its second
  // is the language's own name; both empty when there is none.
  std::string language;
  std::string languageName;
  HeaderOptions header;
};

#endif  // VELLOMAR_CONVERT_HELP_FACTS_H_
