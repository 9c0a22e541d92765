/*
 * Turns the per-file results of a site's run into what the console says: failures, warnings,
 * findings and a closing summary. An entry of the results belongs to the help file at the same
 * index of the site, so the two must keep one order and length. The findings need the whole site:
 * a link is judged by how the site resolved it, and a topic by which of the file's translations
 * have it. A help file that failed gives its failure in place of findings, and the first failure's
 * code becomes the status. ReportFailures and ReportFindings both tell failures, so calling both
 * for one run tells each twice.
 */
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
// reach counted as reached, and the topics that translations lack which
// it tells.
std::vector<SiteFinding> FindingsOf(
    const Site& site, size_t index, const FileResult& result,
    const std::unordered_set<std::string>& reached,
    const std::vector<bool>& written) {
  std::vector<SiteFinding> findings;
  std::string target;
  for (const Finding& finding : result.log.findings) {
    SiteFinding line;
    line.line = finding.line;
    if (finding.kind == FindingKind::kUnreachedTopic &&
        reached.count(finding.first) != 0) {
      continue;
    }
    // These two kinds are judged anew by the site's outcome: a resolved link is dropped, a missing
    // file or topic gets a finding of the site's own. A target that the table lacks, or any other
    // outcome, falls through and is told as the conversion found it.
    if (finding.kind == FindingKind::kMainHelpLink ||
        finding.kind == FindingKind::kOtherFileLink) {
      target.clear();
      // The table's keys mark a link to the main help with a leading colon: a topic "Keys" there
      // is looked up as ":Keys", while a link to another file is looked up just as the finding has
      // it.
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
          // A negative index means there is no topic to name, so sentTo stays as it was made.
          if (link.topic >= 0) {
            line.sentTo =
                to.facts.topics.topics[static_cast<size_t>(link.topic)];
          }
          // The names from the target file are in that file's encoding, which may differ from that
          // of the file being reported.
          line.sentToEncoding = to.facts.encoding;
          findings.push_back(std::move(line));
          continue;
        }
      }
    }
    line.finding = finding;
    findings.push_back(std::move(line));
  }
  AddUntranslatedFindings(site, index, written, &findings);
  return findings;
}

// Whether the result is a failure, which takes the place of its findings.
bool Failed(const FileResult& result) {
  return result.openError != 0 || result.failure;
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

// Tells the topics that some files of the translation group lack, each topic once for the group.
// With files A, B and C and a topic in A and B, A tells it and B stays silent, as A comes earlier;
// if A failed, B tells it instead.
void AddUntranslatedFindings(const Site& site, size_t index,
                             const std::vector<bool>& written,
                             std::vector<SiteFinding>* findings) {
  const SiteFile& file = site.files[index];
  if (file.translations.empty()) return;
  // The group in its order: the folder's files, as BuildSite found them.
  const std::vector<int>& group = site.byFolder.at(file.folder);
  const int self = static_cast<int>(index);
  const TopicNames& names = file.facts.topics;
  std::vector<int> having;
  std::vector<int> lacking;
  for (size_t k = 0; k < names.topics.size(); ++k) {
    const std::string_view topic = names.topics[k];
    having.clear();
    lacking.clear();
    // The topic goes with the first file that has it and reports; an
    // earlier one that does is the topic's, and this file says nothing.
    bool owner = false;
    bool ownedBefore = false;
    for (int other : group) {
      const bool has =
          other == self || HasTopicNamed(site.files[static_cast<size_t>(other)],
                                         topic, file.facts.encoding);
      if (!has) {
        lacking.push_back(other);
        continue;
      }
      having.push_back(other);
      // A failed file can't own a topic, since its findings are never told, but it still counts
      // among those having or lacking it. Once this file is the owner the walk goes on, to
      // complete both lists.
      if (owner || !written[static_cast<size_t>(other)]) continue;
      if (other != self) {
        ownedBefore = true;
        break;
      }
      owner = true;
    }
    if (ownedBefore || !owner || lacking.empty()) continue;
    SiteFinding line;
    const std::vector<long>& lines = names.topicLines;
    // The list of lines may be shorter than that of topics; 0 stands for a line not known.
    line.line = k < lines.size() ? lines[k] : 0;
    line.kind = SiteFindingKind::kUntranslated;
    line.name = topic;
    line.site = &site;
    // The shorter list is told. Of three files, a topic in one gives that one as the only holder,
    // with others 2; a topic in two gives the one that lacks it. A tie names those lacking it.
    line.onlyIn = lacking.size() > having.size();
    line.languages = line.onlyIn ? having : lacking;
    line.others = line.onlyIn ? static_cast<long>(lacking.size()) : 0;
    findings->push_back(std::move(line));
  }
}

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
      // The line keeps its line end, so "a" and "b" on two lines each get the file's name in front
      // and no line end is added. A last line without one is written as it is.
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
  // This means that a file did not fail, not that its page was written. It is filled for every
  // file before the first finding is told, because a file's untranslated topics depend on files
  // after it too.
  std::vector<bool> written(site.files.size());
  for (size_t i = 0; i < site.files.size(); ++i) {
    written[i] = !Failed(results[i]);
  }
  for (size_t i = 0; i < site.files.size(); ++i) {
    const FileResult& result = results[i];
    const SiteFile& file = site.files[i];
    if (int code = ReportFailure(console, file.name, result)) {
      if (status == 0) status = code;
      continue;
    }
    std::vector<SiteFinding> findings =
        FindingsOf(site, i, result, reached[i], written);
    // Findings never change the returned status, which is for failures alone; they reach the
    // caller through *found.
    if (Fails(WriteFindings(console, file.name, file.facts.encoding, findings),
              strict)) {
      *found = true;
    }
  }
  return status;
}
