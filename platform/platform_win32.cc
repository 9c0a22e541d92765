// The platform layer on Windows. Names and the command line are converted
// between code page 866 and UTF-16; all file access is raw bytes through
// Win32 handles, so no runtime translates line ends.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

#include "platform/platform.h"
#include "platform/unfinished_files.h"
#include "text/console_text.h"
#include "text/failure.h"

namespace {

constexpr UINT kCodePage866 = 866;
// A name of 255 code page 866 characters is at most 255 UTF-16 units.
constexpr int kWideNameCapacity = kTextLineCapacity + 1;

// The unfinished files, each by its whole name and its open handle: as
// many pages as a site writes at once, and a few more, are remembered.
UnfinishedFiles<wchar_t, 128, 1024> unfinished;

int NativeName(const TextLine& name, wchar_t* wide) {
  if (std::memchr(name.cells, '\0', Length(name)) != nullptr) {
    return ERROR_INVALID_NAME;
  }
  int count = MultiByteToWideChar(kCodePage866, 0, name.cells, Length(name),
                                  wide, kWideNameCapacity - 1);
  if (count == 0 && Length(name) != 0) return static_cast<int>(GetLastError());
  wide[count] = L'\0';
  return 0;
}

int LastError() {
  return static_cast<int>(GetLastError());
}

HANDLE AsHandle(PlatformHandle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

bool PassesOn(HANDLE handle) {
  DWORD type = GetFileType(handle);
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

// Only a file on disk has one: a console or a device such as NUL has none,
// and neither has a pipe here.
bool IdentityOf(HANDLE handle, FileIdentity* identity) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return false;
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  identity->known = true;
  identity->device = information.dwVolumeSerialNumber;
  identity->file =
      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
      information.nFileIndexLow;
  return true;
}

class WindowsPlatform final : public Platform {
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

// A name the file system gives, UTF-16, in code page 866; a character the
// code page lacks becomes "?" and is told in nameError.
void NameFromNative(const wchar_t* wide, FolderEntry* entry) {
  const int units = static_cast<int>(std::wcslen(wide));
  entry->name.assign(static_cast<size_t>(units) * 2 + 1, '\0');
  BOOL lossy = FALSE;
  int length = WideCharToMultiByte(
      kCodePage866, WC_NO_BEST_FIT_CHARS, wide, units, entry->name.data(),
      static_cast<int>(entry->name.size()), "?", &lossy);
  if (length == 0 && units != 0) {
    entry->nameError = LastError();
    length = 0;
  } else if (lossy) {
    entry->nameError = ERROR_NO_UNICODE_TRANSLATION;
  }
  entry->name.resize(static_cast<size_t>(length));
}

}  // namespace

int WindowsPlatform::Inspect(const TextLine& name, PathInfo* info) {
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  const DWORD attributes = GetFileAttributesW(wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  // Without access rights the handle still tells the identity; backup
  // semantics let it be a folder's.
  HANDLE handle = CreateFileW(
      wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  info->identity = FileIdentity();
  const bool known = IdentityOf(handle, &info->identity);
  const DWORD type = GetFileType(handle);
  LARGE_INTEGER size;
  info->size = type == FILE_TYPE_DISK && GetFileSizeEx(handle, &size)
                   ? static_cast<std::int64_t>(size.QuadPart)
                   : 0;
  CloseHandle(handle);
  if (!known && type == FILE_TYPE_DISK) return LastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    info->kind = PathKind::kFolder;
  } else if (type == FILE_TYPE_DISK) {
    info->kind = PathKind::kFile;
  } else {
    info->kind = PathKind::kOther;
  }
  return 0;
}

int WindowsPlatform::ProbePage(const TextLine& name, bool* replaces) {
  *replaces = false;
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  const DWORD attributes = GetFileAttributesW(wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  // A folder, and a read-only file whose open would fail, are no page to
  // replace.
  *replaces =
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
  return 0;
}

int WindowsPlatform::ListFolder(const TextLine& name,
                                std::vector<FolderEntry>* entries) {
  wchar_t wide[kWideNameCapacity + 2];
  if (int error = NativeName(name, wide)) return error;
  size_t length = std::wcslen(wide);
  if (length > 0 && wide[length - 1] != L'\\' && wide[length - 1] != L'/' &&
      wide[length - 1] != L':') {
    wide[length++] = L'\\';
  }
  wide[length++] = L'*';
  wide[length] = L'\0';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(wide, FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    const int error = LastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;  // an empty drive
  }
  do {
    if (std::wcscmp(found.cFileName, L".") == 0 ||
        std::wcscmp(found.cFileName, L"..") == 0) {
      continue;
    }
    FolderEntry entry;
    NameFromNative(found.cFileName, &entry);
    const DWORD attributes = found.dwFileAttributes;
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A junction or a folder's symbolic link is not followed.
    if (folder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      entry.kind = PathKind::kOther;
    } else {
      entry.kind = folder ? PathKind::kFolder : PathKind::kFile;
    }
    entries->push_back(std::move(entry));
  } while (FindNextFileW(search, &found));
  const int error = LastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES ? 0 : error;
}

int WindowsPlatform::MakeFolder(const TextLine& name) {
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  if (CreateDirectoryW(wide, nullptr)) return 0;
  const int error = LastError();
  const DWORD attributes = GetFileAttributesW(wide);
  if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return 0;
  }
  return error;
}

int WindowsPlatform::InspectName(const TextLine& name, PathInfo* info) {
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  const DWORD attributes = GetFileAttributesW(wide);
  if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    info->link = false;
    return Inspect(name, info);
  }
  *info = PathInfo();
  info->link = true;
  return 0;
}

namespace {

#ifndef ERROR_STOPPED_ON_SYMLINK
#define ERROR_STOPPED_ON_SYMLINK 681
#endif

// The whole name of the file name in the open folder, through the path
// the folder's handle has now: the handle, open without FILE_SHARE_DELETE,
// keeps the folder from being renamed or removed meanwhile.
int NameIn(PlatformHandle folder, const TextLine& name, std::wstring* whole) {
  wchar_t part[kWideNameCapacity];
  if (int error = NativeName(name, part)) return error;
  const DWORD length = GetFinalPathNameByHandleW(AsHandle(folder), nullptr, 0,
                                                 FILE_NAME_NORMALIZED);
  if (length == 0) return LastError();
  whole->assign(length, L'\0');
  const DWORD got = GetFinalPathNameByHandleW(AsHandle(folder), whole->data(),
                                              length, FILE_NAME_NORMALIZED);
  if (got == 0 || got >= length)
    return got == 0 ? LastError() : ERROR_BAD_PATHNAME;
  whole->resize(got);
  if (!whole->empty() && whole->back() != L'\\') whole->push_back(L'\\');
  whole->append(part);
  return 0;
}

// The name in the open folder, or as it is for kNoFolder.
int WholeName(PlatformHandle folder, const TextLine& name,
              std::wstring* whole) {
  if (folder != kNoFolder) return NameIn(folder, name, whole);
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  whole->assign(wide);
  return 0;
}

// The attributes of an open handle; 0 with the error when none.
int AttributesOf(HANDLE handle, DWORD* attributes) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return LastError();
  *attributes = information.dwFileAttributes;
  return 0;
}

}  // namespace

int WindowsPlatform::Rename(PlatformHandle folder, const TextLine& from,
                            const TextLine& to) {
  std::wstring wideFrom;
  std::wstring wideTo;
  if (int error = WholeName(folder, from, &wideFrom)) return error;
  if (int error = WholeName(folder, to, &wideTo)) return error;
  if (!MoveFileExW(wideFrom.c_str(), wideTo.c_str(),
                   MOVEFILE_REPLACE_EXISTING)) {
    return LastError();
  }
  unfinished.Forget(0, wideFrom.c_str());
  return 0;
}

int WindowsPlatform::Remove(PlatformHandle folder, const TextLine& name) {
  std::wstring wide;
  if (int error = WholeName(folder, name, &wide)) return error;
  const int error = DeleteFileW(wide.c_str()) ? 0 : LastError();
  // Gone or not, it is no longer this run's to remove.
  unfinished.Forget(0, wide.c_str());
  return error;
}

int WindowsPlatform::OpenFolder(PlatformHandle parent, const TextLine& name,
                                bool make, PlatformHandle* folder) {
  const bool inFolder = parent != kNoFolder;
  std::wstring whole;
  if (inFolder) {
    if (int error = NameIn(parent, name, &whole)) return error;
  } else {
    wchar_t wide[kWideNameCapacity];
    if (int error = NativeName(name, wide)) return error;
    whole = wide;
  }
  int madeError = 0;
  if (make && !CreateDirectoryW(whole.c_str(), nullptr)) {
    madeError = LastError();
    if (madeError != ERROR_ALREADY_EXISTS) return madeError;
  }
  // Inside a folder the reparse point itself is opened, to be refused.
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
  if (inFolder) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  HANDLE handle = CreateFileW(
      whole.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | FILE_TRAVERSE,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags,
      nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  DWORD attributes = 0;
  int error = AttributesOf(handle, &attributes);
  const bool link =
      inFolder && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  const bool folderThere = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (error == 0 && (link || !folderThere)) {
    // A file or a link where the folder was to be made: the make's own
    // answer.
    error = madeError != 0 ? madeError
            : link         ? ERROR_STOPPED_ON_SYMLINK
                           : ERROR_DIRECTORY;
  }
  if (error != 0) {
    CloseHandle(handle);
    return error;
  }
  *folder = reinterpret_cast<PlatformHandle>(handle);
  return 0;
}

int WindowsPlatform::CreateIn(PlatformHandle folder, const TextLine& name,
                              OpenedFile* file) {
  std::wstring whole;
  if (int error = NameIn(folder, name, &whole)) return error;
  // A new file only: CREATE_NEW fails on any name that is there, a link
  // too; a reparse point made meanwhile is opened itself, never followed,
  // and refused below.
  HANDLE handle = CreateFileW(
      whole.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  DWORD attributes = 0;
  int error = AttributesOf(handle, &attributes);
  if (error == 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    error = ERROR_STOPPED_ON_SYMLINK;
  }
  if (error != 0) {
    CloseHandle(handle);
    return error;
  }
  file->handle = reinterpret_cast<PlatformHandle>(handle);
  file->passesOn = PassesOn(handle);
  file->rewinds = GetFileType(handle) == FILE_TYPE_DISK;
  file->identity = FileIdentity();
  IdentityOf(handle, &file->identity);
  return 0;
}

int WindowsPlatform::CreateUnfinishedIn(PlatformHandle folder,
                                        const TextLine& name,
                                        OpenedFile* file) {
  // The whole name first: taking its memory may end the process.
  std::wstring whole;
  const int named = NameIn(folder, name, &whole);
  // Memory ran out in another thread: the process is ending, and a file
  // made now would be left behind.
  if (!unfinished.StartMaking()) {
    for (;;) Sleep(INFINITE);
  }
  const int error = CreateIn(folder, name, file);
  if (error == 0 && named == 0) {
    unfinished.Remember(0, file->handle, whole.c_str());
  }
  unfinished.DoneMaking();
  return error;
}

// Code page 866 is the one the messages' bytes were written for; a console
// of another code page has a reader of another language.
Language PlatformMessageLanguage() {
  UINT codePage = GetConsoleOutputCP();
  if (codePage == 0) codePage = GetOEMCP();  // no console attached
  return codePage == 866 ? Language::kRussian : Language::kEnglish;
}

bool PlatformLanguageFollowsCodePage() {
  return true;
}

bool PlatformReservesDeviceNames() {
  return true;
}

int WindowsPlatform::CountProcessors(int* count) {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
    return LastError();
  }
  int bits = 0;
  for (; process != 0; process &= process - 1) ++bits;
  *count = bits > 0 ? bits : 1;
  return 0;
}

int PlatformNameTooLongCode() {
  return ERROR_FILENAME_EXCED_RANGE;
}

int WindowsPlatform::Open(const TextLine& name, OpenMode mode,
                          OpenedFile* file) {
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (mode == OpenMode::kWrite) {
    // Writing only; the attributes give the file's identity.
    access = GENERIC_WRITE | FILE_READ_ATTRIBUTES;
    disposition = OPEN_ALWAYS;  // never truncated here: see Truncate
  }
  // No FILE_SHARE_DELETE: Windows itself refuses to delete an open file.
  HANDLE handle =
      CreateFileW(wide, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file->handle = reinterpret_cast<PlatformHandle>(handle);
  file->passesOn = PassesOn(handle);
  file->rewinds = GetFileType(handle) == FILE_TYPE_DISK;
  DWORD consoleMode = 0;
  file->device = GetFileType(handle) == FILE_TYPE_CHAR &&
                 !GetConsoleMode(handle, &consoleMode);
  file->identity = FileIdentity();
  IdentityOf(handle, &file->identity);
  return 0;
}

int WindowsPlatform::Read(PlatformHandle handle, char* buffer, int size,
                          int* count) {
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle), buffer, static_cast<DWORD>(size), &got,
                nullptr)) {
    DWORD error = GetLastError();
    // A pipe whose writer has gone has simply ended.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
      *count = 0;
      return 0;
    }
    return static_cast<int>(error);
  }
  *count = static_cast<int>(got);
  return 0;
}

