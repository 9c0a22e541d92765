/*
 * Carries text readers and writers over platform file handles and turns platform error numbers
 * into returned codes or failed runs. The free functions close the reader or writer they are
 * given, open the stream and then bind the two; from there bytes pass through Read, Write, Rewind
 * and Close. Writing goes open, identity check, lock, then a truncation left pending until the
 * first write. A source that cannot rewind is read through a temporary copy, which has to be
 * started before the first read if a rewind is to give every byte.
 */
#include "platform/file_stream.h"

#include "text/failure.h"

namespace {

constexpr const char* kLockHeld = "the page is being written by another run";

}  // namespace

int FileStream::Open(const TextLine& name, OpenMode mode) {
  if (open_) {
    if (int error = Close()) return error;
  }
  OpenedFile file;
  if (int error = os_.Open(name, mode, &file)) return error;
  Opened(file);
  return 0;
}

int FileStream::OpenBelow(PlatformHandle root,
                          const std::vector<std::string>& parts) {
  if (open_) {
    if (int error = Close()) return error;
  }
  // Checked before parts.size() - 1 is computed, which would wrap round for an empty list.
  if (parts.empty()) return kErrorNotOpen;  // no name: nothing to open
  PlatformHandle folder = root;
  size_t failed = 0;
  // For {"Plug", "P.htm"} the count is 1: Plug is opened as a folder and P.htm is left for
  // CreateIn.
  if (int error = OpenFolderBelow(os_, root, parts, parts.size() - 1, false,
                                  &folder, &failed)) {
    return error;
  }
  OpenedFile file;
  int error = parts.back().size() > static_cast<size_t>(kTextLineCapacity)
                  ? PlatformNameTooLongCode()
                  : os_.CreateIn(folder, TextLine(parts.back()), &file);
  // A folder held only to open the file in it: its close loses nothing.
  if (folder != root) os_.Close(folder);
  if (error != 0) return error;
  Opened(file);
  return 0;
}

int FileStream::OpenUnfinishedIn(PlatformHandle folder,
                                 const std::string& name) {
  if (open_) {
    if (int error = Close()) return error;
  }
  if (name.size() > static_cast<size_t>(kTextLineCapacity)) {
    return PlatformNameTooLongCode();
  }
  OpenedFile file;
  if (int error = os_.CreateUnfinishedIn(folder, TextLine(name), &file)) {
    return error;
  }
  Opened(file);
  return 0;
}

// Resets the state of the file before, so an ended pipe or a used-up copy limit does not carry
// over to the new one.
void FileStream::Opened(const OpenedFile& file) {
  file_ = file;
  open_ = true;
  truncatePending_ = false;
  copying_ = false;
  fromCopy_ = false;
  fileEnded_ = false;
  copied_ = 0;
  copyLimitReached_ = false;
}

int FileStream::KeepCopyForRewind() {
  if (file_.rewinds || copying_) return 0;
  OpenedFile copy;
  if (int error = os_.OpenTemporary(&copy)) return error;
  copy_ = copy;
  copying_ = true;
  return 0;
}

int FileStream::Lock() {
  return os_.Lock(file_.handle);
}

int FileStream::Read(char* buffer, int size, int* count) {
  if (!copying_) return os_.Read(file_.handle, buffer, size, count);
  if (fromCopy_) {
    if (int error = os_.Read(copy_.handle, buffer, size, count)) return error;
    if (*count > 0) return 0;
    // The copy's handle now stands at its end, so what ReadAndCopy writes next is appended.
    fromCopy_ = false;
  }
  return ReadAndCopy(buffer, size, count);
}

int FileStream::ReadAndCopy(char* buffer, int size, int* count) {
  *count = 0;
  // A terminal gives more after an end; the copy has what came before it.
  if (fileEnded_) return 0;
  if (int error = os_.Read(file_.handle, buffer, size, count)) return error;
  if (*count == 0) {
    fileEnded_ = true;
    return 0;
  }
  // Compared by subtraction, so the sum cannot overflow. With 100 bytes left a read of 100 passes,
  // while one of 101 gives the caller nothing and fails.
  if (*count > kCopyLimit - copied_) {
    *count = 0;
    copyLimitReached_ = true;
    return kErrorCopyTooLarge;
  }
  copied_ += *count;
  return os_.Write(copy_.handle, buffer, *count);
}

