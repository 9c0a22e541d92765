#include "platform/fault_seam.h"

const char* FaultPlatform::TraceAt(long k) const {
  if (k < 1 || k > count_ || k > kFaultTraceCapacity) return "";
  return trace_[k - 1];
}

int FaultPlatform::Strike(const char* operation) {
  ++count_;
  if (count_ <= kFaultTraceCapacity) trace_[count_ - 1] = operation;
  return armed_ != 0 && count_ == armed_ ? code_ : 0;
}

int FaultPlatform::Open(const TextLine& name, OpenMode mode, OpenedFile* file) {
  static const char* const kNames[] = {"open for reading",
                                       "open for reading and writing", "create"};
  if (int code = Strike(kNames[static_cast<int>(mode)])) return code;
  return real_.Open(name, mode, file);
}

int FaultPlatform::Read(PlatformHandle handle, char* buffer, int size,
                        int* count) {
  if (int code = Strike("read")) return code;
  return real_.Read(handle, buffer, size, count);
}

int FaultPlatform::Write(PlatformHandle handle, const char* buffer, int size) {
  if (int code = Strike("write")) return code;
  return real_.Write(handle, buffer, size);
}

int FaultPlatform::Close(PlatformHandle handle) {
  int code = Strike("close");
  // A failed close releases the handle all the same.
  int error = real_.Close(handle);
  return code != 0 ? code : error;
}

int FaultPlatform::Remove(const TextLine& name) {
  if (int code = Strike("remove")) return code;
  return real_.Remove(name);
}

int FaultPlatform::NameIdentities(const TextLine& name,
                                  FileIdentity identities[2], int* found) {
  if (int code = Strike("stat")) return code;
  return real_.NameIdentities(name, identities, found);
}

int FaultPlatform::Allocate(int size, char** memory) {
  if (int code = Strike("allocate")) return code;
  return real_.Allocate(size, memory);
}