int WindowsPlatform::Write(PlatformHandle handle, const char* buffer,
                           int size) {
  while (size > 0) {
    DWORD put = 0;
    if (!WriteFile(AsHandle(handle), buffer, static_cast<DWORD>(size), &put,
                   nullptr)) {
      return LastError();
    }
    if (put == 0) return ERROR_WRITE_FAULT;
    buffer += put;
    size -= static_cast<int>(put);
  }
  return 0;
}

int WindowsPlatform::Close(PlatformHandle handle) {
  if (!CloseHandle(AsHandle(handle))) return LastError();
  return 0;
}

int WindowsPlatform::Truncate(PlatformHandle handle) {
  HANDLE file = AsHandle(handle);
  // A console, a pipe or a device such as NUL is simply written to.
  if (GetFileType(file) != FILE_TYPE_DISK) return 0;
  LARGE_INTEGER start;
  start.QuadPart = 0;
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(file)) {
    return LastError();
  }
  return 0;
}

int WindowsPlatform::Rewind(PlatformHandle handle) {
  LARGE_INTEGER start;
  start.QuadPart = 0;
  if (GetFileType(AsHandle(handle)) != FILE_TYPE_DISK) {
    return ERROR_SEEK_ON_DEVICE;
  }
  if (!SetFilePointerEx(AsHandle(handle), start, nullptr, FILE_BEGIN)) {
    return LastError();
  }
  return 0;
}

