/*
 * Passes each platform call on to the real platform after counting and naming it in Strike, which
 * can turn one chosen call into a failure. A struck call returns the armed code without reaching
 * the real platform, so its output arguments stay as the caller left them; Close alone reaches it
 * in either case. Release is forwarded uncounted, so freeing memory never shifts the numbers of
 * the other calls.
 */
#include "platform/fault_seam.h"

// Gives "" for a k below 1, not yet reached or beyond the trace: after 5000 calls, 4096 still has
// a name and 4097 has none. It takes no lock, so ask once the threads of the run are done.
const char* FaultPlatform::TraceAt(long k) const {
  if (k < 1 || k > count_ || k > kFaultTraceCapacity) return "";
  return trace_[k - 1];
}

// The count is never reset, and the fault strikes once: after Arm(3, 5) on a new object the third
// call returns 5 and the fourth goes through again. A k already passed never strikes. The names
// are kept as pointers, so they must outlive the object, as literals do.
int FaultPlatform::Strike(const char* operation) {
  std::lock_guard<std::mutex> one(strike_);
  ++count_;
  if (count_ <= kFaultTraceCapacity) trace_[count_ - 1] = operation;
  // Runs with the mutex held, so other threads' calls wait until it returns. The hold must not
  // make a counted call on this object itself, because std::mutex can't be locked twice by one
  // thread.
  if (holdAt_ != 0 && count_ == holdAt_ && hold_) hold_();
  return armed_ != 0 && count_ == armed_ ? code_ : 0;
}

int FaultPlatform::Open(const TextLine& name, OpenMode mode, OpenedFile* file) {
  // Indexed by the value of mode, so the names must stand in the order of OpenMode's values, and a
  // new mode needs its name here.
  static const char* const kNames[] = {"open for reading", "open for writing"};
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
  // The code is kept rather than returned at once, so that a simulated failure leaks no handle.
  int code = Strike("close");
  // A failed close releases the handle all the same.
  int error = real_.Close(handle);
  // The armed code wins over an error of the real close.
  return code != 0 ? code : error;
}

int FaultPlatform::Truncate(PlatformHandle handle) {
  if (int code = Strike("truncate")) return code;
  return real_.Truncate(handle);
}

int FaultPlatform::Rewind(PlatformHandle handle) {
  // Traced as "seek", not by the method's name.
  if (int code = Strike("seek")) return code;
  return real_.Rewind(handle);
}

int FaultPlatform::OpenTemporary(OpenedFile* file) {
  if (int code = Strike("open temporary")) return code;
  return real_.OpenTemporary(file);
}

int FaultPlatform::Lock(PlatformHandle handle) {
  if (int code = Strike("lock")) return code;
  return real_.Lock(handle);
}

int FaultPlatform::LockFolder(PlatformHandle folder, PlatformHandle* lock) {
  if (int code = Strike("lock folder")) return code;
  return real_.LockFolder(folder, lock);
}

int FaultPlatform::WriteWide(PlatformHandle handle, const char16_t* units,
                             int count) {
  if (int code = Strike("write wide")) return code;
  return real_.WriteWide(handle, units, count);
}

int FaultPlatform::ReadWide(PlatformHandle handle, char16_t* units,
                            int capacity, int* count) {
  if (int code = Strike("read wide")) return code;
  return real_.ReadWide(handle, units, capacity, count);
}

int FaultPlatform::Allocate(int size, char** memory) {
  if (int code = Strike("allocate")) return code;
  return real_.Allocate(size, memory);
}

int FaultPlatform::Inspect(const TextLine& name, PathInfo* info) {
  if (int code = Strike("inspect")) return code;
  return real_.Inspect(name, info);
}

int FaultPlatform::ProbePage(const TextLine& name, bool* replaces) {
  if (int code = Strike("probe page")) return code;
  return real_.ProbePage(name, replaces);
}

int FaultPlatform::Rename(PlatformHandle folder, const TextLine& from,
                          const TextLine& to) {
  if (int code = Strike("rename")) return code;
  return real_.Rename(folder, from, to);
}

int FaultPlatform::Remove(PlatformHandle folder, const TextLine& name) {
  if (int code = Strike("remove")) return code;
  return real_.Remove(folder, name);
}

int FaultPlatform::ListFolder(const TextLine& name,
                              std::vector<FolderEntry>* entries) {
  if (int code = Strike("list folder")) return code;
  return real_.ListFolder(name, entries);
}

int FaultPlatform::MakeFolder(const TextLine& name) {
  if (int code = Strike("make folder")) return code;
  return real_.MakeFolder(name);
}

int FaultPlatform::InspectName(const TextLine& name, PathInfo* info) {
  if (int code = Strike("inspect name")) return code;
  return real_.InspectName(name, info);
}

int FaultPlatform::OpenFolder(PlatformHandle parent, const TextLine& name,
                              bool make, PlatformHandle* folder) {
  // The trace tells the two uses apart, though both take one number.
  if (int code = Strike(make ? "make and open folder" : "open folder")) {
    return code;
  }
  return real_.OpenFolder(parent, name, make, folder);
}

int FaultPlatform::CreateIn(PlatformHandle folder, const TextLine& name,
                            OpenedFile* file) {
  if (int code = Strike("create in folder")) return code;
  return real_.CreateIn(folder, name, file);
}

int FaultPlatform::CreateUnfinishedIn(PlatformHandle folder,
                                      const TextLine& name, OpenedFile* file) {
  // Shares its name with CreateIn, so the trace can't tell which of the two was called.
  if (int code = Strike("create in folder")) return code;
  return real_.CreateUnfinishedIn(folder, name, file);
}

int FaultPlatform::CountProcessors(int* count) {
  if (int code = Strike("count processors")) return code;
  return real_.CountProcessors(count);
}
