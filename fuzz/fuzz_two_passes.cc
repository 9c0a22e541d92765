// A help file that changed between the two passes: the first pass's facts
// of one text, the second pass over another. Whatever the facts say, the
// second pass ends, reads nothing out of bounds and writes a whole page of
// the converter's own markup.
//
// Input: a byte of choices (bit 0: the check's log; bit 1: a page made
// UTF-8; bit 2: each topic has a translation; bit 3: links out of the file
// have an address; bit 4: FAR's main help has a page), two bytes of the
// first text's length (little endian, cut to what there is), the first
// text, the second text. Each text is also scanned for the other.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/markup_check.h"
#include "fuzz/model.h"

namespace {

class AnyFile final : public OtherFiles {
 public:
  bool Address(std::string_view, std::string* address) override {
    *address = "Other.htm#Topic";
    return true;
  }
};

class EveryTopic final : public Translations {
 public:
  void LinksFor(std::string_view, std::vector<LanguageLink>* links) override {
    links->push_back({"English", "Eng.htm", ""});
  }
};

void CheckPage(std::string_view first, std::string_view second,
               const ConvertOptions& options) {
  const HelpFacts facts = ScanHelpText(first);
  bool changed = false;
  const std::string page =
      WritePageText(second, facts, "Fuzz.hlf", options, &changed);
  const std::string said = "facts of " + Printable(first, 200) +
                           "\n  page of " + Printable(second, 200) + "\n  ";
  // Other bytes than the facts were learnt from are always told, and the
  // same bytes never.
  FUZZ_CHECK(changed == (first != second), said + "changed or not");
  // The run ends there: what the page holds by then is no page to check.
  if (changed) return;

  const std::string_view kStart = "<HTML>\r\n";
  FUZZ_CHECK(page.compare(0, kStart.size(), kStart) == 0, said + page);
  const std::string_view foot = model::kPageFoot;
  FUZZ_CHECK(
      page.size() >= foot.size() &&
          page.compare(page.size() - foot.size(), foot.size(), foot) == 0,
      said + page.substr(page.size() < 200 ? 0 : page.size() - 200));
  const size_t pre = page.find("<PRE>\r\n");
  FUZZ_CHECK(pre != std::string::npos, said + page.substr(0, 2000));
  const std::string_view body = std::string_view(page).substr(
      pre + 7, page.size() - foot.size() - pre - 7);
  const std::string foreign = ForeignMarkup(body, TopicTags::kAllowed);
  FUZZ_CHECK(foreign.empty(), said + foreign);
  const std::string unclosed = UnclosedAtLineEnd(body);
  FUZZ_CHECK(unclosed.empty(), said + unclosed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned choices = data[0];
  size_t length = data[1] | static_cast<size_t>(data[2]) << 8;
  const std::string_view texts = input.substr(3);
  if (length > texts.size()) length = texts.size();
  const std::string_view first = texts.substr(0, length);
  const std::string_view second = texts.substr(length);

  CheckLog log;
  AnyFile otherFiles;
  EveryTopic translations;
  ConvertOptions options;
  if (choices & 1) options.check = &log;
  options.utf8Page = (choices & 2) != 0;
  if (choices & 4) options.translations = &translations;
  if (choices & 8) options.otherFiles = &otherFiles;
  if (choices & 16) options.mainHelp = "Far.htm";
  CheckPage(first, second, options);
  log.findings.clear();
  CheckPage(second, first, options);
  return 0;
}
