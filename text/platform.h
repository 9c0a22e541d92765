// The few things the program asks of the operating system. One pair of
// files implements it: platform_posix.cc and platform_win32.cc.
//
// Every procedure that touches a file, a console stream or free memory
// returns 0 or the platform's error number; none reports anything itself.
// Each of them first asks the fault seam (fault_seam.h), so a test can make
// any one of them fail.
#ifndef VELLOMAR_TEXT_PLATFORM_H_
#define VELLOMAR_TEXT_PLATFORM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "text/text_line.h"

// A file descriptor on POSIX, a HANDLE on Windows.
using PlatformHandle = std::intptr_t;

// What makes two names the same file: device and inode, or on Windows the
// volume serial number and the file index.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
};
inline bool operator==(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.file == b.file;
}

enum class OpenMode {
  kRead,       // an existing file, reading only
  kReadWrite,  // an existing file, never created (the existence test)
  kCreate,     // created or truncated, reading and writing
};

// What an open hands back: the handle, the file's identity, and whether it
// is a console, pipe, socket or character device, where text written is
// passed on at once rather than held in a buffer.
struct OpenedFile {
  PlatformHandle handle = 0;
  FileIdentity identity;
  bool passesOn = false;
};

// The error number for "device or resource busy", the same value (16) on
// both platforms: a file that is open in the program cannot be deleted.
constexpr int kErrorBusy = 16;
// The program's own code for memory that cannot be had.
constexpr int kErrorNoMemory = 203;

// Names are code page 866 and are converted to the platform's encoding here.
// Opening a directory fails, in every mode.
int PlatformOpen(const TextLine& name, OpenMode mode, OpenedFile* file);
// count 0 means the end of the data.
int PlatformRead(PlatformHandle handle, char* buffer, int size, int* count);
// Writes all size bytes or fails.
int PlatformWrite(PlatformHandle handle, const char* buffer, int size);
int PlatformClose(PlatformHandle handle);
int PlatformRemove(const TextLine& name);
// The identity of the named file and, when the name is a symbolic link,
// also of the link itself; found is 0, 1 or 2 (0: no such file).
int PlatformNameIdentities(const TextLine& name, FileIdentity identities[2],
                           int* found);

enum class StandardStream { kInput, kOutput };
OpenedFile PlatformStandardStream(StandardStream stream);

int PlatformAllocate(int size, char** memory);
void PlatformRelease(char* memory);

// Puts the standard streams into binary mode, so no runtime translates line
// ends. Called once at the start of the run.
void PlatformPrepareConsole();
// Writes to standard error, bypassing the fault seam; its own failure is
// ignored, since it is the last thing a failing run does.
void PlatformWriteError(const char* text, int size);
// Ends the process at once: no destructor, exit handler or stream library
// runs, so nothing still in a buffer reaches a file behind the failure rule.
[[noreturn]] void PlatformExit(int code);

// The command line as the platform hands it over: already split (POSIX) or
// as one text to be split by the program (Windows), in code page 866.
struct PlatformCommandLine {
  bool isOneText = false;
  std::string oneText;
  std::vector<std::string> arguments;  // without the program's own name
};
PlatformCommandLine PlatformGetCommandLine(int argc, char** argv);

#endif  // VELLOMAR_TEXT_PLATFORM_H_
