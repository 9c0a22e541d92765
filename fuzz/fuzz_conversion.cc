// The whole conversion of an arbitrary help file, both passes, in memory.
//
// Input: the help file. An input whose first byte is 0xFE or 0xFD stands for
// a file with an overlong first line: 65,530 to 65,541 "a" (by the second
// byte), then the rest of the input, which so continues the line across the
// cut; 0xFD puts a byte order mark in front.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/markup_check.h"
#include "fuzz/model.h"
#include "html/html_page.h"
#include "text/text_line.h"

namespace {

constexpr std::string_view kTitle = "Fuzz.hlf";

std::string HelpFile(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size < 2 || (data[0] != 0xFE && data[0] != 0xFD)) return bytes;
  std::string help = data[0] == 0xFD ? "\xEF\xBB\xBF" : "";
  help += std::string(65530 + data[1] % 12, 'a');
  return help + bytes.substr(2);
}

// In a page with a topic every internal link leads to an anchor of the
// page: empty, or the first link that does not.
std::string LinkWithoutAnchor(std::string_view body) {
  if (body.find("<span class=\"top1\">") == std::string_view::npos) return "";
  const std::set<std::string> names = AttributeValues(body, "name");
  for (const std::string& href : AttributeValues(body, "href")) {
    if (!href.empty() && href[0] == '#' && names.count(href.substr(1)) == 0) {
      return "a link to no anchor of the page: " + href;
    }
  }
  return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string helpBytes = HelpFile(data, size);
  std::string_view help = helpBytes;
  std::string page;
  std::string warnings;
  WithoutFailure(
      [&] { page = ConvertHelpText(help, TextLine(kTitle), &warnings); });
  FUZZ_EXPECT_EQUAL(model::Warnings(help), warnings, help);

  const std::string_view kStart = "<HTML>\r\n";
  const std::string_view kEnd = "</HTML>\r\n";
  FUZZ_CHECK(page.compare(0, kStart.size(), kStart) == 0, page);
  FUZZ_CHECK(
      page.size() >= kEnd.size() &&
          page.compare(page.size() - kEnd.size(), kEnd.size(), kEnd) == 0,
      page.substr(page.size() < 200 ? 0 : page.size() - 200));

  // The head ends with the line that opens the preformatted block, and that
  // line stands nowhere else.
  const std::string head = model::PageHead(help, kTitle);
  FUZZ_EXPECT_EQUAL(head, page.substr(0, head.size()), help);
  FUZZ_CHECK(page.find("<PRE>\r\n") == head.size() - 7, page.substr(0, 2000));
  FUZZ_CHECK(page.find("<PRE>", head.size()) == std::string::npos, help);

  const std::string_view foot = model::kPageFoot;
  FUZZ_CHECK(
      page.size() >= head.size() + foot.size() &&
          page.compare(page.size() - foot.size(), foot.size(), foot) == 0,
      page.substr(page.size() < 200 ? 0 : page.size() - 200));
  std::string_view body = std::string_view(page).substr(
      head.size(), page.size() - head.size() - foot.size());
  std::string foreign = ForeignMarkup(body, TopicTags::kAllowed);
  FUZZ_CHECK(foreign.empty(), foreign);
  std::string unclosed = UnclosedAtLineEnd(body);
  FUZZ_CHECK(unclosed.empty(), unclosed);
  // Line ends are CR LF only, and no control byte but TAB reaches the page:
  // the others stand as their glyphs' references, NUL not at all.
  for (size_t i = 0; i < body.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(body[i]);
    FUZZ_CHECK(c == '\t' || c == '\r' || c == '\n' || (c >= 32 && c != 127),
               std::string("a control byte on the page: ") +
                   std::string(body.substr(i < 40 ? 0 : i - 40, 80)));
    FUZZ_CHECK(c != '\r' || (i + 1 < body.size() && body[i + 1] == '\n'),
               body.substr(i < 40 ? 0 : i - 40, 80));
    FUZZ_CHECK(c != '\n' || (i > 0 && body[i - 1] == '\r'),
               body.substr(i < 40 ? 0 : i - 40, 80));
  }

  FUZZ_EXPECT_EQUAL(model::Page(help, kTitle), page, help);
  const std::string dangling = LinkWithoutAnchor(body);
  FUZZ_CHECK(dangling.empty(), dangling);

  // Only the SUB that no text follows ends the help file: one more after
  // it changes nothing.
  if (help.find('\x1A') != std::string_view::npos) {
    const std::string ended = helpBytes + "\x1A\r\n";
    std::string again;
    WithoutFailure([&] { again = ConvertHelpText(ended, TextLine(kTitle)); });
    FUZZ_EXPECT_EQUAL(page, again, ended);
  }
  return 0;
}
