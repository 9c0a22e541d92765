#include "app/site_report.h"

#include <string_view>

#include "app/findings_report.h"
#include "app/messages.h"
#include "text/failure.h"
#include "text/message_table.h"
#include "text/text_writer.h"

namespace {

void WriteFileFailure(Console& console, std::string_view name,
                      const RunFailure& failure) {
  Write(console.err, Text(Message::kFileFailed, console.language));
  Write(console.err, name);
  WriteLineEnd(console.err);
  WriteFailureLine(failure);
}

// The findings of one help file in a site: its conversion's, with the links
// out of it as the site resolves them and the topics that other files
// reach counted as reached, and its topics that a translation lacks.
std::vector<SiteFinding> FindingsOf(
    const Site& site, size_t index, const FileResult& result,
    const std::unordered_set<std::string>& reached) {
  const SiteFile& file = site.files[index];
  std::vector<SiteFinding> findings;
  std::string target;
  for (const Finding& finding : result.log.findings) {
    SiteFinding line;
    line.line = finding.line;
    if (finding.kind == FindingKind::kUnreachedTopic &&
        reached.count(finding.first) != 0) {
      continue;
    }
    if (finding.kind == FindingKind::kMainHelpLink ||
        finding.kind == FindingKind::kOtherFileLink) {
      target.clear();
      if (finding.kind == FindingKind::kMainHelpLink) target.push_back(':');
      target.append(finding.first);
      const auto found = result.crossLinks.find(target);
      if (found != result.crossLinks.end()) {
        // The names are the table's and the site's, not copies.
        const CrossLink& link = found->second;
        if (link.outcome == CrossOutcome::kResolved) continue;
        if (link.outcome == CrossOutcome::kNoFile) {
          line.kind = SiteFindingKind::kNoFile;
          line.name = found->first;
          line.file = link.folder;
          findings.push_back(std::move(line));
          continue;
        }
        if (link.outcome == CrossOutcome::kNoTopic) {
          const SiteFile& to = site.files[static_cast<size_t>(link.file)];
          line.kind = SiteFindingKind::kNoTopic;
          line.name = found->first;
          line.file = to.name;
          if (link.topic >= 0) {
            line.sentTo =
                to.facts.topics.topics[static_cast<size_t>(link.topic)];
          }
          line.sentToEncoding = to.facts.encoding;
          findings.push_back(std::move(line));
          continue;
        }
      }
    }
    line.finding = finding;
    findings.push_back(std::move(line));
  }
  const TopicNames& names = file.facts.topics;
  // A topic that translations lack: once, naming them all.
  for (size_t k = 0; k < names.topics.size(); ++k) {
    const std::string_view topic = names.topics[k];
    SiteFinding line;
    for (int other : file.translations) {
      const SiteFile& translation = site.files[static_cast<size_t>(other)];
      if (HasTopicNamed(translation, topic, file.facts.encoding)) continue;
      line.lacking.push_back({translation.name, translation.label});
    }
    if (line.lacking.empty()) continue;
    const std::vector<long>& lines = file.facts.topics.topicLines;
    line.line = k < lines.size() ? lines[k] : 0;
    line.kind = SiteFindingKind::kUntranslated;
    line.name = topic;
    findings.push_back(std::move(line));
  }
  return findings;
}

// The failure of one help file, by its name; its code, 0 for none.
int ReportFailure(Console& console, const std::string& name,
                  const FileResult& result) {
  if (result.openError != 0) {
    WriteNotFound(console, TextLine(name), result.openError);
    return result.openError;
  }
  if (result.failure) {
    WriteFileFailure(console, name, *result.failure);
    return result.failure->code;
  }
  return 0;
}

}  // namespace

int ReportFailures(Console& console, const Site& site,
                   const std::vector<FileResult>& results) {
  int status = 0;
  for (size_t i = 0; i < site.files.size(); ++i) {
    const int code = ReportFailure(console, site.files[i].name, results[i]);
    if (status == 0) status = code;
  }
  return status;
}

void ReportWarnings(Console& console, const Site& site,
                    const std::vector<FileResult>& results) {
  for (size_t i = 0; i < site.files.size(); ++i) {
    std::string_view warnings = results[i].warnings;
    while (!warnings.empty()) {
      const size_t end = warnings.find('\n');
      const std::string_view line = warnings.substr(
          0, end == std::string_view::npos ? warnings.size() : end + 1);
      Write(console.err, site.files[i].name);
      Write(console.err, ": ");
      Write(console.err, line);
      warnings.remove_prefix(line.size());
    }
  }
}

void WriteSummary(Console& console, const Site& site,
                  const std::vector<FileResult>& results,
                  const std::string& indexPath) {
  long pages = 0;
  long links = 0;
  long withoutAddress = 0;
  for (const FileResult& result : results) {
    if (result.written) ++pages;
    links += result.links;
    withoutAddress += result.withoutAddress;
  }
  TextWriter& out = console.out;
  const Language language = console.language;
  Write(out, Text(Message::kSummaryFiles, language));
  Write(out, std::to_string(site.files.size()));
  Write(out, Text(Message::kSummaryPages, language));
  Write(out, std::to_string(pages));
  Write(out, Text(Message::kSummaryLinks, language));
  Write(out, std::to_string(links));
  Write(out, Text(Message::kSummaryUnresolved, language));
  Write(out, std::to_string(withoutAddress));
  if (indexPath.empty()) {
    Write(out, '.');
  } else {
    Write(out, Text(Message::kSummaryIndex, language));
    Write(out, indexPath);
  }
  WriteLineEnd(out);
}

int ReportFindings(Console& console, const Site& site,
                   const std::vector<FileResult>& results,
                   const std::vector<std::unordered_set<std::string>>& reached,
                   bool strict, bool* found) {
  int status = 0;
  *found = false;
  for (size_t i = 0; i < site.files.size(); ++i) {
    const FileResult& result = results[i];
    const SiteFile& file = site.files[i];
    if (int code = ReportFailure(console, file.name, result)) {
      if (status == 0) status = code;
      continue;
    }
    std::vector<SiteFinding> findings = FindingsOf(site, i, result, reached[i]);
    if (Fails(WriteFindings(console, file.name, file.facts.encoding, findings),
              strict)) {
      *found = true;
    }
  }
  return status;
}
