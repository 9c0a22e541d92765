#include "convert/topics.h"

#include <algorithm>
#include <cstring>

#include "convert/color_codes.h"
#include "convert/topic_check.h"
#include "text/byte_scan.h"
#include "text/letter_case.h"
#include "text/utf8.h"

namespace {

// "─", the rule's character when the line names none.
constexpr std::string_view kRuleCp866 = "\xC4";
constexpr std::string_view kRuleUtf8 = "\xE2\x94\x80";

// Each TAB as the spaces up to the next tab stop, columns counted on the
// line as it stands (markup counts); a UTF-8 character is one column. The
// line is cut at kHelpLineCapacity.
std::string_view ExpandTabs(const TopicConverter& topics, std::string_view line,
                            char* out) {
  const int step = topics.tabSize > 1 ? topics.tabSize : 1;
  int length = 0;
  long column = 0;
  for (char c : line) {
    if (c == '\t') {
      long spaces = step - column % step;
      column += spaces;
      while (spaces-- > 0 && length < kHelpLineCapacity) out[length++] = ' ';
      continue;
    }
    if (length == kHelpLineCapacity) break;
    out[length++] = c;
    if (!topics.utf8 || (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return std::string_view(out, static_cast<size_t>(length));
}

// A title or body line as FAR lays it out before its markup is read: tabs
// expanded, then the block-alignment marker's first occurrence removed.
// Tells whether the line may hold a control byte, for the markup.
struct PreparedLine {
  std::string_view text;
  bool controls;
  int markerAt = -1;  // where the marker stood, -1 for none
};
PreparedLine PrepareLine(TopicConverter& topics, const HelpLine& help) {
  std::string_view line = help.text;
  // One search tells most lines apart: no control byte, so no TAB either.
  const int size = static_cast<int>(line.size());
  const bool controls =
      FindControlByte(line.data(), size, topics.rules.scanWidth) < size;
  if (controls && std::memchr(line.data(), '\t', line.size()) != nullptr) {
    line = ExpandTabs(topics, line, topics.prepared);
  }
  const std::string_view marker = topics.startPosition;
  if (marker.empty()) return {line, controls};
  const size_t at = line.find(marker);
  if (at == std::string_view::npos) return {line, controls};
  // The line may stand in the prepared storage already: the moves go from
  // the back, and what is moved lies behind what it overwrites.
  char* out = topics.prepared;
  const size_t rest = line.size() - at - marker.size();
  std::memmove(out + at, line.data() + at + marker.size(), rest);
  if (line.data() != out) std::memmove(out, line.data(), at);
  return {std::string_view(out, at + rest), controls, static_cast<int>(at)};
}

// The line parsed; its findings, at the line's number, and the topics its
// links reach go to the check. A body line's go through the check of links
// over a line end.
ParsedLine Parse(TopicConverter& topics, std::string_view text, bool controls,
                 bool body = false) {
  const ParsedLine parsed =
      ParseLine(topics.rules, topics.lineState, text, controls, topics.parse);
  if (topics.check != nullptr && body) {
    CheckBodyLine(topics.split, *topics.check, topics.reached, topics.rules,
                  text, topics.line, topics.parse);
  } else if (topics.check != nullptr) {
    for (Finding& finding : topics.parse.findings) {
      finding.line = topics.line;
      topics.check->findings.push_back(std::move(finding));
    }
    for (int topic : topics.parse.reached) {
      topics.reached[static_cast<size_t>(topic)] = true;
    }
  }
  return parsed;
}
ParsedLine Parse(TopicConverter& topics, std::string_view text) {
  const int size = static_cast<int>(text.size());
  return Parse(
      topics, text,
      FindControlByte(text.data(), size, topics.rules.scanWidth) < size);
}

// The title ends, and the empty line after it takes the links to the same
// topic in the other languages, where there are any.
// A later topic of the same name gets none: the links stand once per topic.
void EndTitle(TopicConverter& topics, bool last) {
  topics.languageLinks.clear();
  if (topics.translations != nullptr && !last && topics.firstOfName) {
    topics.translations->LinksFor(topics.topic, &topics.languageLinks);
  }
  topics.renderer.TitleEnd(topics.topic, topics.languageLinks, last);
}

// The bytes of the character at the text's start: in a UTF-8 file a whole
// well-formed sequence, else one byte.
size_t CharacterLength(const TopicConverter& topics, std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t size = lead >= 0xF0   ? 4
                      : lead >= 0xE0 ? 3
                      : lead >= 0xC0 ? 2
                                     : 1;
  if (!topics.utf8 || size == 1 || size > text.size()) return 1;
  Utf8Check check;
  FeedUtf8(check, text.data(), static_cast<int>(size));
  return IsWellFormed(check) ? size : 1;
}

// 78 times the character after "=", or "─" when there is none.
void WriteRule(TopicConverter& topics, std::string_view line) {
  std::string_view rest = TrimBlanks(line.substr(2));
  std::string_view c = topics.utf8 ? kRuleUtf8 : kRuleCp866;
  if (!rest.empty()) c = rest.substr(0, CharacterLength(topics, rest));
  topics.renderer.Rule(c);
}

void WriteTitleLine(TopicConverter& topics, const HelpLine& line) {
  const PreparedLine prepared = PrepareLine(topics, line);
  if (topics.farLayout) {
    // A header row of FAR's: the line after its "$", markup and all. The
    // check reads it as the layout of lines does.
    if (topics.check != nullptr) {
      Parse(topics, CleanTitleLine(prepared.text, topics.title),
            prepared.controls);
    }
    topics.renderer.TitleLine(
        topics.rows.ParseRow(TrimBlanks(prepared.text.substr(1)), true),
        topics.firstTitle);
    topics.firstTitle = false;
    return;
  }
  topics.renderer.TitleLine(
      Parse(topics, CleanTitleLine(prepared.text, topics.title),
            prepared.controls),
      topics.firstTitle);
  topics.firstTitle = false;
}

// A topic begins: the first of its name gets the anchors of its aliases
// before its own, so a link from outside arrives by either name; a later
// one of the same name is, to a link, the first one.
void StartTopic(TopicConverter& topics, long line) {
  const TopicNames& names = topics.facts.topics;
  const int index = TopicNamed(names, topics.topic);
  topics.rules.currentTopic = index;
  topics.farRules.currentTopic = index;
  const bool first = index >= 0 && index == topics.nextTopic;
  topics.firstOfName = first;
  CheckLog* check = topics.check;
  if (!first) {
    if (check != nullptr && index >= 0) {
      Finding finding;
      finding.line = line;
      finding.kind = FindingKind::kCaseTwins;
      finding.first = topics.topic;
      finding.second = names.topics[static_cast<size_t>(index)];
      // The first pass's tables are looked up with their bounds checked:
      // a file changed between the passes may bring a topic of a known
      // name before the one this pass expects.
      const size_t at = static_cast<size_t>(index);
      finding.number =
          at < topics.topicLines.size() ? topics.topicLines[at] : 0;
      check->findings.push_back(finding);
    }
    return;
  }
  ++topics.nextTopic;
  if (check != nullptr) topics.topicLines.push_back(line);
  const std::vector<int>& aliases = names.anchoredAliases;
  while (topics.nextAlias < aliases.size()) {
    const TopicNames::Alias& alias =
        names.aliases[static_cast<size_t>(aliases[topics.nextAlias])];
    if (alias.topic > index) break;
    if (alias.topic == index) {
      topics.renderer.AliasAnchor(alias.name, aliases[topics.nextAlias]);
    }
    ++topics.nextAlias;
  }
}

void Close(TopicConverter& topics) {
  EndParagraph(topics.paragraphs);
  topics.renderer.Foot();
  topics.state = TopicState::kClosed;
}

}  // namespace

ParsedLine FarRows::ParseRow(std::string_view text, bool centring) {
  topics_.farRules.centring = centring;
  return ParseLine(topics_.farRules, topics_.farState, text, *topics_.rowParse);
}

std::string_view CleanTitleLine(std::string_view line, char* storage) {
  size_t kept = 0;
  bool leading = true;
  for (size_t i = 1; i < line.size(); ++i) {
    char c = line[i];
    if (c == '#' || (leading && c == ' ')) continue;
    leading = false;
    storage[kept++] = c;
  }
  return std::string_view(storage, kept);
}

TopicConverter::TopicConverter(PageRenderer& pageRenderer,
                               const HelpFacts& helpFacts,
                               const ConvertOptions& options)
    : renderer(pageRenderer),
      paragraphs{pageRenderer, nullptr},
      facts(helpFacts),
      translations(options.translations),
      // The header's option lines name the marker of the text after it,
      // the last one winning over the first pass's marker.
      rules(RulesWithMarker(helpFacts.header.markerSet
                                ? helpFacts.header.marker
                                : helpFacts.colorMarker)),
      farLayout(options.layout == PageLayout::kFar),
      utf8(helpFacts.encoding == TextEncoding::kUtf8),
      tabSize(helpFacts.header.tabSize),
      startPosition(helpFacts.header.startPosition),
      check(options.check) {
  rules.names = &facts.topics;
  rules.mainHelp = !options.mainHelp.empty();
  rules.otherFiles = options.otherFiles;
  rules.check = check != nullptr;
  if (farLayout) {
    farRules = rules;
    farRules.check = false;
    farRules.asWritten = true;
    // A row is at most a line and the rest of the paragraph before it,
    // narrower than the canvas.
    farRules.capacity = 3 * kHelpLineCapacity;
    rowParse = std::make_unique<LineParse>();
    const bool fixedRows = options.width > 0;
    StartFarLayout(paragraphs, rows, farRules, utf8,
                   fixedRows ? options.width : kFarCanvasWidth, fixedRows);
  }
  if (check != nullptr) {
    check->encoding = facts.encoding;
    reached.assign(facts.topics.topics.size(), false);
    // An alias reaches its topic as a link does.
    for (const TopicNames::Alias& alias : facts.topics.aliases) {
      if (alias.topic >= 0) reached[static_cast<size_t>(alias.topic)] = true;
    }
  }
}

void TakeLine(TopicConverter& topics, const HelpLine& help, bool last) {
  PageRenderer& renderer = topics.renderer;
  const std::string_view line = help.text;
  const LineKind kind = KindOfLine(line);
  topics.line = help.number;
  if (topics.check != nullptr) {
    CheckLine(*topics.check, help, topics.utf8);
    // Only a body line of text may go on with a link of the line before.
    if (topics.state != TopicState::kBody || kind != LineKind::kText) {
      ReleaseHeldLine(topics.split, *topics.check, topics.reached);
    }
    if (kind == LineKind::kAlias) {
      CheckAlias(*topics.check, topics.facts.topics, line, help.number);
    }
  }
  for (;;) {
    switch (topics.state) {
      case TopicState::kHeader:
        // A line shorter than two characters never ends the header.
        if (kind == LineKind::kTopic && EndsHeader(line)) {
          topics.state = TopicState::kTopic;
          continue;
        }
        // A last line still in the header ends the page's last text line,
        // which the foot's "</PRE>" then shares.
        if (last) {
          renderer.BodyLine(Parse(topics, line));
          Close(topics);
        }
        return;
      case TopicState::kTopic:
        EndParagraph(topics.paragraphs);
        // The colour in force ends with its topic.
        topics.lineState.colorInForce = false;
        topics.farState.colorInForce = false;
        if (topics.farLayout) StartFarTopic(topics.paragraphs);
        topics.split.formatting = true;
        topics.topic = TrimBlanks(line.substr(1));
        StartTopic(topics, help.number);
        renderer.TopicStart(topics.topic, topics.rules.currentTopic);
        topics.firstTitle = true;
        topics.state = TopicState::kTitle;
        if (last) {
          EndTitle(topics, true);
          Close(topics);
        }
        return;
      case TopicState::kTitle:
        if (kind == LineKind::kAlias && !last) return;
        if (kind == LineKind::kText && IsTitleLine(line)) {
          WriteTitleLine(topics, help);
          if (last) {
            EndTitle(topics, true);
            Close(topics);
          }
          return;
        }
        EndTitle(topics, false);
        // FAR's layout shows the empty lines after the header as rows.
        topics.state =
            topics.farLayout ? TopicState::kBody : TopicState::kBlankSkip;
        continue;
      case TopicState::kBlankSkip:
        if (line.empty() || (kind == LineKind::kAlias && !last)) {
          if (last) Close(topics);
          return;
        }
        topics.state = TopicState::kBody;
        continue;
      case TopicState::kBody:
        switch (kind) {
          case LineKind::kTopic: topics.state = TopicState::kTopic; continue;
          case LineKind::kText: {
            const PreparedLine prepared = PrepareLine(topics, help);
            if (topics.farLayout) {
              if (topics.check != nullptr) {
                Parse(topics, prepared.text, prepared.controls, true);
              }
              TakeFarLine(topics.paragraphs, prepared.text, prepared.markerAt);
              break;
            }
            TakeBodyLine(topics.paragraphs,
                         Parse(topics, prepared.text, prepared.controls, true),
                         !last);
            break;
          }
          case LineKind::kRule:
            EndParagraph(topics.paragraphs);
            WriteRule(topics, line);
            if (!last && !topics.farLayout) renderer.LineEnd();
            break;
          case LineKind::kAnchor:
            EndParagraph(topics.paragraphs);
            renderer.InnerAnchor(topics.topic, topics.rules.currentTopic,
                                 TrimBlanks(line.substr(3)));
            break;
          case LineKind::kDropped:
            // "@-" and "@+" turn FAR's formatting off and on.
            topics.split.formatting = line[1] == '+';
            if (topics.farLayout)
              SetFormatting(topics.paragraphs, line[1] == '+');
            break;
          case LineKind::kAlias:
          case LineKind::kMacro: break;
        }
        if (last) Close(topics);
        return;
      case TopicState::kClosed: return;
    }
  }
}

void FinishTopics(TopicConverter& topics) {
  if (topics.state != TopicState::kClosed) TakeLine(topics, HelpLine(), true);
  if (topics.check != nullptr) {
    ReleaseHeldLine(topics.split, *topics.check, topics.reached);
    CheckTopics(*topics.check, topics.facts.topics, topics.reached,
                topics.topicLines);
  }
}
