// The few things the program asks of the operating system, behind one
// interface: platform_posix.cc and platform_win32.cc implement it, and the
// tests' fault seam (fault_seam.h) wraps it to make any one call fail.
//
// Every call that touches a file, a console stream or free memory returns 0
// or the platform's error number; none reports anything itself.
#ifndef VELLOMAR_PLATFORM_PLATFORM_H_
#define VELLOMAR_PLATFORM_PLATFORM_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/message_language.h"
#include "text/text_line.h"

// A file descriptor on POSIX, a HANDLE on Windows.
using PlatformHandle = std::intptr_t;

// What makes two names or handles the same file: device and inode, or on
// Windows the volume serial number and the file index. Only what holds or
// carries the bytes read has one (a file, a pipe, a FIFO): a terminal or a
// device such as /dev/null, NUL or CON has none, since writing to it never
// changes what is read from it.
struct FileIdentity {
  bool known = false;
  std::uint64_t device = 0;
  std::uint64_t file = 0;
};
inline bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.file == b.file;
}

enum class OpenMode {
  kRead,  // an existing file, reading only
  // Writing only, created when missing and never truncated by the open:
  // Truncate does that once the caller knows which file it holds. A FIFO
  // opened so waits for its reader, as any program's output would.
  kWrite,
};

// What an open hands back: the handle, the file's identity, whether it is a
// console, pipe, socket or character device, where text written is passed
// on at once rather than held in a buffer, and whether Rewind can take it
// back to its first byte (a file on disk; not a pipe, a FIFO or a
// terminal).
struct OpenedFile {
  PlatformHandle handle = 0;
  FileIdentity identity;
  bool passesOn = false;
  bool rewinds = false;
  // A character or block device that is no terminal or console
  // (/dev/zero, /dev/sda, NUL, COM1): what it gives need not end, nor be
  // the same twice, so it is never read as a help file.
  bool device = false;
};

enum class StandardStream { kInput, kOutput, kError };

// What a name stands for on the file system, a symbolic link followed: a
// regular file, a folder, or anything else (a device, a FIFO, a socket).
enum class PathKind { kFile, kFolder, kOther };
struct PathInfo {
  PathKind kind = PathKind::kOther;
  FileIdentity identity;
  std::int64_t size = 0;  // of a file, in bytes
  // The name itself is a symbolic link (on Windows any reparse point: a
  // junction too); only InspectName tells, and kind is then kOther.
  bool link = false;
};

// The parent of OpenFolder that takes the name as it is: relative to the
// current folder, or a whole path.
constexpr PlatformHandle kNoFolder = -1;

// One name in a folder, "." and ".." never among them. The name is code
// page 866, converted from the platform's; a name that the code page cannot
// hold keeps a "?" for each such character and says so in nameError, the
// platform's error number for it, so that it is reported rather than taken
// for another file. A symbolic link to a folder is kOther: it is not
// followed, so that a link back up the tree cannot make a walk endless.
struct FolderEntry {
  std::string name;
  PathKind kind = PathKind::kOther;
  int nameError = 0;
};

// What a standard stream is bound to, as far as the text for it goes:
// - kBytes: code page 866 bytes as they are, both ways: any stream where the
//   locale's character set is not UTF-8, and Windows files and pipes;
// - kUtf8Stream: a file or a pipe where the locale's character set is UTF-8:
//   the messages go out and the answers come in as UTF-8, so a log or a
//   grep reads them, but a page sent there keeps its own bytes;
// - kUtf8Terminal: a terminal of such a locale: the same, and a code page
//   866 page sent there is shown as its characters too;
// - kWideConsole: the Windows console, which shows UTF-16.
enum class ConsoleKind { kBytes, kUtf8Stream, kUtf8Terminal, kWideConsole };

