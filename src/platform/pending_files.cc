#include "platform/pending_files.h"

#include <fcntl.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <new>

namespace rondix {
namespace {

// Free -> Filling (the owner writes the record) -> Making (the file may appear at any moment)
// -> Live -> Free again, or Live -> Removing (AbandonPendingFiles() holds it) -> Removed ->
// Free. Making -> Removed when a stop runs in a handler on the maker's own thread. Only the
// owner frees a slot, so a slot is never taken by a new owner while the old one refers to it.
enum SlotState : int { kFree, kFilling, kMaking, kLive, kRemoving, kRemoved };

// A slot's state is waited on with a futex: the wait may last as long as a system call on a
// frozen mount, and it runs in signal handlers, where nothing else that sleeps is allowed.
void WaitWhile(std::atomic<int>& state, int value) {
  static_assert(sizeof(std::atomic<int>) == sizeof(int));
  syscall(SYS_futex, reinterpret_cast<int*>(&state), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr,
          0);
}

void WakeAll(std::atomic<int>& state) {
  syscall(SYS_futex, reinterpret_cast<int*>(&state), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr,
          0);
}

}  // namespace

struct PendingFile {
  std::atomic<int> state{kFree};
  std::atomic<pid_t> maker{0};  // the thread that makes the file
  int folderFd = -1;
  char name[kPendingNameLimit + 1] = {};
};

namespace {

constexpr int kChunkSlots = 64;

struct Chunk {
  PendingFile slots[kChunkSlots];
  std::atomic<Chunk*> next{nullptr};
};

Chunk first;
std::atomic<bool> abandoned{false};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<pid_t>::is_always_lock_free &&
                  std::atomic<Chunk*>::is_always_lock_free,
              "the record is walked from signal handlers");

// A free slot, taken; a new chunk at the end of the list when every slot is in use.
PendingFile* TakeSlot() {
  for (Chunk* chunk = &first;;) {
    for (PendingFile& slot : chunk->slots) {
      int expected = kFree;
      if (slot.state.compare_exchange_strong(expected, kFilling)) return &slot;
    }
    Chunk* next = chunk->next.load();
    if (next == nullptr) {
      auto* fresh = new (std::nothrow) Chunk;
      if (fresh == nullptr) return nullptr;
      // Another thread may have added one meanwhile: then use that one.
      if (chunk->next.compare_exchange_strong(next, fresh)) {
        next = fresh;
      } else {
        delete fresh;
      }
    }
    chunk = next;
  }
}

void Remove(PendingFile& slot, pid_t self) {
  for (;;) {
    int state = slot.state.load();
    if (state == kLive) {
      if (!slot.state.compare_exchange_strong(state, kRemoving)) continue;
      unlinkat(slot.folderFd, slot.name, 0);
      slot.state.store(kRemoved);
      WakeAll(slot.state);  // an owner forgetting the slot waits for the removal
      return;
    }
    if (state != kMaking) return;
    if (slot.maker.load() != self) {
      WaitWhile(slot.state, kMaking);  // the maker is one system call away from Live or Free
      continue;
    }
    // A handler on the maker's own thread: the making waits for us, done or not yet begun.
    unlinkat(slot.folderFd, slot.name, 0);
    if (slot.state.compare_exchange_strong(state, kRemoved)) return;
  }
}

}  // namespace

PendingFile* RegisterPendingFile(int folderFd, std::string_view name) {
  if (name.empty() || name.size() > kPendingNameLimit || abandoned.load()) return nullptr;
  PendingFile* slot = TakeSlot();
  if (slot == nullptr) return nullptr;
  slot->folderFd = folderFd;
  std::memcpy(slot->name, name.data(), name.size());
  slot->name[name.size()] = '\0';
  slot->maker.store(gettid());
  slot->state.store(kMaking);
  // Checked after Making is visible: a stop that began before either sees the slot (and
  // waits for the making) or is seen here (and nothing is made).
  if (abandoned.load()) {
    ForgetPendingFile(slot);
    return nullptr;
  }
  return slot;
}

bool PendingFileMade(PendingFile* file) {
  int expected = kMaking;
  file->state.compare_exchange_strong(expected, kLive);  // fails only once a stop removed it
  // A stop waits for the making only after it has said so here: no wake-up while none is.
  if (!abandoned.load()) return true;
  WakeAll(file->state);
  return false;
}

void ForgetPendingFile(PendingFile* file) {
  if (file == nullptr) return;
  for (;;) {
    int state = file->state.load();
    if (state == kRemoving) {
      WaitWhile(file->state, kRemoving);  // a removal is running on this slot: one unlinkat
      continue;
    }
    if (file->state.compare_exchange_strong(state, kFree)) {
      if (state == kMaking && abandoned.load()) WakeAll(file->state);
      return;
    }
  }
}

void AbandonPendingFiles() {
  abandoned.store(true);
  const pid_t self = gettid();
  for (Chunk* chunk = &first; chunk != nullptr; chunk = chunk->next.load()) {
    for (PendingFile& slot : chunk->slots) Remove(slot, self);
  }
}

bool PendingFilesAbandoned() { return abandoned.load(); }

void AllowPendingFilesAgain() { abandoned.store(false); }

}  // namespace rondix
