// A test-only Platform: wraps the real one and makes the k-th call of a run
// fail with a chosen error code. The unit tests and the test build of the
// driver (tests/vellomar_faulty.cc) link it; the shipped program never does.
#ifndef VELLOMAR_PLATFORM_FAULT_SEAM_H_
#define VELLOMAR_PLATFORM_FAULT_SEAM_H_

#include <functional>
#include <mutex>
#include <utility>

#include "platform/platform.h"

// The trace holds the names of the first kFaultTraceCapacity calls.
constexpr long kFaultTraceCapacity = 4096;

class FaultPlatform final : public Platform {
 public:
  explicit FaultPlatform(Platform& real) : real_(real) {}

  // k counts from 1 over every call (open, read, write, close, truncate,
  // seek, the temporary file's open, lock, the console's wide reads and
  // writes, allocate, inspect, probe page, rename, remove, list folder,
  // make folder, inspect name, open folder, create in folder, count
  // processors);
  // k = 0 disarms. Calls from several threads are counted one at a time,
  // in the order they come.
  void Arm(long k, int code) {
    armed_ = k;
    code_ = code;
  }
  // Calls hold just before the k-th call is made (and struck, when armed),
  // so a test can change the files under a run at a point of its choosing.
  void HoldAt(long k, std::function<void()> hold) {
    holdAt_ = k;
    hold_ = std::move(hold);
  }
  // Calls counted so far, and the name of the k-th.
  long Count() const { return count_; }
  const char* TraceAt(long k) const;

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
  void Release(char* memory) override { real_.Release(memory); }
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

 private:
  // Counts the call; its error code when it is the armed one, else 0.
  int Strike(const char* operation);

  Platform& real_;
  std::mutex strike_;
  long armed_ = 0;
  int code_ = 0;
  long holdAt_ = 0;
  std::function<void()> hold_;
  long count_ = 0;
  const char* trace_[kFaultTraceCapacity] = {};
};

#endif  // VELLOMAR_PLATFORM_FAULT_SEAM_H_
