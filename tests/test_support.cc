/*
 * Gives tests their files on disk, pages and help texts held in memory, and the fixed text around
 * a page's contents. TempPath hands out names in one folder per process, made when first asked
 * for, and ScratchFolder turns such a name into a folder. GoldenHead and GoldenFoot share one
 * GoldenFrame, which is read and cut on first use and kept for the rest of the run.
 */
#include "tests/test_support.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text/failure.h"

namespace {

// Made on first use and removed when the test binary ends normally; a
// death test's child leaves by _exit and so never removes it.
struct Folder {
  Folder()
      : path(std::filesystem::temp_directory_path() /
             ("vellomar-unit-" + std::to_string(getpid()))),
        owner(getpid()) {
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    // A forked child that exits normally runs this destructor too, but its pid differs from owner,
    // so the parent's files stay.
    if (getpid() == owner) std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
  pid_t owner;
};

std::filesystem::path TempFolder() {
  static const Folder folder;
  return folder.path;
}

// The golden page of an empty help file, cut where the title and the colour
// rules go.
struct Frame {
  std::string beforeTitle;
  std::string beforeRules;
  std::string afterRules;
  std::string foot;
};

const Frame& GoldenFrame() {
  static const Frame frame = [] {
    const std::string page =
        ReadBytes(SourceFile("tests/golden/Empty.expected.htm"));
    const std::string title = "<TITLE>Empty.hlf</TITLE>\r\n";
    const std::string rulesEnd = "-->\r\n";
    const std::string pre = "<PRE>\r\n";
    // The cuts below count on all three markers being in the page, in this order.
    size_t t = page.find(title);
    size_t r = page.find(rulesEnd);
    size_t p = page.find(pre) + pre.size();
    Frame f;
    f.beforeTitle = page.substr(0, t) + "<TITLE>";
    f.beforeRules =
        "</TITLE>\r\n" + page.substr(t + title.size(), r - t - title.size());
    f.afterRules = page.substr(r, p - r);
    f.foot = page.substr(p);
    return f;
  }();
  return frame;
}

}  // namespace

std::string TempPath(const std::string& stem) {
  static std::atomic<int> serial{0};
  std::string path =
      (TempFolder() / (stem + "-" + std::to_string(++serial))).string();
  // An earlier process with the same pid may have left a file of this name.
  std::filesystem::remove(path);
  return path;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

ScratchFolder::ScratchFolder() : path(TempPath("folder")) {
  std::filesystem::create_directories(path);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string SourceFile(const std::string& path) {
  return std::string(VELLOMAR_SOURCE_DIR) + "/" + path;
}

// bytes_ is declared before sink_, so the string already exists when its address is taken.
PageCapture::PageCapture() : sink_(&bytes_), buffer_(kOutputBufferSize) {
  BindWriting(file_, sink_, TextLine("page"));
  SetBuffer(file_, buffer_.data(), kOutputBufferSize);
}

std::string PageCapture::Finish() {
  if (file_.open) Close(file_);
  return bytes_;
}

// source_ is built from the member bytes_, since the parameter has been moved from by then.
HelpText::HelpText(std::string bytes)
    : bytes_(std::move(bytes)), source_(bytes_) {
  BindReading(file_, source_, TextLine("help"));
}

// Only a RunFailure is turned into a code; another exception passes through to the test.
int FailureCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunFailure& failure) {
    return failure.code;
  }
  return 0;
}

std::string GoldenHead(const std::string& title, const std::string& rules) {
  const Frame& f = GoldenFrame();
  return f.beforeTitle + title + f.beforeRules + rules + f.afterRules;
}

std::string GoldenFoot() {
  return GoldenFrame().foot;
}

void OpenRead(LineReader& file, FileStream& stream, const TextLine& name) {
  if (int error = TryOpenRead(file, stream, name)) {
    FailRun(error, "OpenRead", name);
  }
}
