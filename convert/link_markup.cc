#include "convert/link_markup.h"

#include <cstring>

#include "html/html_writer.h"

namespace {

constexpr int kLinkPrefixLength = 5;

bool InsideRun(const ScanLine& s, int q, char closing) {
  return q > 0 && q < s.n && s.cells[q - 1] == closing && s.cells[q] == closing;
}

// From q on, the position of the closing character: one not followed by
// another of its kind, doubled specials passing in pairs. -1 when the line
// ends first.
int FindClosing(const ScanLine& s, int q, ClosingSearch& search) {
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

// The characters from `from` up to `to`, each doubled special once,
// escaped. No pair straddles `to`: it was found by FindClosing's own steps.
void WriteCollapsed(TextWriter& page, const ScanLine& s, int from, int to) {
  int run = from;
  for (int q = s.NextMark(from); q < to; q = s.NextMark(q)) {
    const char c = s.cells[q];
    if (NeedsEscaping(c)) {
      WritePlain(page, s, s.Piece(run, q));
      const int end = EndOfEscapedStretch(s, q, to);
      WriteEscapedDensely(page, s.Piece(q, end));
      run = q = end;
    } else if (IsSpecial(c) && c == s.At(q + 1)) {
      WritePlain(page, s, s.Piece(run, q + 1));
      q += 2;
      run = q;
    } else {
      ++q;
    }
  }
  WritePlain(page, s, s.Piece(run, to));
}

// Whether the link target, as the escaped line holds it (the remainder of a
// reference, then the characters from `from` to `to` with doubled specials
// once and escaped), begins with an outside-address prefix. A target shorter
// than a prefix never equals it.
bool IsOutsideAddress(std::string_view remainder, const ScanLine& s, int from,
                      int to) {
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
    std::string_view reference = CharacterReference(c);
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
// reference (see WriteHyperlink), then the characters from `from` to `to`,
// each doubled special once.
void CollectTarget(std::string_view remainder, const ScanLine& s, int from,
                   int to, std::string* target) {
  // The room a target can need at most: the storage is reused, so this
  // costs an allocation only for the longest target so far.
  target->resize(remainder.size() + static_cast<size_t>(to - from));
  char* out = target->data();
  remainder.copy(out, remainder.size());
  out += remainder.size();
  for (int q = from; q < to;) {
    const char c = s.cells[q];
    *out++ = c;
    q += IsDoubledSpecial(c, s.At(q + 1)) ? 2 : 1;
  }
  target->resize(static_cast<size_t>(out - target->data()));
}

// A target inside the help file, or out of it into FAR's main help (":")
// or another help file ("<"): its address, resolved as FAR resolves it, up
// to the link's text.
void WriteResolvedTarget(TextWriter& page, LinkContext& links) {
  const std::string& target = links.target;
  if (!target.empty() && (target[0] == ':' || target[0] == '<')) {
    const bool mainHelp = target[0] == ':';
    const std::string_view shown = mainHelp ? std::string_view(target).substr(1)
                                            : std::string_view(target);
    std::string& address = links.small;
    if (links.otherFiles != nullptr &&
        links.otherFiles->Address(target, &address)) {
      Write(page, "<a class=\"link1\" href=\"");
      WriteUtf8Address(page, address, links.viaCp866);
      return;
    }
    AddFinding(
        links,
        mainHelp ? FindingKind::kMainHelpLink : FindingKind::kOtherFileLink,
        shown);
    if (mainHelp && !links.mainHelp.empty()) {
      Write(page, "<a class=\"link1\" href=\"");
      Write(page, links.mainHelp);
      Write(page, '#');
    } else {
      // No address to go to: an anchor without one, shown as text.
      Write(page, "<a class=\"link1\" title=\"");
    }
    WriteEscaped(page, shown);
    return;
  }
  const TopicNames& names = *links.names;
  const ResolvedLink link =
      ResolveLink(names, target, links.currentTopic, &links.small);
  WriteLinkStart(page, false);
  if (link.topic < 0) {
    WriteEscaped(page, target);
    return;
  }
  const std::string_view topic = names.topics[static_cast<size_t>(link.topic)];
  WriteEscaped(page, topic);
  if (link.toAnchor) {
    Write(page, "??");
    WriteEscaped(page, link.anchor);
  }
  if (link.match == LinkMatch::kMissing) {
    AddFinding(links, FindingKind::kMissingTarget, target, topic);
  } else if (links.check != nullptr) {
    if (link.match == LinkMatch::kCaseOnly) {
      AddFinding(links, FindingKind::kCaseOnlyTarget, target, topic);
    }
    links.reached[static_cast<size_t>(link.topic)] = true;
  }
}

}  // namespace

void AddFinding(LinkContext& links, FindingKind kind, std::string_view first,
                std::string_view second) {
  if (links.check == nullptr) return;
  Finding finding;
  finding.line = links.line;
  finding.kind = kind;
  finding.first = first;
  finding.second = second;
  links.check->findings.push_back(std::move(finding));
}

// The hyperlink whose "~" stands at p. Returns the position after it, or -1
// when the link is incomplete and nothing has been written.
int WriteHyperlink(TextWriter& page, const ScanLine& s, int p,
                   LinkSearches& searches, LinkContext& links) {
  int tilde = FindClosing(s, p + 1, searches.tilde);
  if (tilde < 0) return -1;
  // The character after the closing tilde, normally "@", is passed over
  // unlooked. Where it is a "<", ">" or double quote, the escaped line has
  // its reference there, and only the reference's "&" is passed over: the
  // rest of it begins the target.
  std::string_view remainder;
  if (tilde + 1 < s.n) {
    remainder = CharacterReference(s.cells[tilde + 1]);
    if (!remainder.empty()) remainder.remove_prefix(1);
  }
  int at = tilde + 2 <= s.n ? FindClosing(s, tilde + 2, searches.at) : -1;
  if (at < 0) return -1;
  const bool outside = IsOutsideAddress(remainder, s, tilde + 2, at);
  if (outside || links.names == nullptr) {
    WriteLinkStart(page, outside);
    Write(page, remainder);
    WriteCollapsed(page, s, tilde + 2, at);
  } else {
    CollectTarget(remainder, s, tilde + 2, at, &links.target);
    WriteResolvedTarget(page, links);
  }
  WriteLinkText(page);
  WriteCollapsed(page, s, p + 1, tilde);
  WriteLinkEnd(page);
  return at + 1;
}
