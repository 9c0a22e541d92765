// A site's folders as their normal paths: the folder of a help file and the
// folder a "<path\>Topic" link names from it.
//
// Input: a base, a relative path and a third path, separated by NUL bytes
// (missing ones are empty).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/site_model.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/model.h"

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

bool HasRoot(std::string_view path) {
  const bool letter = !path.empty() && ((path[0] >= 'A' && path[0] <= 'Z') ||
                                        (path[0] >= 'a' && path[0] <= 'z'));
  return (!path.empty() && IsSeparator(path[0])) ||
         (letter && path.size() >= 2 && path[1] == ':');
}

// Empty when the path is normal: its root ("/" or "X:/") then parts joined
// by single "/", none empty or ".", ".." only at the start of a path
// without a root; otherwise what is wrong.
std::string NotNormal(std::string_view path) {
  size_t at = 0;
  bool rooted = false;
  if (path.size() >= 3 && path[1] == ':' && path[2] == '/') {
    at = 3;
    rooted = true;
  } else if (!path.empty() && path[0] == '/') {
    at = 1;
    rooted = true;
  } else if (path.size() >= 4 && path.substr(0, 2) == "./" && path[3] == ':') {
    at = 2;  // "./" before a folder whose name looks like a drive
  }
  if (at == path.size()) return "";
  bool leading = !rooted;
  for (;;) {
    const size_t end = path.find('/', at);
    const std::string_view part = path.substr(at, end - at);
    if (part.empty()) return "an empty part";
    if (part == ".") return "a \".\" part";
    if (part.find('\\') != std::string_view::npos) return "a \"\\\" kept";
    if (part == "..") {
      if (!leading) return "a \"..\" after a part or at a root";
    } else {
      leading = false;
    }
    if (end == std::string_view::npos) return "";
    at = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> fields = SplitAtNul(input);
  fields.resize(3);
  const std::string_view base = fields[0];
  const std::string_view relative = fields[1];
  const std::string_view further = fields[2];

  const std::string path = NormalPath(base, relative);
  FUZZ_EXPECT_EQUAL(model::NormalPath(base, relative), path, input);
  const std::string wrong = NotNormal(path);
  FUZZ_CHECK(wrong.empty(), wrong + ": " + path);
  // A normal path stays as it is, from no base and as a base (a folder
  // whose name looks like a drive, "./c:", keeps its "./").
  FUZZ_EXPECT_EQUAL(path, NormalPath("", path), input);
  FUZZ_EXPECT_EQUAL(path, NormalPath(path, ""), input);
  FUZZ_EXPECT_EQUAL(path, NormalPath(path, "."), input);
  // The base counts by its normal path only.
  FUZZ_EXPECT_EQUAL(path, NormalPath(NormalPath("", base), relative), input);
  // Going on from a normal path is going on from what it was made of.
  if (!HasRoot(further)) {
    FUZZ_EXPECT_EQUAL(NormalPath(base, JoinPath(relative, further)),
                      NormalPath(path, further), input);
  }
  // A path with a root stands alone.
  if (HasRoot(relative)) {
    FUZZ_EXPECT_EQUAL(NormalPath("", relative), path, input);
  }
  // The folder of a file in a normal folder is that folder.
  if (!further.empty() && further.find('/') == std::string_view::npos &&
      further.find('\\') == std::string_view::npos && further != "." &&
      further != "..") {
    const std::string file = JoinPath(path, further);
    FUZZ_EXPECT_EQUAL(std::string(further), std::string(NameOfPath(file)),
                      input);
    if (!path.empty() && path.back() != '/') {
      FUZZ_EXPECT_EQUAL(path, std::string(FolderOfPath(file)), input);
    }
  }
  return 0;
}
