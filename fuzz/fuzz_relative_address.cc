// The address of one page of a site from another.
//
// Input: the folder of the page the link stands on and the path of the page
// it leads to, separated by a NUL byte; parts separated by "/" and "\",
// empty ones, "." and ".." dropped, as a site's folders never hold them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/site_model.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/model.h"
#include "fuzz/site_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> fields = SplitAtNul(input);
  fields.resize(2);
  const std::vector<std::string> from = WalkedParts(fields[0]);
  const std::vector<std::string> to = WalkedParts(fields[1]);
  if (to.empty()) return 0;

  const std::string address = RelativeAddress(from, to);
  FUZZ_EXPECT_EQUAL(model::RelativeAddress(from, to), address, input);
  const std::string wrong = AddressMismatch(from, to, address);
  FUZZ_CHECK(wrong.empty(), wrong + ": " + address);
  for (const std::string& part : to) {
    FUZZ_EXPECT_EQUAL(model::EscapePathPart(part), EscapePathPart(part), input);
  }
  // The page in its own folder: its name alone.
  std::vector<std::string> folder = to;
  folder.pop_back();
  FUZZ_EXPECT_EQUAL(EscapePathPart(to.back()), RelativeAddress(folder, to),
                    input);
  return 0;
}
