/*
 * Turns one help file's findings into printed lines and a tally by severity, reusing a single
 * OutputLine that End empties after each write.
 */
#include "app/findings_report.h"

#include <algorithm>

#include "text/console_text.h"
#include "text/text_writer.h"

Severity SeverityOf(const SiteFinding& finding) {
  switch (finding.kind) {
    case SiteFindingKind::kOfFile: return SeverityOf(finding.finding.kind);
    case SiteFindingKind::kNoFile:
    case SiteFindingKind::kNoTopic: return Severity::kError;
    case SiteFindingKind::kUntranslated: return Severity::kWarning;
  }
  // Reached only by a kind outside the enumerators; counting it as an error makes Fails report it
  // even without strict.
  return Severity::kError;
}

FindingCounts WriteFindings(Console& console, std::string_view helpName,
                            TextEncoding names,
                            std::vector<SiteFinding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const SiteFinding& a, const SiteFinding& b) {
                     return a.line < b.line;
                   });
  OutputLine line{console.out, console.output.Kind() != ConsoleKind::kBytes,
                  std::string()};
  FindingCounts counts;
  for (const SiteFinding& finding : findings) {
    const Severity severity = SeverityOf(finding);
    switch (severity) {
      case Severity::kError: ++counts.errors; break;
      case Severity::kWarning: ++counts.warnings; break;
      case Severity::kNote: ++counts.notes; break;
    }
    AddShownText(line, helpName);
    Add(line, ":");
    AddNumber(line, finding.line);
    Add(line, ": ");
    AddSeverity(line, severity);
    AddSiteFindingText(line, finding, names);
    End(line);
  }
  // Written even when there are no findings, with three zero counts.
  WriteSummary(line, helpName, counts);
  return counts;
}