// Leaves fileEnded_ as it is: once the copy is read through again, a file that had ended gives 0
// bytes without another platform read.
int FileStream::Rewind() {
  if (!copying_) return os_.Rewind(file_.handle);
  if (int error = os_.Rewind(copy_.handle)) return error;
  fromCopy_ = true;
  return 0;
}

int FileStream::Write(const char* bytes, int size) {
  if (truncatePending_) {
    truncatePending_ = false;
    if (int error = os_.Truncate(file_.handle)) return error;
  }
  return os_.Write(file_.handle, bytes, size);
}

int FileStream::Close() {
  if (!open_) return 0;
  // Cleared before the handles are closed, so a second Close returns 0 even after a failed one.
  // Both handles are closed whatever the first close gives, and the copy's error is the one
  // reported.
  open_ = false;
  truncatePending_ = false;
  int error = 0;
  if (copying_) {
    copying_ = false;
    error = os_.Close(copy_.handle);
  }
  int closeError = os_.Close(file_.handle);
  return error != 0 ? error : closeError;
}

int OpenFolderBelow(Platform& os, PlatformHandle root,
                    const std::vector<std::string>& parts, size_t count,
                    bool make, PlatformHandle* folder, size_t* failed) {
  PlatformHandle at = root;
  for (size_t i = 0; i < count; ++i) {
    PlatformHandle next = kNoFolder;
    int error = parts[i].size() > static_cast<size_t>(kTextLineCapacity)
                    ? PlatformNameTooLongCode()
                    : os.OpenFolder(at, TextLine(parts[i]), make, &next);
    // The folder before is closed whether or not the next one opened, except root, which stays the
    // caller's. If the second of three parts fails, the first is closed and *failed is 1.
    if (at != root) os.Close(at);
    if (error != 0) {
      *failed = i;
      return error;
    }
    at = next;
  }
  *folder = at;
  return 0;
}

int TryOpenRead(LineReader& file, FileStream& stream, const TextLine& name) {
  if (file.open) Close(file);
  if (int error = stream.Open(name, OpenMode::kRead)) {
    file.name = name;
    return error;
  }
  BindReading(file, stream, name);
  return 0;
}

void BindCreated(TextWriter& file, FileStream& stream, const TextLine& name,
                 const FileIdentity& kept, int error) {
  if (error != 0) {
    file.name = name;
    FailRun(error, "Create", name);
  }
  // Nothing was changed in either case; a failing close cannot change that
  // either.
  if (SameFile(stream.Identity(), kept)) {
    stream.Close();
    file.name = name;
    FailRunOwnCode(kErrorBusy, "Create", name);
  }
  if (int error = stream.Lock()) {
    stream.Close();
    file.name = name;
    if (error == PlatformLockHeldCode()) {
      FailRunBecause(error, "Lock", name, kLockHeld);
    }
    FailRun(error, "Lock", name);
  }
  stream.TruncateBeforeFirstWrite();
  BindWriting(file, stream, name);
}

void Create(TextWriter& file, FileStream& stream, const TextLine& name,
            const FileIdentity& kept) {
  // The writer is closed before the stream opens anew, because its buffered bytes still have to go
  // out to the old file.
  if (file.open) Close(file);
  BindCreated(file, stream, name, kept, stream.Open(name, OpenMode::kWrite));
}

void CreateBelow(TextWriter& file, FileStream& stream, PlatformHandle root,
                 const std::vector<std::string>& parts, const TextLine& name,
                 const FileIdentity& kept) {
  if (file.open) Close(file);
  BindCreated(file, stream, name, kept, stream.OpenBelow(root, parts));
}