int WindowsPlatform::OpenTemporary(OpenedFile* file) {
  wchar_t folder[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return LastError();
  wchar_t name[MAX_PATH + 1];
  // Makes the file with a name of its own; it is opened again below, to
  // be deleted when closed.
  if (GetTempFileNameW(folder, L"vlm", 0, name) == 0) return LastError();
  HANDLE handle = CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
      nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    int error = LastError();
    DeleteFileW(name);
    return error;
  }
  file->handle = reinterpret_cast<PlatformHandle>(handle);
  file->identity = FileIdentity();
  file->passesOn = false;
  file->rewinds = true;
  return 0;
}

int WindowsPlatform::Lock(PlatformHandle handle) {
  HANDLE file = AsHandle(handle);
  if (GetFileType(file) != FILE_TYPE_DISK) return 0;
  // Windows locks are mandatory for the bytes they cover, so the lock is on
  // one byte far beyond any page's end: it keeps a second run out and lets
  // a browser read the page all the while.
  OVERLAPPED at = {};
  at.Offset = 0;
  at.OffsetHigh = 0x40000000;
  if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                 1, 0, &at)) {
    return 0;
  }
  DWORD error = GetLastError();
  // A file system that keeps no locks cannot have another writer's either.
  if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) return 0;
  return static_cast<int>(error);
}

