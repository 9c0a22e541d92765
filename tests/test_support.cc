#include "tests/test_support.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int kCaptureBufferSize = 65528;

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
    if (getpid() == owner) std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
  pid_t owner;
};

std::filesystem::path TempFolder() {
  static const Folder folder;
  return folder.path;
}

}  // namespace

std::string TempPath(const std::string& stem) {
  static std::atomic<int> serial{0};
  std::string path =
      (TempFolder() / (stem + "-" + std::to_string(++serial))).string();
  std::filesystem::remove(path);
  return path;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

CapturedFile::CapturedFile(TextFile& file)
    : file_(file), path_(TempPath("capture")), buffer_(new char[kCaptureBufferSize]) {
  Create(file_, TextLine(path_));
  SetBuffer(file_, buffer_, kCaptureBufferSize);
}

CapturedFile::~CapturedFile() {
  if (file_.state != FileState::kClosed) Close(file_);
  delete[] buffer_;
  std::filesystem::remove(path_);
}

std::string CapturedFile::Finish() {
  Close(file_);
  return ReadBytes(path_);
}
