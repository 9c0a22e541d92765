// A named file of the file system as the bytes of a LineReader or a TextWriter, and the
// opening procedures that bind the two.
#ifndef VELLOMAR_PLATFORM_FILE_STREAM_H_
#define VELLOMAR_PLATFORM_FILE_STREAM_H_

#include "platform/platform.h"
#include "text/byte_stream.h"
#include "text/line_reader.h"
#include "text/text_writer.h"
#include "text/text_line.h"

class FileStream final : public ByteSource, public ByteSink {
 public:
  explicit FileStream(Platform& os) : os_(os) {}
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // 0 or the error number; a failed open leaves the stream closed.
  int Open(const TextLine& name, OpenMode mode);
  bool IsOpen() const { return open_; }
  const FileIdentity& Identity() const { return file_.identity; }
  // Empties the open file, when it is a regular one.
  int Truncate();

  int Read(char* buffer, int size, int* count) override;
  // Closes the file and opens it again by the same name.
  int Rewind() override;
  int Write(const char* bytes, int size) override;
  int Close() override;
  bool PassesOn() const override { return file_.passesOn; }

 private:
  Platform& os_;
  TextLine name_;
  OpenedFile file_;
  bool open_ = false;
};

// Binds file to the named file for reading, through stream; a file that is
// open is closed first. The failure is an answer here: 0 or the error
// number, with the file left closed.
int TryOpenRead(LineReader& file, FileStream& stream, const TextLine& name);
// The same, where a failure ends the run.
void OpenRead(LineReader& file, FileStream& stream, const TextLine& name);
// Opens the named file for writing, created when missing, and binds it. An
// existing file is emptied through the open handle only once its identity
// is known, so no other file can take its name in between: when it is the
// kept file (the help file the run reads, under whatever name) it is closed
// unchanged and the run fails with kErrorBusy. A symbolic link is followed,
// and a device or a pipe is written to as it is.
void Create(TextWriter& file, FileStream& stream, const TextLine& name,
            const FileIdentity& kept = FileIdentity());

#endif  // VELLOMAR_PLATFORM_FILE_STREAM_H_