int WindowsPlatform::LockFolder(PlatformHandle folder, PlatformHandle* lock) {
  std::wstring whole;
  if (int error = NameIn(folder, TextLine(".vellomar-lock"), &whole)) {
    return error;
  }
  // Shared with no one: a second run's open fails while this one holds it,
  // and the system removes it when the handle goes, the process's end
  // included.
  HANDLE handle = CreateFileW(
      whole.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION ? ERROR_LOCK_VIOLATION
                                            : static_cast<int>(error);
  }
  *lock = reinterpret_cast<PlatformHandle>(handle);
  return 0;
}

int PlatformLockHeldCode() {
  return ERROR_LOCK_VIOLATION;
}

// WriteConsoleW and ReadConsoleW take wchar_t, which is UTF-16 here; the
// units go through a buffer of that type a piece at a time.
constexpr int kWidePiece = 1024;

int WindowsPlatform::WriteWide(PlatformHandle handle, const char16_t* units,
                               int count) {
  wchar_t piece[kWidePiece];
  while (count > 0) {
    int part = count < kWidePiece ? count : kWidePiece;
    for (int i = 0; i < part; ++i) piece[i] = static_cast<wchar_t>(units[i]);
    const wchar_t* at = piece;
    int left = part;
    while (left > 0) {
      DWORD put = 0;
      if (!WriteConsoleW(AsHandle(handle), at, static_cast<DWORD>(left), &put,
                         nullptr)) {
        return LastError();
      }
      if (put == 0) return ERROR_WRITE_FAULT;
      at += put;
      left -= static_cast<int>(put);
    }
    units += part;
    count -= part;
  }
  return 0;
}

