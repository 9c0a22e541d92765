// The platform layer on Windows. Names and the command line are converted
// between code page 866 and UTF-16; all file access is raw bytes through
// Win32 handles, so no runtime translates line ends.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "text/failure.h"

namespace {

constexpr UINT kCodePage866 = 866;
// A name of 255 code page 866 characters is at most 255 UTF-16 units.
constexpr int kWideNameCapacity = kTextLineCapacity + 1;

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

int LastError() { return static_cast<int>(GetLastError()); }

HANDLE AsHandle(PlatformHandle handle) {
  return reinterpret_cast<HANDLE>(handle);
}

bool PassesOn(HANDLE handle) {
  DWORD type = GetFileType(handle);
  return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

bool IdentityOf(HANDLE handle, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  identity->device = information.dwVolumeSerialNumber;
  identity->file = (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                   information.nFileIndexLow;
  return true;
}

class WindowsPlatform final : public Platform {
 public:
  int Open(const TextLine& name, OpenMode mode, OpenedFile* file) override;
  int Read(PlatformHandle handle, char* buffer, int size, int* count) override;
  int Write(PlatformHandle handle, const char* buffer, int size) override;
  int Close(PlatformHandle handle) override;
  int Remove(const TextLine& name) override;
  int NameIdentities(const TextLine& name, FileIdentity identities[2],
                     int* found) override;
  int Allocate(int size, char** memory) override;
  void Release(char* memory) override;
};

}  // namespace

int WindowsPlatform::Open(const TextLine& name, OpenMode mode, OpenedFile* file) {
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  DWORD access = GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if (mode == OpenMode::kReadWrite) access |= GENERIC_WRITE;
  if (mode == OpenMode::kCreate) {
    access |= GENERIC_WRITE;
    disposition = CREATE_ALWAYS;
  }
  // No FILE_SHARE_DELETE: Windows itself refuses to delete an open file.
  HANDLE handle = CreateFileW(wide, access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file->handle = reinterpret_cast<PlatformHandle>(handle);
  file->passesOn = PassesOn(handle);
  file->identity = FileIdentity();
  IdentityOf(handle, &file->identity);
  return 0;
}

int WindowsPlatform::Read(PlatformHandle handle, char* buffer, int size, int* count) {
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

int WindowsPlatform::Write(PlatformHandle handle, const char* buffer, int size) {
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

int WindowsPlatform::Remove(const TextLine& name) {
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  if (!DeleteFileW(wide)) return LastError();
  return 0;
}

int WindowsPlatform::NameIdentities(const TextLine& name, FileIdentity identities[2],
                           int* found) {
  *found = 0;
  wchar_t wide[kWideNameCapacity];
  if (int error = NativeName(name, wide)) return error;
  // Opened for no access at all, so even a file locked by another program
  // tells its identity; a link is followed to its target.
  HANDLE handle = CreateFileW(
      wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return 0;
  if (IdentityOf(handle, &identities[0])) *found = 1;
  CloseHandle(handle);
  return 0;
}

Platform& SystemPlatform() {
  static WindowsPlatform platform;
  return platform;
}

OpenedFile PlatformStandardStream(StandardStream stream) {
  OpenedFile file;
  HANDLE handle = GetStdHandle(stream == StandardStream::kInput ? STD_INPUT_HANDLE
                               : stream == StandardStream::kOutput
                                   ? STD_OUTPUT_HANDLE
                                   : STD_ERROR_HANDLE);
  file.handle = reinterpret_cast<PlatformHandle>(handle);
  file.passesOn = PassesOn(handle);
  IdentityOf(handle, &file.identity);
  return file;
}

int WindowsPlatform::Allocate(int size, char** memory) {
  *memory = static_cast<char*>(std::malloc(static_cast<size_t>(size)));
  return *memory == nullptr ? kErrorNoMemory : 0;
}

void WindowsPlatform::Release(char* memory) { std::free(memory); }

// Win32 handles carry bytes as they are; nothing to switch.
void PlatformPrepareConsole() {}

void PlatformWriteError(const char* text, int size) {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  while (size > 0) {
    DWORD put = 0;
    if (!WriteFile(handle, text, static_cast<DWORD>(size), &put, nullptr) ||
        put == 0) {
      return;
    }
    text += put;
    size -= static_cast<int>(put);
  }
}

void PlatformExit(int code) { ExitProcess(static_cast<UINT>(code)); }

PlatformCommandLine PlatformGetCommandLine(int, char**) {
  PlatformCommandLine commandLine;
  commandLine.isOneText = true;
  const wchar_t* wide = GetCommandLineW();
  int size = WideCharToMultiByte(kCodePage866, 0, wide, -1, nullptr, 0,
                                 nullptr, nullptr);
  if (size > 1) {
    commandLine.oneText.resize(static_cast<size_t>(size));
    WideCharToMultiByte(kCodePage866, 0, wide, -1, commandLine.oneText.data(),
                        size, nullptr, nullptr);
    commandLine.oneText.resize(static_cast<size_t>(size - 1));
  }
  return commandLine;
}
