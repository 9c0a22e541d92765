// md4c's HTML renderer as a command, for bench/run to time beside cmark and
// lowdown: reads the Markdown file whole (md_html takes its input in one
// piece), renders it as CommonMark and writes the HTML to standard output.
//
//   md4c_html FILE > OUT
//   md4c_html --in-memory FILE [runs, default 3]
//
// The second form renders into memory, runs times, and prints the MiB of
// Markdown per second of the fastest run: md4c's renderer alone, for
// bench/run to set beside the conversion in memory.
// Debian ships md4c only as a library (libmd4c-html0-dev), so this is the
// least a program that uses it does.
#include <md4c-html.h>
#include <md4c.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Output {
  std::FILE* file;
  bool failed = false;
};

void WriteHtml(const MD_CHAR* text, MD_SIZE size, void* data) {
  auto* out = static_cast<Output*>(data);
  if (std::fwrite(text, 1, size, out->file) != size) out->failed = true;
}

void AppendHtml(const MD_CHAR* text, MD_SIZE size, void* data) {
  static_cast<std::string*>(data)->append(text, size);
}

}  // namespace

int main(int argc, char** argv) {
  const bool inMemory = argc >= 3 && std::strcmp(argv[1], "--in-memory") == 0;
  if (argc != 2 && !inMemory) {
    std::fprintf(stderr,
                 "usage: md4c_html FILE > OUT\n"
                 "       md4c_html --in-memory FILE [runs]\n");
    return 2;
  }
  const char* name = inMemory ? argv[2] : argv[1];
  std::FILE* in = std::fopen(name, "rb");
  if (!in) {
    std::fprintf(stderr, "md4c_html: %s: %s\n", name, std::strerror(errno));
    return 1;
  }
  std::vector<char> markdown;
  std::vector<char> chunk(1 << 20);
  size_t got;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), in)) > 0)
    markdown.insert(markdown.end(), chunk.data(), chunk.data() + got);
  const bool readFailed = std::ferror(in);
  std::fclose(in);
  if (readFailed) {
    std::fprintf(stderr, "md4c_html: %s: read failed\n", name);
    return 1;
  }
  if (inMemory) {
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    std::string html;
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
      html.clear();
      auto start = std::chrono::steady_clock::now();
      if (md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()),
                  AppendHtml, &html, MD_DIALECT_COMMONMARK, 0) != 0) {
        std::fprintf(stderr, "md4c_html: %s: md_html failed\n", name);
        return 1;
      }
      const double seconds = std::chrono::duration<double>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
      if (seconds < best) best = seconds;
    }
    std::printf("%.1f\n",
                static_cast<double>(markdown.size()) / (1 << 20) / best);
    return 0;
  }
  // Output in large pieces: the renderer hands over a few bytes at a time.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  Output out{stdout};
  if (md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()), WriteHtml,
              &out, MD_DIALECT_COMMONMARK, 0) != 0) {
    std::fprintf(stderr, "md4c_html: %s: md_html failed\n", name);
    return 1;
  }
  if (std::fflush(stdout) != 0 || out.failed) {
    std::fprintf(stderr, "md4c_html: write failed\n");
    return 1;
  }
  return 0;
}
