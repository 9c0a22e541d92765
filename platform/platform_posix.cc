// The platform layer on Linux and other POSIX systems.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/platform.h"
#include "platform/unfinished_files.h"
#include "text/console_text.h"
#include "text/cp866.h"
#include "text/failure.h"

namespace {

// A name of 255 code page 866 bytes takes at most 765 bytes in UTF-8.
constexpr int kNativeNameCapacity = 3 * kTextLineCapacity + 1;

// The unfinished files, each by its folder's descriptor and its name there:
// as many pages as a site writes at once, and a few more, are remembered.
UnfinishedFiles<char, 128, kNativeNameCapacity> unfinished;

// Only unlinkat and nanosleep, which allocate nothing and are
// async-signal-safe.
void RemoveUnfinished() {
  unfinished.RemoveAll(
      [](std::intptr_t folder, std::intptr_t, const char* name) {
        unlinkat(static_cast<int>(folder), name, 0);
      },
      [] {
        const struct timespec millisecond = {0, 1000000};
        nanosleep(&millisecond, nullptr);
      });
}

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

// A terminal, /dev/null or a socket has no identity: writing to it never
// changes what is read from it.
FileIdentity IdentityOf(const struct stat& status) {
  FileIdentity identity;
  if (S_ISCHR(status.st_mode) || S_ISSOCK(status.st_mode)) return identity;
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
  int Rewind(PlatformHandle handle) override;
  int OpenTemporary(OpenedFile* file) override;
  int Lock(PlatformHandle handle) override;
  int LockFolder(PlatformHandle folder, PlatformHandle* lock) override;
  int WriteWide(PlatformHandle handle, const char16_t* units,
                int count) override;
  int ReadWide(PlatformHandle handle, char16_t* units, int capacity,
               int* count) override;
  int Allocate(int size, char** memory) override;
  void Release(char* memory) override;
  int Inspect(const TextLine& name, PathInfo* info) override;
  int ProbePage(const TextLine& name, bool* replaces) override;
  int Rename(PlatformHandle folder, const TextLine& from,
             const TextLine& to) override;
  int Remove(PlatformHandle folder, const TextLine& name) override;
  int ListFolder(const TextLine& name,
                 std::vector<FolderEntry>* entries) override;
  int MakeFolder(const TextLine& name) override;
  int InspectName(const TextLine& name, PathInfo* info) override;
  int OpenFolder(PlatformHandle parent, const TextLine& name, bool make,
                 PlatformHandle* folder) override;
  int CreateIn(PlatformHandle folder, const TextLine& name,
               OpenedFile* file) override;
  int CreateUnfinishedIn(PlatformHandle folder, const TextLine& name,
                         OpenedFile* file) override;
  int CountProcessors(int* count) override;
};

PathKind KindOf(const struct stat& status) {
  if (S_ISREG(status.st_mode)) return PathKind::kFile;
  if (S_ISDIR(status.st_mode)) return PathKind::kFolder;
  return PathKind::kOther;
}

// A name of the file system, UTF-8 as Open makes them, in code page 866.
void NameFromNative(const char* native, FolderEntry* entry) {
  const std::string_view text(native);
  bool ascii = true;
  for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii || ConvertsExactlyToCp866(text, &entry->name)) {
    if (ascii) entry->name.assign(text);
    return;
  }
  entry->nameError = EILSEQ;
  entry->name.resize(text.size() + 1);
  Utf8Decoder decoder;
  int length = Utf8ToCp866(decoder, text.data(), static_cast<int>(text.size()),
                           entry->name.data());
  length += FinishUtf8ToCp866(decoder, entry->name.data() + length);
  entry->name.resize(static_cast<size_t>(length));
}

}  // namespace

int PosixPlatform::Inspect(const TextLine& name, PathInfo* info) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  struct stat status;
  if (stat(native, &status) != 0) return errno;
  info->kind = KindOf(status);
  info->identity = IdentityOf(status);
  info->size = static_cast<std::int64_t>(status.st_size);
  return 0;
}

int PosixPlatform::ProbePage(const TextLine& name, bool* replaces) {
  *replaces = false;
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  struct stat status;
  if (stat(native, &status) != 0) return errno;
  if (S_ISDIR(status.st_mode)) return 0;
  // What open would allow for writing, for the effective user; a file
  // that cannot be written is no page to replace, and its open fails.
  if (faccessat(AT_FDCWD, native, W_OK, AT_EACCESS) != 0) {
    return errno == EACCES || errno == EROFS || errno == ETXTBSY ? 0 : errno;
  }
  *replaces = true;
  return 0;
}

