#include "convert/link_markup.h"

#include <cstring>

namespace {

constexpr int kLinkPrefixLength = 5;

bool InsideRun(const MarkedLine& s, int q, char closing) {
  return q > 0 && q < s.n && s.cells[q - 1] == closing && s.cells[q] == closing;
}

// From q on, the position of the closing character: one not followed by
// another of its kind, doubled specials passing in pairs. -1 when the line
// ends first.
int FindClosing(const MarkedLine& s, int q, ClosingSearch& search) {
  const char closing = search.closing;
  const int start = q;
  const bool startsInside = InsideRun(s, q, closing);
  for (;;) {
    if (q >= search.failsFrom && !InsideRun(s, q, closing)) return -1;
    q = NextSpecial(s, q);
    if (q >= s.n) break;
    char c = s.cells[q];
    char next = s.At(q + 1);
    if (c == closing && next != closing) return q;
    q += c == next ? 2 : 1;  // c is special: equal means doubled
  }
  if (!startsInside && start < search.failsFrom) search.failsFrom = start;
  return -1;
}

// The characters from `from` up to `to`, each doubled special once. No pair
// straddles `to`: it was found by FindClosing's own steps.
void AddCollapsed(LineParse& parse, const MarkedLine& s, int from, int to) {
  int run = from;
  for (int q = s.NextMark(from); q < to; q = s.NextMark(q)) {
    const char c = s.cells[q];
    if (IsEscapedOnThePage(c)) {
      AddPlain(parse, s.Piece(run, q));
      const int end = EndOfEscapedStretch(s, q, to);
      AddRun(parse, RunKind::kEscaped, s.Piece(q, end));
      run = q = end;
    } else if (IsSpecial(c) && c == s.At(q + 1)) {
      AddPlain(parse, s.Piece(run, q + 1));
      q += 2;
      run = q;
    } else {
      ++q;
    }
  }
  AddPlain(parse, s.Piece(run, to));
}

// Whether the link target, as the escaped line holds it (the remainder of a
// reference, then the characters from `from` to `to` with doubled specials
// once and escaped), begins with an outside-address prefix. A target shorter
// than a prefix never equals it.
bool IsOutsideAddress(std::string_view remainder, const MarkedLine& s, int from,
                      int to, bool asWritten) {
  // Every prefix begins with one of five letters; most targets, topic
  // names, begin with none of them, and so are decided at once. A first
  // character that a reference or a doubled special stands in for is none
  // of them either.
  const char first = !remainder.empty() ? remainder[0]
                     : from < to        ? s.cells[from]
                                        : '\0';
  if (first != 'f' && first != 'h' && first != 'm' && first != 'n' &&
      first != 't') {
    return false;
  }
  char start[kLinkPrefixLength];
  int k = 0;
  auto take = [&](std::string_view bytes) {
    for (char b : bytes) {
      if (k < kLinkPrefixLength) start[k++] = b;
    }
  };
  take(remainder);
  for (int q = from; q < to && k < kLinkPrefixLength;) {
    char c = s.cells[q];
    q += IsDoubledSpecial(c, s.At(q + 1)) ? 2 : 1;
    std::string_view reference =
        asWritten ? std::string_view() : ReferenceOf(c);
    take(reference.empty() ? std::string_view(&c, 1) : reference);
  }
  if (k < kLinkPrefixLength) return false;
  const std::string_view prefix(start, kLinkPrefixLength);
  for (std::string_view outside : kExternalLinkPrefixes) {
    if (prefix == outside) return true;
  }
  return false;
}

// The link's target as the help file writes it: the remainder of a
// reference (see ParseHyperlink), then the characters from `from` to `to`,
// each doubled special once.
std::string_view CollectTarget(LineParse& parse, std::string_view remainder,
                               const MarkedLine& s, int from, int to) {
  std::string& target = NewText(parse);
  // The room a target can need at most: the storage is reused, so this
  // costs an allocation only for the longest target so far.
  target.resize(remainder.size() + static_cast<size_t>(to - from));
  char* out = target.data();
  remainder.copy(out, remainder.size());
  out += remainder.size();
  for (int q = from; q < to;) {
    const char c = s.cells[q];
    *out++ = c;
    q += IsDoubledSpecial(c, s.At(q + 1)) ? 2 : 1;
  }
  target.resize(static_cast<size_t>(out - target.data()));
  return target;
}

Run& AddLinkStart(LineParse& parse, LinkKind kind, std::string_view text) {
  Run& run = parse.runs.emplace_back();
  run.kind = RunKind::kLinkStart;
  run.link = kind;
  run.text = text;
  return run;
}

// A target inside the help file, or out of it into FAR's main help (":")
// or another help file ("<"), resolved as FAR resolves it: the link's
// start.
void AddResolvedTarget(const LineRules& rules, LineParse& parse,
                       std::string_view target) {
  if (!target.empty() && (target[0] == ':' || target[0] == '<')) {
    const bool mainHelp = target[0] == ':';
    const std::string_view shown = mainHelp ? target.substr(1) : target;
    if (rules.otherFiles != nullptr) {
      std::string& address = NewText(parse);
      if (rules.otherFiles->Address(target, &address)) {
        AddLinkStart(parse, LinkKind::kAddress, address);
        return;
      }
    }
    AddFinding(
        rules, parse,
        mainHelp ? FindingKind::kMainHelpLink : FindingKind::kOtherFileLink,
        shown);
    AddLinkStart(
        parse,
        mainHelp && rules.mainHelp ? LinkKind::kMainHelp : LinkKind::kTitled,
        shown);
    return;
  }
  const TopicNames& names = *rules.names;
  const ResolvedLink link =
      ResolveLink(names, target, rules.currentTopic, &NewText(parse));
  if (link.topic < 0) {
    AddLinkStart(parse, LinkKind::kTopic, target);
    return;
  }
  const std::string_view topic = names.topics[static_cast<size_t>(link.topic)];
  Run& run = AddLinkStart(parse, LinkKind::kTopic, topic);
  run.topic = link.topic;
  run.toAnchor = link.toAnchor;
  run.anchor = link.anchor;
  if (link.match == LinkMatch::kMissing) {
    AddFinding(rules, parse, FindingKind::kMissingTarget, target, topic);
  } else if (rules.check) {
    if (link.match == LinkMatch::kCaseOnly) {
      AddFinding(rules, parse, FindingKind::kCaseOnlyTarget, target, topic);
    }
    parse.reached.push_back(link.topic);
  }
}

}  // namespace

