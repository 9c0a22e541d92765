/*
 * Runs the converter's two passes over text in memory, cuts inputs and pages into the pieces that
 * checks compare, and ends the process when a property breaks. A scan or page write binds a reader
 * to a MemorySource and runs under WithoutFailure, so a RunFailure that is not expected goes to
 * FuzzRunFailure and on to FuzzFailure, which aborts. Bytes reach the report through Printable.
 * The functions share no state between calls.
 */
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "convert/first_pass.h"
#include "html/html_page.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/text_writer.h"

// Binary mode keeps CR LF pairs as they are in the file. A file that can't be opened aborts the
// run, so a caller never takes a missing file for an empty one.
std::string ReadSourceFile(const std::string& path) {
  const std::string full = std::string(VELLOMAR_SOURCE_DIR) + "/" + path;
  std::ifstream in(full, std::ios::binary);
  if (!in) FuzzFailure(__FILE__, __LINE__, "source file read", full);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

// The fields are views into bytes, which must outlive them. N NUL bytes give N + 1 fields, empty
// ones included: "a", NUL, NUL, "b" gives "a", "" and "b", and empty input gives one empty field.
std::vector<std::string_view> SplitAtNul(std::string_view bytes) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  for (;;) {
    const size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) break;
    fields.push_back(bytes.substr(at, end - at));
    at = end + 1;
  }
  fields.push_back(bytes.substr(at));
  return fields;
}

std::set<std::string> AttributeValues(std::string_view html,
                                      std::string_view attribute) {
  // Read tag by tag, each attribute by its name: a value may hold another
  // attribute's name ("#% href=", a topic's name), and text holds no raw
  // "<" or '"'. A script's or a style sheet's text is no tag.
  std::set<std::string> values;
  const size_t size = html.size();
  for (size_t at = html.find('<'); at != std::string_view::npos;
       at = html.find('<', at)) {
    ++at;
    for (std::string_view raw : {"script", "style", "SCRIPT", "STYLE"}) {
      if (html.compare(at, raw.size(), raw) != 0) continue;
      const size_t close = html.find("</" + std::string(raw), at);
      // Landing on the name in the end tag lets the loop below read it like any other tag name;
      // with no end tag the scan stops at the end of html.
      at = close == std::string_view::npos ? size : close + 2;
      break;
    }
    while (at < size && html[at] != '>') {
      if (html[at] == ' ') {
        ++at;
        continue;
      }
      const size_t name = at;
      while (at < size && html[at] != '=' && html[at] != ' ' &&
             html[at] != '>') {
        ++at;
      }
      if (at + 1 >= size || html[at] != '=' || html[at + 1] != '"') {
        // A name without a quoted value (a tag's own name, "=" alone).
        if (at < size && html[at] == '=') ++at;
        continue;
      }
      const size_t from = at + 2;
      const size_t end = html.find('"', from);
      // A value with no closing quote is still recorded, running to the end of html because substr
      // cuts the oversized count; the scan then ends.
      if (html.substr(name, at - name) == attribute) {
        values.insert(std::string(html.substr(from, end - from)));
      }
      if (end == std::string_view::npos) return values;
      at = end + 1;
    }
  }
  return values;
}

HelpFacts ScanHelpText(std::string_view help) {
  // The reader holds its buffer inline: on the heap it keeps the stack
  // small.
  auto reader = std::make_unique<LineReader>();
  MemorySource source(help);
  BindReading(*reader, source, TextLine("help"));
  HelpFacts facts;
  WithoutFailure([&] { facts = ScanHelp(*reader); });
  Close(*reader);
  return facts;
}

std::string WritePageText(std::string_view help, const HelpFacts& facts,
                          std::string_view title, const ConvertOptions& options,
                          bool* changed) {
  struct Files {
    LineReader help;
    TextWriter page;
  };
  // On the heap for the same reason as the reader in ScanHelpText. The buffer and the sinks are
  // locals that live until both Close calls are done.
  auto files = std::make_unique<Files>();
  std::vector<char> buffer(kOutputBufferSize);
  std::string page;
  std::string warnings;
  MemorySource source(help);
  StringSink pageSink(&page);
  StringSink warningSink(&warnings);
  BindReading(files->help, source, TextLine("help"));
  BindWriting(files->page, pageSink, TextLine("page"));
  SetBuffer(files->page, buffer.data(), kOutputBufferSize);
  if (changed != nullptr) *changed = false;
  // Two layers sort the failures: the inner catch takes only kErrorChanged, and only when the
  // caller passed changed; anything else is thrown on to WithoutFailure, which aborts.
  WithoutFailure([&] {
    try {
      WritePage(files->help, files->page, TextLine(title), facts, &warningSink,
                options);
    } catch (const RunFailure& failure) {
      // Bytes other than the facts' are told once the page is whole.
      if (changed == nullptr || failure.code != kErrorChanged) throw;
      *changed = true;
    }
  });
  Close(files->help);
  Close(files->page);
  return page;
}

void FuzzRunFailure(const RunFailure& failure) {
  char line[kFailureLineCapacity];
  int n = FormatFailureLine(failure, "", "\n", line);
  FuzzFailure(__FILE__, __LINE__, "no run ends by the failure rule",
              std::string_view(line, static_cast<size_t>(n)));
}

// The limit counts input bytes, not characters written. A backslash is escaped too, as \x5C, so an
// escape in the result can't be confused with the same characters in the input. With a limit of
// 400, 500 bytes give the first 400 and then "... (500 bytes)".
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
  // abort need not flush open streams, so the message is pushed out first.
  std::fflush(stderr);
  std::abort();
}

void FuzzMismatch(const char* file, int line, const char* what,
                  std::string_view input, std::string_view expected,
                  std::string_view actual) {
  // If one text is a prefix of the other, at stops at the shorter one's length.
  size_t at = 0;
  while (at < expected.size() && at < actual.size() &&
         expected[at] == actual[at]) {
    ++at;
  }
  // Up to 80 bytes of common text lead the excerpt: a difference at byte 100 shows both texts from
  // byte 20. from is never above at, so it lies within both texts and substr can't throw.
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
