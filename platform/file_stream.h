// A named file of the file system as the bytes of a LineReader or a TextWriter,
// and the opening procedures that bind the two.
#ifndef VELLOMAR_PLATFORM_FILE_STREAM_H_
#define VELLOMAR_PLATFORM_FILE_STREAM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_line.h"
#include "text/text_writer.h"

// The most a temporary copy holds: a pipe that gives more (yes, a device
// behind /dev/stdin) would otherwise fill the disk.
constexpr std::int64_t kCopyLimit = std::int64_t{256} << 20;
// The failure of a read beyond it: EFBIG's number, the same on every
// platform.
constexpr int kErrorCopyTooLarge = 27;

// A file is opened by its name once; from then on only the open handle
// counts, so whatever later happens to the name (a rename, a new file
// under it, a link to another file) changes nothing that is read or
// written.
class FileStream final : public ByteSource, public ByteSink {
 public:
  explicit FileStream(Platform& os) : os_(os) {}
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // 0 or the error number; a failed open leaves the stream closed.
  int Open(const TextLine& name, OpenMode mode);
  // Opens for writing the file of those parts below the open folder root,
  // as OpenMode::kWrite does: the last part is the file's name, the others
  // folders that are there. No symbolic link on the way or at the file is
  // followed (OpenFolderBelow, Platform::CreateIn).
  int OpenBelow(PlatformHandle root, const std::vector<std::string>& parts);
  // Opens for writing a new file of that name in the open folder, one to
  // be renamed into place or removed (Platform::CreateUnfinishedIn).
  int OpenUnfinishedIn(PlatformHandle folder, const std::string& name);
  bool IsOpen() const { return open_; }
  // The identity of the open handle, not of the name.
  const FileIdentity& Identity() const { return file_.identity; }
  // A device that is no terminal (OpenedFile::device).
  bool IsDevice() const { return file_.device; }
  // A file being read that cannot be taken back to its start (a pipe, a
  // FIFO, a terminal) keeps from now on a copy of every byte read in an
  // unnamed temporary file, which Rewind then reads again; the copy grows
  // on disk, never in memory, up to kCopyLimit bytes: a read beyond fails
  // with kErrorCopyTooLarge and CopyLimitReached() tells so. Does nothing
  // for a file that rewinds.
  int KeepCopyForRewind();
  bool CopyLimitReached() const { return copyLimitReached_; }
  // The exclusive lock of a page being written, held until Close; fails
  // with PlatformLockHeldCode() while another run holds it.
  int Lock();
  // The open file keeps what it holds until the first byte is written to
  // it, and is emptied (when it is a regular file) just before that.
  void TruncateBeforeFirstWrite() { truncatePending_ = true; }

  int Read(char* buffer, int size, int* count) override;
  // The same handle back to the first byte, or the copy of what was read.
  int Rewind() override;
  int Write(const char* bytes, int size) override;
  int Close() override;
  bool PassesOn() const override { return file_.passesOn; }

 private:
  // Takes the file just opened as the stream's.
  void Opened(const OpenedFile& file);
  // Reads the file itself, appending what it gives to the copy.
  int ReadAndCopy(char* buffer, int size, int* count);

  Platform& os_;
  OpenedFile file_;
  bool open_ = false;
  bool truncatePending_ = false;
  // The copy of a file that does not rewind: open while copying_; read
  // from its start after a Rewind while fromCopy_, and once it is read to
  // its end, the file itself goes on where it stopped.
  OpenedFile copy_;
  bool copying_ = false;
  bool fromCopy_ = false;
  bool fileEnded_ = false;  // the file gave its end; it is not read again
  std::int64_t copied_ = 0;
  bool copyLimitReached_ = false;
};

// Opens the folder of the first count parts below the open folder root,
// part by part, each made first when make is set and it is missing; a
// symbolic link on the way is refused, never followed. 0 with *folder
// open (root itself when count is 0: not to be closed), or the error with
// *failed the number of parts opened before the one that failed.
int OpenFolderBelow(Platform& os, PlatformHandle root,
                    const std::vector<std::string>& parts, size_t count,
                    bool make, PlatformHandle* folder, size_t* failed);

// Binds file to the named file for reading, through stream; a file that is
// open is closed first. The failure is an answer here: 0 or the error
// number, with the file left closed.
int TryOpenRead(LineReader& file, FileStream& stream, const TextLine& name);
// Opens the named file for writing only, created when missing, and binds
// it. Nothing of an existing file changes at the open: when it is the kept
// file (the help file the run reads, under whatever name) it is closed
// unchanged and the run fails with kErrorBusy; when another run holds its
// lock it is closed unchanged and the run fails with that run's lock
// error; otherwise it is locked until closed, and emptied through the open
// handle just before its first byte is written, so a run that fails before
// it writes leaves the old file as it was. A symbolic link is followed, and
// a device or a pipe is written to as it is.
void Create(TextWriter& file, FileStream& stream, const TextLine& name,
            const FileIdentity& kept = FileIdentity());
// What Create does once the stream's open has given error (0: opened):
// the failure, the refusal of the help file, the lock, the binding.
void BindCreated(TextWriter& file, FileStream& stream, const TextLine& name,
                 const FileIdentity& kept, int error);
// Create for a file of a site: a new file of those parts below the open
// folder root (FileStream::OpenBelow), so that no symbolic link on the way
// or at the file is followed, and nothing that has the name already is
// written into; name is its whole name, for the failure line.
void CreateBelow(TextWriter& file, FileStream& stream, PlatformHandle root,
                 const std::vector<std::string>& parts, const TextLine& name,
                 const FileIdentity& kept = FileIdentity());

#endif  // VELLOMAR_PLATFORM_FILE_STREAM_H_