class Platform {
 public:
  // Names are code page 866 and are converted to the platform's encoding
  // here. Opening a directory fails, in every mode.
  virtual int Open(const TextLine& name, OpenMode mode, OpenedFile* file) = 0;
  // *count 0 means the end of the data.
  virtual int Read(PlatformHandle handle, char* buffer, int size,
                   int* count) = 0;
  // Writes all size bytes or fails.
  virtual int Write(PlatformHandle handle, const char* buffer, int size) = 0;
  virtual int Close(PlatformHandle handle) = 0;
  // Empties an open regular file; a device, pipe or console is left as it
  // is, to be written to.
  virtual int Truncate(PlatformHandle handle) = 0;
  // Takes the open handle back to the file's first byte (OpenedFile's
  // rewinds); fails for a pipe, a FIFO or a terminal.
  virtual int Rewind(PlatformHandle handle) = 0;
  // An unnamed file of the temporary folder, open for reading and writing,
  // that goes when it is closed or the process ends: tmpfile, or on Windows
  // FILE_FLAG_DELETE_ON_CLOSE. kErrorNoMemory when memory for it is
  // lacking.
  virtual int OpenTemporary(OpenedFile* file) = 0;
  // An exclusive advisory lock on the open file, held until it is closed,
  // taken without waiting (flock; LockFileEx on a byte beyond any page's
  // end on Windows, so that reading and writing stay free). A lock held by
  // another handle fails with PlatformLockHeldCode(). A device, a pipe, a
  // FIFO and a file system without locks are not locked, and that is no
  // failure.
  virtual int Lock(PlatformHandle handle) = 0;
  // The same for an open folder, so that two runs never write one site:
  // *lock is a handle of its own, held until Close (flock on a duplicate of
  // the folder's descriptor; on Windows a hidden file ".vellomar-lock" in
  // the folder, opened for no one else to share and gone when closed, or
  // when the process ends however it ends). Another run's lock fails with
  // PlatformLockHeldCode(); a file system without locks is no failure.
  virtual int LockFolder(PlatformHandle folder, PlatformHandle* lock) = 0;
  // The Windows console's own text, UTF-16 units, to and from a console
  // handle (ConsoleKind::kWideConsole); elsewhere they fail.
  virtual int WriteWide(PlatformHandle handle, const char16_t* units,
                        int count) = 0;
  // *count 0 means the end of the input.
  virtual int ReadWide(PlatformHandle handle, char16_t* units, int capacity,
                       int* count) = 0;
  virtual int Allocate(int size, char** memory) = 0;
  virtual void Release(char* memory) = 0;
  // What the name is, and its identity (that of the folder, for a folder).
  virtual int Inspect(const TextLine& name, PathInfo* info) = 0;
  // The names the folder holds, in no particular order; appended to
  // entries.
  virtual int ListFolder(const TextLine& name,
                         std::vector<FolderEntry>* entries) = 0;
  // Whether a page written to the name would replace something there,
  // asked of the file system without opening the name (so a FIFO's waiting
  // reader is not released, and a write-only page counts): true when the
  // name, a symbolic link followed, is no folder and this process may
  // write it (stat and access for the effective user; GetFileAttributesW
  // and its read-only attribute on Windows). A name that names nothing is
  // false; any other failure is its error number.
  virtual int ProbePage(const TextLine& name, bool* replaces) = 0;
  // Gives the file of the name from, in the open folder (kNoFolder: names
  // as they are), the name to there, replacing what to names at once, a
  // symbolic link itself rather than its target (renameat; MoveFileExW
  // with MOVEFILE_REPLACE_EXISTING on Windows).
  virtual int Rename(PlatformHandle folder, const TextLine& from,
                     const TextLine& to) = 0;
  // Removes the name of a file in the open folder (kNoFolder: the name as
  // it is), a symbolic link itself rather than its target (unlinkat;
  // DeleteFileW).
  virtual int Remove(PlatformHandle folder, const TextLine& name) = 0;
  // Makes the one folder of that name, its parent being there; a folder
  // that is there already is no failure, a file of that name is.
  virtual int MakeFolder(const TextLine& name) = 0;
  // What the name itself is, a symbolic link at it not followed (lstat;
  // the reparse point attribute on Windows): a link, even one that leads
  // nowhere, is told by info->link.
  virtual int InspectName(const TextLine& name, PathInfo* info) = 0;
  // Opens a folder, to make things in it by its handle rather than by its
  // name, so that a folder renamed or swapped for a link meanwhile cannot
  // lead a page elsewhere; closed by Close. With kNoFolder as the parent
  // the name is taken as it is and a symbolic link is followed (OUTDIR as
  // the user names it). Inside an open folder the name is one part, made
  // first when make is set and it is missing, and a symbolic link there is
  // refused, never followed (mkdirat, then openat with O_NOFOLLOW |
  // O_DIRECTORY: ELOOP; on Windows any reparse point, with
  // ERROR_STOPPED_ON_SYMLINK). When make is set, a file or a link of that
  // name fails as mkdir does, with EEXIST; otherwise a file gives ENOTDIR.
  virtual int OpenFolder(PlatformHandle parent, const TextLine& name, bool make,
                         PlatformHandle* folder) = 0;
  // A new file of that one-part name in the open folder, for writing only:
  // anything that has the name already, a symbolic link too, which is
  // never followed, fails (O_CREAT | O_EXCL | O_NOFOLLOW: EEXIST; on
  // Windows CREATE_NEW, and a reparse point ERROR_STOPPED_ON_SYMLINK).
  virtual int CreateIn(PlatformHandle folder, const TextLine& name,
                       OpenedFile* file) = 0;
  // CreateIn for a file that is to be renamed into place or removed (a
  // page's unfinished file): until Rename or Remove takes its name it is
  // remembered, and a run that memory ends (PlatformPrepareConsole)
  // removes it on its way out.
  virtual int CreateUnfinishedIn(PlatformHandle folder, const TextLine& name,
                                 OpenedFile* file) = 0;
  // The processors this process may run on, its affinity rather than the
  // machine's count: sched_getaffinity, or GetProcessAffinityMask on
  // Windows. At least 1.
  virtual int CountProcessors(int* count) = 0;

