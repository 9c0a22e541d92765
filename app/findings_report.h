// What "vellomar --check" and "--site --check" print for one help file: the
// findings of its own conversion, and in a site those of the site.
#ifndef VELLOMAR_APP_FINDINGS_REPORT_H_
#define VELLOMAR_APP_FINDINGS_REPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "app/console.h"
#include "app/finding_text.h"
#include "app/site_model.h"
#include "convert/link_check.h"
#include "text/byte_stream.h"

enum class SiteFindingKind {
  kOfFile,        // the conversion's own finding (all that --check has)
  kNoFile,        // a link into a folder with no help file
  kNoTopic,       // a link into a help file that has no such topic
  kUntranslated,  // a topic that a translation of the file lacks
};

// Every name is held by reference: by the help file's facts, the site's
// files (by their indices) or the file's table of links, all of which
// outlive the report.
struct SiteFinding {
  long line = 0;
  SiteFindingKind kind = SiteFindingKind::kOfFile;
  Finding finding;  // kOfFile
  // kNoFile, kNoTopic: the link's target as the file writes it, ":Topic"
  // or "<path\>Topic"; kUntranslated: the topic.
  std::string_view name;
  // kNoFile: the folder looked in; kNoTopic: the help file reached. Code
  // page 866.
  std::string_view file;
  // kNoTopic: the topic the page sends the link to instead, in the reached
  // file's encoding (empty when that file has no topic at all).
  std::string_view sentTo;
  TextEncoding sentToEncoding = TextEncoding::kCp866;
  // kUntranslated: one finding for the topic in its group of translations,
  // naming the files of the site (their indices, in the group's order) that
  // lack it; or, when those are more than the files that have it, naming
  // the files that have it (onlyIn) with `others` counting those that lack
  // it. So the text of a topic is never longer than its group's names of
  // the files that have it.
  const Site* site = nullptr;
  std::vector<int> languages;
  bool onlyIn = false;
  long others = 0;
};

// How much a finding of a site matters: a link that reaches no help file
// or no topic of it is an error, a topic a translation lacks a warning.
Severity SeverityOf(const SiteFinding& finding);

// Writes the findings of the help file, in the order of their lines, one
// line each ("Help.hlf:LINE: error: text"), then its summary line; names
// is the encoding of the help file's names. Returns how many of each
// severity there were.
FindingCounts WriteFindings(Console& console, std::string_view helpName,
                            TextEncoding names,
                            std::vector<SiteFinding>& findings);

// Whether a file's findings make a check fail: an error, or with --strict
// a warning too.
inline bool Fails(const FindingCounts& counts, bool strict) {
  return counts.errors > 0 || (strict && counts.warnings > 0);
}

#endif  // VELLOMAR_APP_FINDINGS_REPORT_H_
