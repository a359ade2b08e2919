/*
 * Names temporary files after the process that writes them, and sweeps folders of those whose
 * process has ended. TemporaryFileName builds a name from ThisProcess(), TemporaryOwnerOf parses
 * the owner back out, and OwnerEnded checks that owner against kill() and /proc.
 * RemoveStaleTemporaries lists a folder and unlinks each regular file that passes both checks.
 * RemoveStaleTemporariesOnce records each swept folder in a set guarded by a mutex, so a folder is
 * listed only once until ForgetSweptFolders() clears the set.
 */
#include "platform/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <mutex>
#include <set>
#include <tuple>

#include "platform/regular_file.h"

namespace rondix {
namespace {

constexpr std::string_view kMark = ".rondix-";
constexpr size_t kNamePart = 200;
constexpr size_t kRandomLength = 6;
constexpr size_t kSystemLength = 8;

// Hashes byte by byte, xor then multiply; the seed parameter lets calls chain, so several texts
// fold into one value.
uint32_t Fnv1a(std::string_view bytes, uint32_t hash = 2166136261u) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

// A piece that cannot be read adds nothing but its separator. The newlines keep, for example,
// machine "ab" with host "c" apart from "a" with "bc".
uint32_t SystemMark() {
  std::string machine;
  ReadRegularFile("/etc/machine-id", 4096, machine);
  // Zero-filled and read with one byte to spare, so the text always ends in a null, where the
  // string_view conversion below stops.
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  char space[64] = {};
  [[maybe_unused]] const ssize_t n = readlink("/proc/self/ns/pid", space, sizeof space - 1);
  uint32_t hash = Fnv1a(machine);
  hash = Fnv1a(std::string_view("\n"), hash);
  hash = Fnv1a(host, hash);
  hash = Fnv1a(std::string_view("\n"), hash);
  return Fnv1a(space, hash);
}

bool AllOf(std::string_view text, bool (*good)(char)) {
  // Empty text fails, so an empty field between two dashes is never accepted.
  if (text.empty()) return false;
  for (const char c : text) {
    if (!good(c)) return false;
  }
  return true;
}
bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Hex(char c) { return Digit(c) || (c >= 'a' && c <= 'f'); }
bool LetterOrDigit(char c) { return Digit(c) || (c >= 'a' && c <= 'z'); }

template <typename Number>
bool ParseNumber(std::string_view text, Number& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // Fails on any leftover text and on overflow: "12x" fails, and so does a start beyond 64 bits.
  return error == std::errc() && end == text.data() + text.size();
}

// Splits off the text after the last '-'; false when there is none.
bool TakeLast(std::string_view& rest, std::string_view& field) {
  // For "12-34-ab" the field becomes "ab" and rest becomes "12-34".
  const size_t dash = rest.rfind('-');
  if (dash == std::string_view::npos) return false;
  field = rest.substr(dash + 1);
  rest = rest.substr(0, dash);
  return true;
}

}  // namespace

std::optional<uint64_t> ProcessStartTime(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  std::string stat;
  if (ReadRegularFile(path, 4096, stat)) return std::nullopt;
  // The name in parentheses may hold anything; the fields count from the last ')'.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(stat).substr(close + 1);
  // Field 3 (the state) comes first; the start time is field 22.
  for (int field = 3; field <= 22; ++field) {
    const size_t begin = rest.find_first_not_of(' ');
    if (begin == std::string_view::npos) return std::nullopt;
    rest = rest.substr(begin);
    // When no space follows, find() gives npos, and min() turns that into the end of the text.
    const size_t end = std::min(rest.find(' '), rest.size());
    if (field == 22) {
      uint64_t start = 0;
      if (!ParseNumber(rest.substr(0, end), start)) return std::nullopt;
      return start;
    }
    rest = rest.substr(end);
  }
  return std::nullopt;
}

TemporaryOwner ThisProcess() {
  // Worked out once per process; a child made by fork() works out its own.
  static std::mutex lock;
  static TemporaryOwner known;
  std::lock_guard<std::mutex> guard(lock);
  const pid_t pid = getpid();
  if (known.pid != pid) {
    // A pid of 0 marks the first call; the system mark is computed only then.
    if (known.pid == 0) known.system = SystemMark();
    known.pid = pid;
    // 0 when /proc gives no start time; names made afterwards record that 0.
    known.start = ProcessStartTime(pid).value_or(0);
  }
  return known;
}

std::string TemporaryFileName(std::string_view name, const TemporaryOwner& owner,
                              std::string_view random) {
  // The longest fields text is 11 + 1 + 20 + 1 + 8 + 1 = 42 bytes, well within 64.
  char fields[64];
  std::snprintf(fields, sizeof fields, "%d-%llu-%08x-", static_cast<int>(owner.pid),
                static_cast<unsigned long long>(owner.start), owner.system);
  std::string result = ".";
  // With a 7-digit pid and a 20-digit start, the result is 1 + 200 + 8 + 38 + 6 = 253 bytes.
  result += name.substr(0, kNamePart);
  result += kMark;
  result += fields;
  result += random;
  return result;
}

std::optional<TemporaryOwner> TemporaryOwnerOf(std::string_view fileName) {
  if (!fileName.starts_with('.')) return std::nullopt;
  const size_t mark = fileName.rfind(kMark);
  // mark < 2 needs at least one byte of name after the leading dot. rfind takes the last mark, so
  // a name that itself contains ".rondix-" still parses, because the fields and the random part
  // hold no dots.
  if (mark == std::string_view::npos || mark < 2) return std::nullopt;
  std::string_view rest = fileName.substr(mark + kMark.size());
  std::string_view random, system, start, pid;
  // Fields come off from the right. For ".a.rondix-12-345-0000abcd-abc123" that gives random
  // "abc123", system "0000abcd", start "345", and the pid "12" is what remains; extra dashes left
  // in the pid then fail the digit check.
  if (!TakeLast(rest, random) || !TakeLast(rest, system) || !TakeLast(rest, start)) {
    return std::nullopt;
  }
  pid = rest;
  TemporaryOwner owner;
  // The character checks reject what from_chars alone would accept: a leading '-' in the signed
  // pid, and uppercase hex in the system mark.
  if (random.size() != kRandomLength || !AllOf(random, LetterOrDigit) ||
      system.size() != kSystemLength || !AllOf(system, Hex) || !AllOf(start, Digit) ||
      !AllOf(pid, Digit) || !ParseNumber(pid, owner.pid) || owner.pid <= 0 ||
      !ParseNumber(start, owner.start) || !ParseNumber(system, owner.system, 16)) {
    return std::nullopt;
  }
  return owner;
}

bool OwnerEnded(const TemporaryOwner& owner) {
  const TemporaryOwner self = ThisProcess();
  // The system is compared first, so files from another machine or namespace are kept whatever
  // their pid says.
  if (owner.system != self.system || owner.pid <= 0) return false;
  // This process's own temporaries may still be in use.
  if (owner == self) return false;
  // Signal 0 only asks whether the process exists; other users' processes answer EPERM.
  if (kill(owner.pid, 0) != 0 && errno == ESRCH) return true;
  // The process is alive, or belongs to another user. A different start time means its id was
  // reused by a later process; nullopt means unknown, which keeps the file.
  const std::optional<uint64_t> start = ProcessStartTime(owner.pid);
  return start.has_value() && *start != owner.start;
}

int RemoveStaleTemporaries(int folderFd) {
  // A fresh descriptor to the same folder: closedir() closes the one fdopendir() took, leaving the
  // caller's folderFd open, and the listing gets its own read position.
  const int listFd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return -1;
  DIR* folder = fdopendir(listFd);
  if (folder == nullptr) {
    close(listFd);
    return -1;
  }
  int removed = 0;
  while (const dirent* entry = readdir(folder)) {
    // Only names that start with a dot, and only entries listed as regular or untyped, because
    // some file systems give no type. Links and folders are skipped here.
    if (entry->d_name[0] != '.' || (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)) {
      continue;
    }
    const std::optional<TemporaryOwner> owner = TemporaryOwnerOf(entry->d_name);
    if (!owner || !OwnerEnded(*owner)) continue;
    struct stat info {};
    // An untyped entry is checked without following links, so a link or folder named like a
    // temporary stays. This stat runs only for entries that already passed the owner check.
    if (entry->d_type == DT_UNKNOWN &&
        (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
         !S_ISREG(info.st_mode))) {
      continue;
    }
    // A failed unlink, for example when another process removed the file first, is not counted.
    if (unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
  }
  closedir(folder);
  return removed;
}

namespace {

std::mutex sweptLock;
std::set<std::tuple<dev_t, ino_t, std::string>> swept;  // under sweptLock

}  // namespace

void RemoveStaleTemporariesOnce(int folderFd, const std::string& path) {
  struct stat info {};
  if (fstat(folderFd, &info) != 0) return;
  const std::tuple<dev_t, ino_t, std::string> key{info.st_dev, info.st_ino, path};
  {
    std::lock_guard<std::mutex> guard(sweptLock);
    // The key is inserted before the sweep, and the lock is not held during it. A concurrent call
    // for the same folder therefore returns at once, and sweeps of different folders do not wait
    // on each other.
    if (!swept.insert(key).second) return;
  }
  // A folder that could not be listed (no descriptor left, say) is tried again next time.
  if (RemoveStaleTemporaries(folderFd) < 0) {
    std::lock_guard<std::mutex> guard(sweptLock);
    swept.erase(key);
  }
}

void RemoveStaleTemporariesOnce(const std::string& path) {
  if (path.empty()) return;
  std::string folder = path;
  while (folder.size() > 1 && folder.ends_with('/')) folder.pop_back();
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  RemoveStaleTemporariesOnce(fd, folder);
  close(fd);
}

void ForgetSweptFolders() {
  std::lock_guard<std::mutex> guard(sweptLock);
  swept.clear();
}

}  // namespace rondix