 protected:
  ~Platform() = default;
};

// The operating system itself.
Platform& SystemPlatform();

// The standard streams, already open; nothing here is counted by the fault
// seam, since nothing here can fail.
OpenedFile PlatformStandardStream(StandardStream stream);
// On POSIX the character set of the environment's LC_CTYPE decides: UTF-8
// gives kUtf8Terminal for an interactive terminal (isatty) and kUtf8Stream
// for anything else, any other gives kBytes. Only the character type is
// taken from the environment, so the system's messages stay those of the C
// locale. On Windows a console handle (GetConsoleMode succeeds) is
// kWideConsole, anything else kBytes.
ConsoleKind PlatformConsoleKind(StandardStream stream);
// The language of the messages, asked once a run (Console). On POSIX the
// locale's variables as gettext reads them (LanguageOfEnvironment: a
// Russian, Ukrainian or Belarusian locale, C and POSIX give Russian). On
// Windows the console's output code page: 866 gives Russian, where its
// bytes are the messages' own, any other English; without a console the
// system's OEM code page decides.
Language PlatformMessageLanguage();
// True where the console's code page chooses the language (Windows), false
// where the locale's variables do (POSIX).
bool PlatformLanguageFollowsCodePage();
// True when the standard stream is an interactive terminal or console
// (isatty; GetConsoleMode on Windows), where a line of progress may be
// rewritten in place.
bool PlatformIsTerminal(StandardStream stream);
// The error number for a name longer than the program can hand over:
// ENAMETOOLONG, or ERROR_FILENAME_EXCED_RANGE on Windows.
int PlatformNameTooLongCode();
// True where some names stand for a device in every folder: Windows (CON,
// NUL, COM1 and the others, with any extension).
bool PlatformReservesDeviceNames();
// The error of Lock when another run holds the lock: EWOULDBLOCK (11 on
// Linux), ERROR_LOCK_VIOLATION on Windows.
int PlatformLockHeldCode();
// Called once, first, before anything is opened: opens a closed standard
// input, output or error on the null device, so that no file opened later
// takes its number and is read or written as a console; makes the standard
// streams carry raw bytes; turns the signals of a closed pipe and a file
// size limit into write errors (a closed pipe then ends the run quietly
// where a console meets it: ConsoleStream, PlatformWriteError); and makes
// memory that cannot be had end the run by the failure rule with 203, be it
// free memory (the C++ allocation) or, on POSIX, the stack that cannot grow,
// the unfinished files still there removed first (CreateUnfinishedIn).
void PlatformPrepareConsole();
// Writes code page 866 text to standard error directly, as characters when
// standard error is an interactive console. Standard error a pipe without
// a reader ends the run at once with kExitClosedPipe; any other failure is
// ignored, since it is the last thing a failing run does.
void PlatformWriteError(const char* text, int size);
// The line end of the program's messages on the consoles: LF on POSIX,
// where a log or grep '...$' expects it, CR LF on Windows, whose consoles
// and tools do. A page keeps its CR LF lines everywhere (WriteLineEnd).
std::string_view PlatformMessageLineEnd();
// The exit status of a run whose standard output or error is a pipe
// without a reader: 141, the status of a POSIX tool that SIGPIPE ends.
constexpr int kExitClosedPipe = 141;
// True when an error number of a write says that the pipe written has no
// reader any more: EPIPE, or ERROR_NO_DATA and ERROR_BROKEN_PIPE on
// Windows.
bool PlatformIsClosedPipe(int code);
// True when an error number of Open says that no file has the name (on
// Windows also that a folder on the way is missing), rather than that the
// file is there but cannot be read.
bool PlatformIsMissingFile(int code);
// True when an error number of Inspect says that nothing has the name: it
// is missing, or a file stands where a folder on its way would be.
bool PlatformNamesNothing(int code);
// The system's own English message for an error number, without a final
// period or line end, into text (size bytes, NUL included); returns its
// length, 0 when the system has none.
int PlatformErrorText(int code, char* text, int size);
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

#endif  // VELLOMAR_PLATFORM_PLATFORM_H_
