// The platform layer on Linux and other POSIX systems.
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/platform.h"
#include "text/cp866.h"
#include "text/failure.h"

namespace {

// A name of 255 code page 866 bytes takes at most 765 bytes in UTF-8.
constexpr int kNativeNameCapacity = 3 * kTextLineCapacity + 1;

// Converts a name for the file system. A NUL byte cannot be handed over: it
// would silently cut the name, so such a name is malformed.
int NativeName(const TextLine& name, char* native) {
  if (std::memchr(name.cells, '\0', Length(name)) != nullptr) return EINVAL;
  Cp866ToUtf8(name.cells, Length(name), native);
  return 0;
}

bool PassesOn(const struct stat& status) {
  return S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) ||
         S_ISSOCK(status.st_mode);
}

FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.known = true;
  identity.device = static_cast<std::uint64_t>(status.st_dev);
  identity.file = static_cast<std::uint64_t>(status.st_ino);
  return identity;
}

class PosixPlatform final : public Platform {
 public:
  int Open(const TextLine& name, OpenMode mode, OpenedFile* file) override;
  int Read(PlatformHandle handle, char* buffer, int size, int* count) override;
  int Write(PlatformHandle handle, const char* buffer, int size) override;
  int Close(PlatformHandle handle) override;
  int Truncate(PlatformHandle handle) override;
  int WriteWide(PlatformHandle handle, const char16_t* units,
                int count) override;
  int ReadWide(PlatformHandle handle, char16_t* units, int capacity,
               int* count) override;
  int Allocate(int size, char** memory) override;
  void Release(char* memory) override;
};

}  // namespace

int PosixPlatform::Open(const TextLine& name, OpenMode mode, OpenedFile* file) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kRead: flags |= O_RDONLY; break;
    case OpenMode::kReadWrite: flags |= O_RDWR; break;
    case OpenMode::kWrite: flags |= O_RDWR | O_CREAT; break;
  }
  int fd;
  do {
    fd = open(native, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    int error = errno;
    close(fd);
    return error;
  }
  // Linux opens a directory for reading without complaint; reading it
  // would fail later, so it fails here like any other open.
  if (S_ISDIR(status.st_mode)) {
    close(fd);
    return EISDIR;
  }
  file->handle = fd;
  file->identity = IdentityOf(status);
  file->passesOn = PassesOn(status);
  return 0;
}

int PosixPlatform::Read(PlatformHandle handle, char* buffer, int size, int* count) {
  ssize_t got;
  do {
    got = read(static_cast<int>(handle), buffer, static_cast<size_t>(size));
  } while (got < 0 && errno == EINTR);
  if (got < 0) return errno;
  *count = static_cast<int>(got);
  return 0;
}