void AddFinding(const LineRules& rules, LineParse& parse, FindingKind kind,
                std::string_view first, std::string_view second) {
  if (!rules.check) return;
  Finding& finding = parse.findings.emplace_back();
  finding.kind = kind;
  finding.first = first;
  finding.second = second;
}

int ParseHyperlink(const LineRules& rules, LineParse& parse,
                   const MarkedLine& s, int p, LinkSearches& searches) {
  int tilde = FindClosing(s, p + 1, searches.tilde);
  if (tilde < 0) return -1;
  // The character after the closing tilde, normally "@", is passed over
  // unlooked. Where it is a "<", ">" or double quote, the escaped line has
  // its reference there, and only the reference's "&" is passed over: the
  // rest of it begins the target.
  std::string_view remainder;
  if (tilde + 1 < s.n && !rules.asWritten) {
    remainder = ReferenceOf(s.cells[tilde + 1]);
    if (!remainder.empty()) remainder.remove_prefix(1);
  }
  int at = tilde + 2 <= s.n ? FindClosing(s, tilde + 2, searches.at) : -1;
  if (at < 0) return -1;
  const bool outside =
      IsOutsideAddress(remainder, s, tilde + 2, at, rules.asWritten);
  if (outside || rules.names == nullptr) {
    AddLinkStart(parse, outside ? LinkKind::kOutside : LinkKind::kAsWritten,
                 {});
    AddPlain(parse, remainder);
    AddCollapsed(parse, s, tilde + 2, at);
  } else {
    AddResolvedTarget(rules, parse,
                      CollectTarget(parse, remainder, s, tilde + 2, at));
  }
  AddMark(parse, RunKind::kLinkText);
  AddCollapsed(parse, s, p + 1, tilde);
  AddMark(parse, RunKind::kLinkEnd);
  return at + 1;
}
