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

  // Around the making of a file and its Remember: false once the process
  // is ending, when no file may be made any more; true must be followed by
  // DoneMaking.
  bool StartMaking() {
    making_.fetch_add(1);
    if (!ending_.load()) return true;
    making_.fetch_sub(1);
    return false;
  }
  void DoneMaking() { making_.fetch_sub(1); }

  // The process ends: no file is made from here on, and once those being
  // made are remembered (pause() between looks, at most kPatience times,
  // so that a thread stopped while making one cannot hold the end up),
  // remove(folder, file, name) is called for each file remembered. Only
  // what a signal handler may do: no allocation, no lock.
  template <typename Remove, typename Pause>
  void RemoveAll(Remove remove, Pause pause) {
    ending_.store(true);
    for (int i = 0; i < kPatience && making_.load() != 0; ++i) pause();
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
  static constexpr int kPatience = 1000;
  struct Slot {
    std::atomic<int> state{kFree};
    std::intptr_t folder = 0;
    std::intptr_t file = 0;
    Char name[kNameCapacity] = {};
  };
  static_assert(std::atomic<int>::is_always_lock_free &&
                std::atomic<bool>::is_always_lock_free);

  static bool Same(const Char* a, const Char* b) {
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return *a == *b;
  }

  Slot slots_[kSlots];
  // Sequentially consistent, both: a thread that starts making a file
  // after the end began sees it, or the end waits for that file.
  std::atomic<bool> ending_{false};
  std::atomic<int> making_{0};
};

#endif  // VELLOMAR_PLATFORM_UNFINISHED_FILES_H_