int PosixPlatform::Write(PlatformHandle handle, const char* buffer, int size) {
  int fd = static_cast<int>(handle);
  int written = 0;
  while (written < size) {
    ssize_t put = write(fd, buffer + written,
                        static_cast<size_t>(size - written));
    if (put > 0) {
      written += static_cast<int>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    int error = put < 0 ? errno : EIO;
    // A full disk or a size limit can take part of a buffer before it
    // refuses the rest; a file keeps whole buffers only, so the part goes.
    if (written > 0) {
      off_t end = lseek(fd, 0, SEEK_CUR);
      if (end >= written) ftruncate(fd, end - written);
    }
    return error;
  }
  return 0;
}

int PosixPlatform::Close(PlatformHandle handle) {
  // After a failed close the descriptor is released anyway; retrying on
  // EINTR could close a descriptor opened meanwhile.
  if (close(static_cast<int>(handle)) != 0 && errno != EINTR) return errno;
  return 0;
}

int PosixPlatform::Truncate(PlatformHandle handle) {
  int fd = static_cast<int>(handle);
  struct stat status;
  if (fstat(fd, &status) != 0) return errno;
  // A terminal, a pipe or a device such as /dev/stdout cannot be emptied;
  // it is simply written to.
  if (!S_ISREG(status.st_mode)) return 0;
  // A new page is empty already. Truncating it anyway would make ext4 treat
  // the page as a file replaced in place and push it to disk at close,
  // which costs more than writing the whole page to the page cache.
  if (status.st_size == 0) return 0;
  int result;
  do {
    result = ftruncate(fd, 0);
  } while (result != 0 && errno == EINTR);
  return result != 0 ? errno : 0;
}

// There is no UTF-16 console here: a terminal takes UTF-8 bytes.
int PosixPlatform::WriteWide(PlatformHandle, const char16_t*, int) {
  return ENOTTY;
}

int PosixPlatform::ReadWide(PlatformHandle, char16_t*, int, int*) {
  return ENOTTY;
}

namespace {

int DescriptorOf(StandardStream stream) {
  return stream == StandardStream::kInput    ? 0
         : stream == StandardStream::kOutput ? 1
                                             : 2;
}

// Only LC_CTYPE is set from the environment, once: LC_MESSAGES stays "C",
// so strerror speaks English whatever the user's language.
bool CharacterSetIsUtf8() {
  static const bool utf8 = [] {
    if (setlocale(LC_CTYPE, "") == nullptr) return false;
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }();
  return utf8;
}

}  // namespace

Platform& SystemPlatform() {
  static PosixPlatform platform;
  return platform;
}

OpenedFile PlatformStandardStream(StandardStream stream) {
  OpenedFile file;
  file.handle = DescriptorOf(stream);
  struct stat status;
  if (fstat(static_cast<int>(file.handle), &status) == 0) {
    file.identity = IdentityOf(status);
    file.passesOn = PassesOn(status);
  }
  return file;
}

// A pipe and a file follow the locale as a terminal does: in a UTF-8 world
// "vellomar h.hlf | cat", a CI log and "2>log" are to read as text, and an
// answer piped in is UTF-8 too. The C and POSIX locales keep the bytes.
ConsoleKind PlatformConsoleKind(StandardStream stream) {
  if (!CharacterSetIsUtf8()) return ConsoleKind::kBytes;
  return isatty(DescriptorOf(stream)) == 1 ? ConsoleKind::kUtf8Terminal
                                           : ConsoleKind::kUtf8Stream;
}

int PosixPlatform::Allocate(int size, char** memory) {
  *memory = static_cast<char*>(malloc(static_cast<size_t>(size)));
  return *memory == nullptr ? kErrorNoMemory : 0;
}

void PosixPlatform::Release(char* memory) { free(memory); }

// POSIX streams never translate bytes. A closed pipe and a file size limit
// are to fail the write that meets them, as errors the failure rule
// reports, instead of ending the process by a signal without a word.
void PlatformPrepareConsole() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void PlatformWriteError(const char* text, int size) {
  // The failure line is ASCII but for a file's name, and short.
  char utf8[3 * kFailureLineCapacity + 1];
  if (size <= kFailureLineCapacity &&
      PlatformConsoleKind(StandardStream::kError) != ConsoleKind::kBytes) {
    size = Cp866ToUtf8(text, size, utf8);
    text = utf8;
  }
  while (size > 0) {
    ssize_t put = write(2, text, static_cast<size_t>(size));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text += put;
    size -= static_cast<int>(put);
  }
}

bool PlatformIsMissingFile(int code) { return code == ENOENT; }

int PlatformErrorText(int code, char* text, int size) {
  if (size <= 0) return 0;
  const char* message = strerror(code);
  int length = static_cast<int>(std::strlen(message));
  if (length > size - 1) length = size - 1;
  std::memcpy(text, message, static_cast<size_t>(length));
  text[length] = '\0';
  return length;
}

void PlatformExit(int code) { _exit(code); }

PlatformCommandLine PlatformGetCommandLine(int argc, char** argv) {
  PlatformCommandLine commandLine;
  for (int i = 1; i < argc; ++i) commandLine.arguments.emplace_back(argv[i]);
  return commandLine;
}