int PosixPlatform::Rename(PlatformHandle folder, const TextLine& from,
                          const TextLine& to) {
  char nativeFrom[kNativeNameCapacity];
  char nativeTo[kNativeNameCapacity];
  if (int error = NativeName(from, nativeFrom)) return error;
  if (int error = NativeName(to, nativeTo)) return error;
  const int at = folder == kNoFolder ? AT_FDCWD : static_cast<int>(folder);
  if (renameat(at, nativeFrom, at, nativeTo) != 0) return errno;
  unfinished.Forget(folder, nativeFrom);
  return 0;
}

int PosixPlatform::Remove(PlatformHandle folder, const TextLine& name) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  const int at = folder == kNoFolder ? AT_FDCWD : static_cast<int>(folder);
  const int error = unlinkat(at, native, 0) != 0 ? errno : 0;
  // Gone or not, it is no longer this run's to remove: the folder may be
  // closed next.
  unfinished.Forget(folder, native);
  return error;
}

int PosixPlatform::ListFolder(const TextLine& name,
                              std::vector<FolderEntry>* entries) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  DIR* folder = opendir(native);
  if (folder == nullptr) return errno;
  int error = 0;
  for (;;) {
    errno = 0;
    const struct dirent* found = readdir(folder);
    if (found == nullptr) {
      error = errno;
      break;
    }
    if (std::strcmp(found->d_name, ".") == 0 ||
        std::strcmp(found->d_name, "..") == 0) {
      continue;
    }
    FolderEntry entry;
    NameFromNative(found->d_name, &entry);
    // The link itself first: one to a folder is not followed; one to a
    // file is that file. A name that vanished meanwhile is skipped.
    struct stat status;
    if (fstatat(dirfd(folder), found->d_name, &status, AT_SYMLINK_NOFOLLOW) !=
        0) {
      continue;
    }
    if (S_ISLNK(status.st_mode)) {
      if (fstatat(dirfd(folder), found->d_name, &status, 0) != 0 ||
          S_ISDIR(status.st_mode)) {
        entry.kind = PathKind::kOther;
        entries->push_back(std::move(entry));
        continue;
      }
    }
    entry.kind = KindOf(status);
    entries->push_back(std::move(entry));
  }
  closedir(folder);
  return error;
}

int PosixPlatform::MakeFolder(const TextLine& name) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  if (mkdir(native, 0777) == 0) return 0;
  const int error = errno;
  struct stat status;
  if (error == EEXIST && stat(native, &status) == 0 &&
      S_ISDIR(status.st_mode)) {
    return 0;
  }
  return error;
}

int PosixPlatform::InspectName(const TextLine& name, PathInfo* info) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  struct stat status;
  if (lstat(native, &status) != 0) return errno;
  info->link = S_ISLNK(status.st_mode);
  info->kind = KindOf(status);
  info->identity = IdentityOf(status);
  info->size = static_cast<std::int64_t>(status.st_size);
  return 0;
}

