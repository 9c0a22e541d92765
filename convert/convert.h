// A whole conversion: both passes over a help file, on files or in memory.
// Start reading here.
#ifndef VELLOMAR_CONVERT_CONVERT_H_
#define VELLOMAR_CONVERT_CONVERT_H_

#include <string>
#include <string_view>
#include <vector>

#include "convert/help_facts.h"
#include "convert/link_check.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/text_writer.h"

// Links out of the help file, for whoever knows the other help files (a
// site of many): ":Topic" into FAR's main help and "<path\>Topic" or
// "<Module.dll>Topic" into another help file.
class OtherFiles {
 public:
  // The address for the target as the help file writes it (":" or "<" and
  // all that follows), escaped for an attribute, in the page's encoding
  // (UTF-8 for a site), anchor included; false when the target's file or
  // topic is unknown: the link is then written without an address.
  virtual bool Address(std::string_view target, std::string* address) = 0;

 protected:
  ~OtherFiles() = default;
};

// The same topic in the other languages of the help file's folder.
struct LanguageLink {
  std::string label;    // the language's own name, as the page shows it
  std::string address;  // of the other page, escaped, without the anchor
};
class Translations {
 public:
  // The other languages' pages that hold the topic of that name, as the
  // help file writes it; none for a topic that has no translation.
  virtual void LinksFor(std::string_view topic,
                        std::vector<LanguageLink>* links) = 0;

 protected:
  ~Translations() = default;
};

// What a conversion is asked beyond the page.
struct ConvertOptions {
  // The address of the page of FAR's main help ("--main-help"), code page
  // 866 as the command line gives it: a ":Topic" link goes there. Empty:
  // such a link is written without an address.
  std::string_view mainHelp;
  // When given, the findings for the help file's author are collected here
  // (the page is written all the same; a checker writes it to nothing).
  CheckLog* check = nullptr;
  // The page in UTF-8 whatever the help file's encoding ("--utf-8", a
  // site): code page 866 text converted, control bytes as the characters
  // of their glyphs rather than references.
  bool utf8Page = false;
  // For a site: the other help files, and the other languages' pages; on
  // the empty line after each topic's title go the links to that topic in
  // each other language.
  OtherFiles* otherFiles = nullptr;
  Translations* translations = nullptr;
};

// Both passes: help is open before its first byte and page for writing;
// the whole page, head to foot, goes to page. Neither is closed here; help
// is left at its end. A warning line for each overlong line goes to
// warnings, when given; its failure is ignored, since the page matters and
// the warning does not. The page's sink learns the page's encoding before
// the head is written.
void ConvertHelpFile(LineReader& help, TextWriter& page, const TextLine& title,
                     ByteSink* warnings, const ConvertOptions& options = {});

// The two passes apart, for a caller that learns the first pass's facts of
// many help files before it writes any page (a site): ScanHelp (color_scan.h)
// reads help to its end; then, help reopened before its first byte,
// WritePage writes the page as ConvertHelpFile would.
void WritePage(LineReader& help, TextWriter& page, const TextLine& title,
               const HelpFacts& facts, ByteSink* warnings,
               const ConvertOptions& options = {});

// The same for a help file held in memory; returns the page, and the
// warnings into *warnings when given.
std::string ConvertHelpText(std::string_view help, const TextLine& title,
                            std::string* warnings = nullptr,
                            const ConvertOptions& options = {});

// The warning line for the overlong line of that number, to warnings if
// given; its failure is ignored.
void WriteOverlongWarning(ByteSink* warnings, long lineNumber);

#endif  // VELLOMAR_CONVERT_CONVERT_H_