int WindowsPlatform::ReadWide(PlatformHandle handle, char16_t* units,
                              int capacity, int* count) {
  wchar_t piece[kWidePiece];
  DWORD got = 0;
  DWORD wanted =
      static_cast<DWORD>(capacity < kWidePiece ? capacity : kWidePiece);
  if (!ReadConsoleW(AsHandle(handle), piece, wanted, &got, nullptr)) {
    return LastError();
  }
  for (DWORD i = 0; i < got; ++i) units[i] = static_cast<char16_t>(piece[i]);
  *count = static_cast<int>(got);
  return 0;
}

Platform& SystemPlatform() {
  static WindowsPlatform platform;
  return platform;
}

namespace {

HANDLE StandardHandle(StandardStream stream) {
  return GetStdHandle(stream == StandardStream::kInput    ? STD_INPUT_HANDLE
                      : stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE
                                                          : STD_ERROR_HANDLE);
}

}  // namespace

bool PlatformIsTerminal(StandardStream stream) {
  DWORD mode = 0;
  return GetConsoleMode(StandardHandle(stream), &mode) != 0;
}

ConsoleKind PlatformConsoleKind(StandardStream stream) {
  DWORD mode = 0;
  return GetConsoleMode(StandardHandle(stream), &mode)
             ? ConsoleKind::kWideConsole
             : ConsoleKind::kBytes;
}

OpenedFile PlatformStandardStream(StandardStream stream) {
  OpenedFile file;
  HANDLE handle = StandardHandle(stream);
  file.handle = reinterpret_cast<PlatformHandle>(handle);
  file.passesOn = PassesOn(handle);
  IdentityOf(handle, &file.identity);
  return file;
}

int WindowsPlatform::Allocate(int size, char** memory) {
  *memory = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
  return *memory == nullptr ? kErrorNoMemory : 0;
}

void WindowsPlatform::Release(char* memory) {
  std::free(memory);
}

