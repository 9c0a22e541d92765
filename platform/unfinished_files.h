// The unfinished files this process has made (a site's "<page>.tmp") and
// not yet renamed into place or removed, so that a run that memory ends
// removes them on its way out rather than leaving them to the next run.
//
// The table is the one process-wide state of the platform, and must be: the
// new-handler and the stack fault handler that end such a run are handed
// nothing, and may neither allocate nor take a lock, so the table is fixed
// storage, its slots claimed and freed by atomic state alone. More files at
// once than it has slots, or a longer name, are simply not remembered.
#ifndef VELLOMAR_PLATFORM_UNFINISHED_FILES_H_
#define VELLOMAR_PLATFORM_UNFINISHED_FILES_H_

#include <atomic>
#include <cstdint>

// Char: the platform's name unit; a slot holds a folder (compared) and a
// file handle (not compared) with the name.
template <typename Char, int kSlots, int kNameCapacity>
class UnfinishedFiles {
 public:
  // False when no slot is free or the name, NUL ended, is too long.
  bool Remember(std::intptr_t folder, std::intptr_t file, const Char* name) {
    int length = 0;
    while (name[length] != 0) {
      if (++length >= kNameCapacity) return false;
    }
    for (Slot& slot : slots_) {
      int free = kFree;
      if (!slot.state.compare_exchange_strong(free, kFilling,
                                              std::memory_order_acquire)) {
        continue;
      }
      slot.folder = folder;
      slot.file = file;
      for (int i = 0; i <= length; ++i) slot.name[i] = name[i];
      slot.state.store(kFilled, std::memory_order_release);
      return true;
    }
    return false;
  }

  // The slot of that folder and name freed, when there is one.
  void Forget(std::intptr_t folder, const Char* name) {
    for (Slot& slot : slots_) {
      if (slot.state.load(std::memory_order_acquire) != kFilled ||
          slot.folder != folder || !Same(slot.name, name)) {
        continue;
      }
      int filled = kFilled;
      if (slot.state.compare_exchange_strong(filled, kFree,
                                             std::memory_order_release)) {
        return;
      }
    }
  }

  // Calls remove(folder, file, name) for each file remembered: only what a
  // signal handler may do, no allocation, no lock.
  template <typename Remove>
  void RemoveAll(Remove remove) {
    for (Slot& slot : slots_) {
      if (slot.state.load(std::memory_order_acquire) != kFilled) continue;
      remove(slot.folder, slot.file, slot.name);
    }
  }

  int Count() const {
    int count = 0;
    for (const Slot& slot : slots_) {
      if (slot.state.load(std::memory_order_acquire) == kFilled) ++count;
    }
    return count;
  }

 private:
  enum : int { kFree, kFilling, kFilled };
  struct Slot {
    std::atomic<int> state{kFree};
    std::intptr_t folder = 0;
    std::intptr_t file = 0;
    Char name[kNameCapacity] = {};
  };
  static_assert(std::atomic<int>::is_always_lock_free);

  static bool Same(const Char* a, const Char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
  }

  Slot slots_[kSlots];
};

#endif  // VELLOMAR_PLATFORM_UNFINISHED_FILES_H_
