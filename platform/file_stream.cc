#include "platform/file_stream.h"

#include "text/failure.h"

int FileStream::Open(const TextLine& name, OpenMode mode) {
  if (open_) {
    if (int error = Close()) return error;
  }
  name_ = name;
  OpenedFile file;
  if (int error = os_.Open(name, mode, &file)) return error;
  file_ = file;
  open_ = true;
  return 0;
}

int FileStream::Read(char* buffer, int size, int* count) {
  return os_.Read(file_.handle, buffer, size, count);
}

int FileStream::Rewind() {
  if (int error = Close()) return error;
  return Open(name_, OpenMode::kRead);
}

int FileStream::Write(const char* bytes, int size) {
  return os_.Write(file_.handle, bytes, size);
}

int FileStream::Truncate() { return os_.Truncate(file_.handle); }

int FileStream::Close() {
  if (!open_) return 0;
  open_ = false;
  return os_.Close(file_.handle);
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

void OpenRead(LineReader& file, FileStream& stream, const TextLine& name) {
  if (int error = TryOpenRead(file, stream, name)) {
    FailRun(error, "OpenRead", name);
  }
}

void Create(TextWriter& file, FileStream& stream, const TextLine& name,
            const FileIdentity& kept) {
  if (file.open) Close(file);
  if (int error = stream.Open(name, OpenMode::kWrite)) {
    file.name = name;
    FailRun(error, "Create", name);
  }
  if (SameFile(stream.Identity(), kept)) {
    // Nothing was changed; a failing close cannot change that either.
    stream.Close();
    file.name = name;
    FailRunOwnCode(kErrorBusy, "Create", name);
  }
  if (int error = stream.Truncate()) {
    file.name = name;
    FailRun(error, "Truncate", name);
  }
  BindWriting(file, stream, name);
}
