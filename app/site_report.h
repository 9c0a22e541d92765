// What a site's run reports after its passes: each help file's failure and
// warnings, the summary, and for a check the findings of every file with
// those of the site.
#ifndef VELLOMAR_APP_SITE_REPORT_H_
#define VELLOMAR_APP_SITE_REPORT_H_

#include <string>
#include <unordered_set>
#include <vector>

#include "app/console.h"
#include "app/findings_report.h"
#include "app/site_model.h"
#include "app/site_passes.h"

// Each help file's failure, by its name, in their order; returns the code
// of the first.
int ReportFailures(Console& console, const Site& site,
                   const std::vector<FileResult>& results);
// The warnings of each help file, each line after the file's name.
void ReportWarnings(Console& console, const Site& site,
                    const std::vector<FileResult>& results);
// The summary line: files, pages, links, those without an address, and the
// index, unless indexPath is "" (an index that could not be written).
void WriteSummary(Console& console, const Site& site,
                  const std::vector<FileResult>& results,
                  const std::string& indexPath);
// For a check: the findings of the help file's topics that translations of
// it lack. Each topic is told once in its group of translations (names
// compared as HasTopicNamed compares them), by the first file of the group
// that has it and whose findings are written (written[i], by the files'
// indices), at the topic's line.
void AddUntranslatedFindings(const Site& site, size_t index,
                             const std::vector<bool>& written,
                             std::vector<SiteFinding>* findings);
// For a check: each help file's failure or its findings, in their order.
// Returns the code of the first failure; *found tells whether a file has
// an error (strict: or a warning).
int ReportFindings(Console& console, const Site& site,
                   const std::vector<FileResult>& results,
                   const std::vector<std::unordered_set<std::string>>& reached,
                   bool strict, bool* found);

#endif  // VELLOMAR_APP_SITE_REPORT_H_
