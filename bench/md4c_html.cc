// md4c's HTML renderer as a command, for bench/run to time beside cmark and
// lowdown: reads the Markdown file whole (md_html takes its input in one
// piece), renders it as CommonMark and writes the HTML to standard output.
//
//   md4c_html FILE > OUT
//
// Debian ships md4c only as a library (libmd4c-html0-dev), so this is the
// least a program that uses it does.
#include <md4c-html.h>
#include <md4c.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: md4c_html FILE > OUT\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "md4c_html: %s: %s\n", argv[1], std::strerror(errno));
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
    std::fprintf(stderr, "md4c_html: %s: read failed\n", argv[1]);
    return 1;
  }
  // Output in large pieces: the renderer hands over a few bytes at a time.
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  Output out{stdout};
  if (md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()), WriteHtml,
              &out, MD_DIALECT_COMMONMARK, 0) != 0) {
    std::fprintf(stderr, "md4c_html: %s: md_html failed\n", argv[1]);
    return 1;
  }
  if (std::fflush(stdout) != 0 || out.failed) {
    std::fprintf(stderr, "md4c_html: write failed\n");
    return 1;
  }
  return 0;
}