namespace {

constexpr char kNoFreeMemory[] =
    "Runtime error 203 at taking memory: out of memory\r\n";

void OnNoFreeMemory() {
  // A file cannot be deleted while this process holds it open without
  // FILE_SHARE_DELETE: its handle is closed first.
  unfinished.RemoveAll(
      [](std::intptr_t, std::intptr_t file, const wchar_t* name) {
        CloseHandle(AsHandle(file));
        DeleteFileW(name);
      },
      [] { Sleep(1); });
  PlatformWriteError(kNoFreeMemory, sizeof kNoFreeMemory - 1);
  PlatformExit(kErrorNoMemory);
}

// A process started without a standard stream gets the null device there,
// as on POSIX: a missing input reads as its end, a missing output takes
// what is written.
void ReserveStandardHandles() {
  const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE,
                           STD_ERROR_HANDLE};
  for (DWORD stream : streams) {
    HANDLE handle = GetStdHandle(stream);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    HANDLE null = CreateFileW(
        L"NUL", stream == STD_INPUT_HANDLE ? GENERIC_READ : GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (null != INVALID_HANDLE_VALUE) SetStdHandle(stream, null);
  }
}

}  // namespace

// Win32 handles carry bytes as they are; nothing to switch.
void PlatformPrepareConsole() {
  ReserveStandardHandles();
  std::set_new_handler(OnNoFreeMemory);
}

void PlatformWriteError(const char* text, int size) {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (size <= kFailureLineCapacity &&
      PlatformConsoleKind(StandardStream::kError) ==
          ConsoleKind::kWideConsole) {
    char16_t units[kFailureLineCapacity];
    int count = Cp866ToUtf16(text, size, units);
    SystemPlatform().WriteWide(reinterpret_cast<PlatformHandle>(handle), units,
                               count);
    return;
  }
  while (size > 0) {
    DWORD put = 0;
    if (!WriteFile(handle, text, static_cast<DWORD>(size), &put, nullptr)) {
      if (PlatformIsClosedPipe(static_cast<int>(GetLastError()))) {
        PlatformExit(kExitClosedPipe);
      }
      return;
    }
    if (put == 0) return;
    text += put;
    size -= static_cast<int>(put);
  }
}

namespace {

// FormatMessage in one language; the length of the text, 0 when none.
DWORD SystemMessage(int code, DWORD language, char* text, int size) {
  return FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), language, text, static_cast<DWORD>(size),
      nullptr);
}

}  // namespace

std::string_view PlatformMessageLineEnd() {
  return "\r\n";
}

// A pipe closed by its reader gives ERROR_NO_DATA ("The pipe is being
// closed"); one whose handle is gone, ERROR_BROKEN_PIPE.
bool PlatformIsClosedPipe(int code) {
  return code == ERROR_NO_DATA || code == ERROR_BROKEN_PIPE;
}

bool PlatformIsMissingFile(int code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// A file on the way gives ERROR_PATH_NOT_FOUND, or ERROR_DIRECTORY for
// some calls.
bool PlatformNamesNothing(int code) {
  return PlatformIsMissingFile(code) || code == ERROR_DIRECTORY;
}

int PlatformErrorText(int code, char* text, int size) {
  if (size <= 0) return 0;
  DWORD length = SystemMessage(
      code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, size);
  if (length == 0) length = SystemMessage(code, 0, text, size);
  int n = static_cast<int>(length);
  if (n >= size) n = size - 1;
  // One line: the message's own line breaks become spaces, and its final
  // line end and period go.
  for (int i = 0; i < n; ++i) {
    if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
  }
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '.')) --n;
  text[n] = '\0';
  return n;
}

void PlatformExit(int code) {
  ExitProcess(static_cast<UINT>(code));
}

PlatformCommandLine PlatformGetCommandLine(int, char**) {
  PlatformCommandLine commandLine;
  commandLine.isOneText = true;
  const wchar_t* wide = GetCommandLineW();
  int size = WideCharToMultiByte(kCodePage866, 0, wide, -1, nullptr, 0, nullptr,
                                 nullptr);
  if (size > 1) {
    commandLine.oneText.resize(static_cast<size_t>(size));
    WideCharToMultiByte(kCodePage866, 0, wide, -1, commandLine.oneText.data(),
                        size, nullptr, nullptr);
    commandLine.oneText.resize(static_cast<size_t>(size - 1));
  }
  return commandLine;
}
