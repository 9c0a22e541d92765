/*
 * Checks a relative address against the page it should reach. AddressMismatch splits it into
 * segments, counts the leading ".." ones, then compares the folders left over plus the remaining
 * segments with the page's parts, matching Decode's bytes against the model's UTF-8. The first
 * failing check supplies the message. WalkedParts stands apart and turns a path into a list of
 * parts.
 */
#include "fuzz/site_check.h"

#include "fuzz/model.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case too: the address writes capitals
}

bool IsUnreserved(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '_' || c == '~';
}

// The bytes of an escaped part, or "?" and what is wrong.
bool Decode(std::string_view part, std::string* bytes, std::string* wrong) {
  bytes->clear();
  for (size_t i = 0; i < part.size(); ++i) {
    if (IsUnreserved(part[i])) {
      *bytes += part[i];
      continue;
    }
    // The bound keeps both digits inside the part: "%4" is refused here, while "%41" passes and
    // fails below, since 41 is the letter A.
    if (part[i] != '%' || i + 2 >= part.size() || HexDigit(part[i + 1]) < 0 ||
        HexDigit(part[i + 2]) < 0) {
      *wrong = "a byte neither kept nor %XX in " + std::string(part);
      return false;
    }
    const int b = HexDigit(part[i + 1]) * 16 + HexDigit(part[i + 2]);
    if (IsUnreserved(static_cast<char>(b))) {
      *wrong = "a byte escaped that needs none in " + std::string(part);
      return false;
    }
    *bytes += static_cast<char>(b);
    i += 2;
  }
  return true;
}

}  // namespace

std::vector<std::string> WalkedParts(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') {
      part += path[i];
      continue;
    }
    if (!part.empty() && part != "." && part != "..") parts.push_back(part);
    part.clear();
  }
  return parts;
}

std::string AddressMismatch(const std::vector<std::string>& fromFolder,
                            const std::vector<std::string>& toPage,
                            std::string_view address) {
  std::vector<std::string_view> segments;
  size_t at = 0;
  for (;;) {
    const size_t end = address.find('/', at);
    segments.push_back(address.substr(at, end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  size_t up = 0;
  while (up < segments.size() && segments[up] == "..") ++up;
  if (up > fromFolder.size()) return "more \"../\" than folders to leave";
  const size_t kept = fromFolder.size() - up;
  // For folder {a, b} and address "../c", up and kept are both 1, so the page must have 1 + 2 - 1
  // = 2 parts. Equality also keeps the toPage indexes below in range.
  if (kept + segments.size() - up != toPage.size()) {
    return "leads to a page at another depth";
  }
  for (size_t i = 0; i < kept; ++i) {
    if (fromFolder[i] != toPage[i]) return "leads into another folder";
  }
  for (size_t i = up; i < segments.size(); ++i) {
    const std::string& part = toPage[kept + i - up];
    std::string bytes;
    std::string wrong;
    if (!Decode(segments[i], &bytes, &wrong)) return wrong;
    if (bytes != model::Utf8Of866(part)) {
      return "the part " + std::string(segments[i]) + " is not " + part;
    }
  }
  // A folder that the two share is never left and entered again.
  if (up > 0 && kept + 1 < toPage.size() && fromFolder[kept] == toPage[kept]) {
    // The last part of toPage is the page, not a folder, so the bound leaves it out: "../a" from
    // folder {a} to page {a} is accepted.
    return "leaves the shared folder " + fromFolder[kept];
  }
  return "";
}
