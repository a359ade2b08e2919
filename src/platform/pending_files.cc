#include "platform/pending_files.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace rondix {
namespace {

// Free -> Filling (the owner writes the record) -> Live -> Free again, or Live -> Removing
// (AbandonPendingFiles() holds it) -> Removed -> Free. Only the owner frees a slot, so a
// slot is never taken by a new owner while the old one still refers to it.
enum SlotState : int { kFree, kFilling, kLive, kRemoving, kRemoved };

struct Slot {
  std::atomic<int> state{kFree};
  int folderFd = -1;
  char name[kPendingNameLimit + 1] = {};
};

// Enough for one file per thread on any machine we run on; a full table only refuses.
constexpr int kSlots = 512;
Slot slots[kSlots];
std::atomic<bool> abandoned{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the table is used from signal handlers");

}  // namespace

int RegisterPendingFile(int folderFd, std::string_view name) {
  if (name.empty() || name.size() > kPendingNameLimit || abandoned.load()) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    slots[i].folderFd = folderFd;
    std::memcpy(slots[i].name, name.data(), name.size());
    slots[i].name[name.size()] = '\0';
    slots[i].state.store(kLive);
    return i;
  }
  return -1;
}

void ForgetPendingFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  for (;;) {
    int expected = kLive;
    if (slots[slot].state.compare_exchange_strong(expected, kFree)) return;
    if (expected == kRemoved) {
      slots[slot].state.store(kFree);
      return;
    }
    sched_yield();  // a removal is running on this slot; it takes one unlinkat
  }
}

void AbandonPendingFiles() {
  abandoned.store(true);
  for (Slot& slot : slots) {
    int expected = kLive;
    if (!slot.state.compare_exchange_strong(expected, kRemoving)) continue;
    unlinkat(slot.folderFd, slot.name, 0);
    slot.state.store(kRemoved);
  }
}

bool PendingFilesAbandoned() { return abandoned.load(); }

}  // namespace rondix