namespace {

// ELOOP when the name in the folder is a symbolic link, else the error as
// it came: openat with O_NOFOLLOW | O_DIRECTORY says ENOTDIR for a link.
int LinkOr(int folder, const char* native, int error) {
  struct stat status;
  if (fstatat(folder, native, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(status.st_mode)) {
    return ELOOP;
  }
  return error;
}

// What an open file is, for the one who opened it; the file is closed
// again when it cannot be told, or is a folder (Linux opens a directory for
// reading without complaint; reading it would fail later, so it fails here
// like any other open).
int Opened(int fd, OpenedFile* file) {
  struct stat status;
  if (fstat(fd, &status) != 0) {
    int error = errno;
    close(fd);
    return error;
  }
  if (S_ISDIR(status.st_mode)) {
    close(fd);
    return EISDIR;
  }
  file->handle = fd;
  file->identity = IdentityOf(status);
  file->passesOn = PassesOn(status);
  file->rewinds = S_ISREG(status.st_mode) || S_ISBLK(status.st_mode);
  file->device =
      S_ISBLK(status.st_mode) || (S_ISCHR(status.st_mode) && isatty(fd) != 1);
  return 0;
}

}  // namespace

int PosixPlatform::OpenFolder(PlatformHandle parent, const TextLine& name,
                              bool make, PlatformHandle* folder) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  const bool inFolder = parent != kNoFolder;
  const int at = inFolder ? static_cast<int>(parent) : AT_FDCWD;
  int madeError = 0;
  if (make && mkdirat(at, native, 0777) != 0) madeError = errno;
  if (madeError != 0 && madeError != EEXIST) return madeError;
  int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  if (inFolder) flags |= O_NOFOLLOW;
  int fd;
  do {
    fd = openat(at, native, flags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    const int error = errno;
    // A file or a link where the folder was to be made: mkdir's own answer.
    if (madeError != 0 && error == ENOTDIR) return madeError;
    return inFolder && error == ENOTDIR ? LinkOr(at, native, error) : error;
  }
  *folder = fd;
  return 0;
}

int PosixPlatform::CreateIn(PlatformHandle folder, const TextLine& name,
                            OpenedFile* file) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  int fd;
  do {
    fd = openat(static_cast<int>(folder), native,
                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  return Opened(fd, file);
}

int PosixPlatform::CreateUnfinishedIn(PlatformHandle folder,
                                      const TextLine& name, OpenedFile* file) {
  // Memory ran out in another thread: the process is ending, and a file
  // made now would be left behind.
  if (!unfinished.StartMaking()) {
    for (;;) pause();
  }
  const int error = CreateIn(folder, name, file);
  char native[kNativeNameCapacity];
  if (error == 0 && NativeName(name, native) == 0) {
    unfinished.Remember(folder, file->handle, native);
  }
  unfinished.DoneMaking();
  return error;
}

bool PlatformReservesDeviceNames() {
  return false;
}

int PosixPlatform::CountProcessors(int* count) {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return errno;
  *count = CPU_COUNT(&set);
#else
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  if (online < 0) return errno;
  *count = static_cast<int>(online);
#endif
  if (*count < 1) *count = 1;
  return 0;
}

int PlatformNameTooLongCode() {
  return ENAMETOOLONG;
}

int PosixPlatform::Open(const TextLine& name, OpenMode mode, OpenedFile* file) {
  char native[kNativeNameCapacity];
  if (int error = NativeName(name, native)) return error;
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::kRead: flags |= O_RDONLY; break;
    case OpenMode::kWrite: flags |= O_WRONLY | O_CREAT; break;
  }
  int fd;
  do {
    fd = open(native, flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  return Opened(fd, file);
}

int PosixPlatform::Read(PlatformHandle handle, char* buffer, int size,
                        int* count) {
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
    ssize_t put =
        write(fd, buffer + written, static_cast<size_t>(size - written));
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

int PosixPlatform::Rewind(PlatformHandle handle) {
  if (lseek(static_cast<int>(handle), 0, SEEK_SET) < 0) return errno;
  return 0;
}

int PosixPlatform::OpenTemporary(OpenedFile* file) {
  // tmpfile makes the file and removes its name at once; the descriptor
  // outlives the stream, which is then let go.
  FILE* stream = tmpfile();
  if (stream == nullptr) {
    // Its stream's memory could not be had.
    if (errno == ENOMEM) return kErrorNoMemory;
    return errno != 0 ? errno : EIO;
  }
  int fd = fcntl(fileno(stream), F_DUPFD_CLOEXEC, 3);
  int error = fd < 0 ? errno : 0;
  fclose(stream);
  if (fd < 0) return error;
  file->handle = fd;
  file->identity = FileIdentity();
  file->passesOn = false;
  file->rewinds = true;
  return 0;
}

int PosixPlatform::Lock(PlatformHandle handle) {
  int fd = static_cast<int>(handle);
  struct stat status;
  if (fstat(fd, &status) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return 0;
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return 0;
  // A file system that keeps no locks cannot have another writer's either.
  if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS ||
      errno == EINVAL) {
    return 0;
  }
  return errno;
}

int PosixPlatform::LockFolder(PlatformHandle folder, PlatformHandle* lock) {
  // A duplicate shares the folder's lock, and holds it after the folder's
  // own descriptor is closed.
  const int fd = fcntl(static_cast<int>(folder), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return errno;
  int result;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  const int error = result == 0 ? 0 : errno;
  // A file system that keeps no locks cannot have another run's either
  // (NFS refuses an exclusive lock on a descriptor opened for reading).
  if (error == 0 || error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS ||
      error == EINVAL || error == EBADF) {
    *lock = fd;
    return 0;
  }
  close(fd);
  return error;
}

int PlatformLockHeldCode() {
  return EWOULDBLOCK;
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

// Read from the environment, never set as the C library's LC_MESSAGES:
// the system's own messages (strerror) stay English.
Language PlatformMessageLanguage() {
  return LanguageOfEnvironment(getenv("LANGUAGE"), getenv("LC_ALL"),
                               getenv("LC_MESSAGES"), getenv("LANG"));
}

bool PlatformLanguageFollowsCodePage() {
  return false;
}

bool PlatformIsTerminal(StandardStream stream) {
  return isatty(DescriptorOf(stream)) == 1;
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

void PosixPlatform::Release(char* memory) {
  free(memory);
}

namespace {

// The failure lines of memory that cannot be had; written directly, since
// nothing more can be counted on then.
constexpr char kNoFreeMemory[] =
    "Runtime error 203 at taking memory: out of memory\n";
constexpr char kNoStack[] =
    "Runtime error 203 at growing the stack: out of memory\n";

void OnNoFreeMemory() {
  RemoveUnfinished();
  PlatformWriteError(kNoFreeMemory, sizeof kNoFreeMemory - 1);
  PlatformExit(kErrorNoMemory);
}

// The stack grows down from near stackTop by at most stackReach bytes. A
// fault at an unmapped address in that reach is the stack that could not
// grow (an address-space limit, ulimit -v); any other fault goes on to the
// handler there was before, or ends the process as faults do.
std::uintptr_t stackTop = 0;
std::uintptr_t stackReach = 0;
struct sigaction earlierFaultAction;
// The handler's own stack: the one that could not grow cannot run it.
alignas(16) char faultStack[64 * 1024];

void OnFault(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (info->si_code == SEGV_MAPERR && at < stackTop &&
      stackTop - at <= stackReach) {
    // Only async-signal-safe calls here.
    RemoveUnfinished();
    ssize_t ignored = write(2, kNoStack, sizeof kNoStack - 1);
    (void)ignored;
    _exit(kErrorNoMemory);
  }
  sigaction(signal, &earlierFaultAction, nullptr);
  (void)context;  // returning repeats the fault under the earlier handler
}

void CatchStackThatCannotGrow() {
  char here = 0;
  stackTop = reinterpret_cast<std::uintptr_t>(&here);
  struct rlimit limit;
  stackReach = 8u << 20;  // the usual limit, where none is set
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < stackReach) {
    stackReach = static_cast<std::uintptr_t>(limit.rlim_cur);
  }
  stack_t alternate = {};
  alternate.ss_sp = faultStack;
  alternate.ss_size = sizeof faultStack;
  if (sigaltstack(&alternate, nullptr) != 0) return;
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &earlierFaultAction);
}

// A closed descriptor 0, 1 or 2 would be the number of the next file
// opened, and the dialogue would read its answers from the help file, or
// the warnings land in the page.
void ReserveStandardDescriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
}

}  // namespace

// POSIX streams never translate bytes. A closed pipe and a file size limit
// are to fail the write that meets them instead of ending the process by a
// signal: a file size limit is an error the failure rule reports, and a
// closed pipe ends the run quietly where a console meets it, once a page
// written in place is whole.
void PlatformPrepareConsole() {
  ReserveStandardDescriptors();
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  std::set_new_handler(OnNoFreeMemory);
  CatchStackThatCannotGrow();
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
    if (put < 0 && errno == EPIPE) PlatformExit(kExitClosedPipe);
    if (put <= 0) return;
    text += put;
    size -= static_cast<int>(put);
  }
}

std::string_view PlatformMessageLineEnd() {
  return "\n";
}

bool PlatformIsClosedPipe(int code) {
  return code == EPIPE;
}

bool PlatformIsMissingFile(int code) {
  return code == ENOENT;
}

bool PlatformNamesNothing(int code) {
  return code == ENOENT || code == ENOTDIR;
}

int PlatformErrorText(int code, char* text, int size) {
  if (size <= 0) return 0;
  const char* message = strerror(code);
  int length = static_cast<int>(std::strlen(message));
  if (length > size - 1) length = size - 1;
  std::memcpy(text, message, static_cast<size_t>(length));
  text[length] = '\0';
  return length;
}

void PlatformExit(int code) {
  _exit(code);
}

PlatformCommandLine PlatformGetCommandLine(int argc, char** argv) {
  PlatformCommandLine commandLine;
  for (int i = 1; i < argc; ++i) commandLine.arguments.emplace_back(argv[i]);
  return commandLine;
}
