#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

const std::filesystem::path& ScratchFolder() {
  // Never destroyed: the exit handler below still needs it after the
  // static destructors have run.
  static const std::filesystem::path* folder = [] {
    auto* path = new std::filesystem::path(
        std::filesystem::temp_directory_path() /
        ("vellomar-fuzz-" + std::to_string(getpid())));
    std::filesystem::create_directories(*path);
    // libFuzzer ends a normal run with exit(), so this runs then; after a
    // crash the folder stays for a look at the last files.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return path;
  }();
  return *folder;
}

}  // namespace

std::string ScratchPath(std::string_view name) {
  return (ScratchFolder() / std::string(name)).string();
}

TextLine ScratchName(std::string_view name) {
  std::string path = ScratchPath(name);
  if (path.size() > static_cast<size_t>(kTextLineCapacity)) {
    FuzzFailure(__FILE__, __LINE__, "scratch path fits a TextLine", path);
  }
  return TextLine(path);
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) FuzzFailure(__FILE__, __LINE__, "scratch file written", path);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) FuzzFailure(__FILE__, __LINE__, "scratch file read", path);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

std::string Printable(std::string_view bytes, size_t limit) {
  std::string text;
  size_t shown = bytes.size() < limit ? bytes.size() : limit;
  for (size_t i = 0; i < shown; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  if (shown < bytes.size()) {
    text += "... (" + std::to_string(bytes.size()) + " bytes)";
  }
  return text;
}

void FuzzFailure(const char* file, int line, const char* what,
                 std::string_view detail) {
  std::fprintf(stderr, "\n%s:%d: property broken: %s\n  %s\n", file, line, what,
               Printable(detail).c_str());
  std::fflush(stderr);
  std::abort();
}

void FuzzMismatch(const char* file, int line, const char* what,
                  std::string_view input, std::string_view expected,
                  std::string_view actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() &&
         expected[at] == actual[at]) {
    ++at;
  }
  size_t from = at < 80 ? 0 : at - 80;
  std::fprintf(stderr,
               "\n%s:%d: %s differs from the model at byte %zu\n"
               "  input:    %s\n"
               "  expected: ...%s\n"
               "  actual:   ...%s\n"
               "  (expected %zu bytes, got %zu)\n",
               file, line, what, at, Printable(input).c_str(),
               Printable(expected.substr(from), 240).c_str(),
               Printable(actual.substr(from), 240).c_str(), expected.size(),
               actual.size());
  std::fflush(stderr);
  std::abort();
}

// The failure rule ends the process with _exit, which libFuzzer never sees:
// the input would be lost. No input may end a run that way, so make it a
// crash. Every target links with --wrap=_exit; libFuzzer itself leaves by
// exit and _Exit.
extern "C" [[noreturn]] void __wrap__exit(int code) {
  std::fprintf(stderr,
               "\nproperty broken: the run ended by the failure rule, "
               "exit status %d (its line is just above)\n",
               code);
  std::fflush(stderr);
  std::abort();
}
