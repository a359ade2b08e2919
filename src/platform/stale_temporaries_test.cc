/*
 * Checks that temporary names record their owner and fit in 255 bytes, and that other names give
 * no owner. It also checks that sweeping a scratch folder removes only regular files whose owner
 * has ended on this system, and that this happens once per folder until ForgetSweptFolders().
 */
#include "platform/stale_temporaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "support/ended_process.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

using fixture::ScratchFolder;
namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  // directory_iterator skips "." and "..", but hidden names are included.
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

using fixture::EndedProcess;

TEST(TemporaryNames, RecordTheirOwnerAndStayWithinTheNameLimit) {
  const TemporaryOwner self = ThisProcess();
  EXPECT_EQ(self.pid, getpid());
  // The start must be nonzero, because the reused case below subtracts one from it.
  EXPECT_NE(self.start, 0u);
  EXPECT_EQ(ProcessStartTime(getpid()), self.start);

  // This owner gives "." plus 200 bytes plus ".rondix-" plus
  // "4194304-18446744073709551615-ffffffff-" plus "abc123": 253 bytes, within the 255-byte limit.
  const TemporaryOwner largest{4194304, UINT64_MAX, 0xffffffffu};
  struct Case {
    std::string name;
    TemporaryOwner owner;
  } cases[] = {
      {"a.png", self},
      {"x.rondix-1-2-00000000-abcdef.png", self},  // our mark inside the name itself
      {std::string(255, 'n'), largest},
  };
  for (const Case& c : cases) {
    const std::string temporary = TemporaryFileName(c.name, c.owner, "abc123");
    EXPECT_LE(temporary.size(), 255u) << c.name;
    // rfind(..., 0) == 0 checks the prefix: the name cut to 200 bytes, followed by the mark.
    EXPECT_EQ(temporary.rfind("." + c.name.substr(0, 200) + ".rondix-", 0), 0u) << temporary;
    EXPECT_EQ(TemporaryOwnerOf(temporary), c.owner) << temporary;
  }
  // Each name breaks one rule: no leading dot, missing fields, no leading dot, nothing before the
  // mark, a 5-character random part, a non-digit pid, a 7-digit system, pid 0, uppercase hex.
  for (const char* other : {"a.png", ".a.png.rondix-abc123", "a.png.rondix-1-2-0000000a-abc123",
                            ".rondix-1-2-0000000a-abc123", ".a.rondix-1-2-0000000a-abc12",
                            ".a.rondix-x-2-0000000a-abc123", ".a.rondix-1-2-000000a-abc123",
                            ".a.rondix-0-2-0000000a-abc123", ".a.rondix-1-2-0000000A-abc123"}) {
    EXPECT_FALSE(TemporaryOwnerOf(other).has_value()) << other;
  }
}

// Only the temporaries of processes known to have ended on this system go; a live process's
// own (this test's) stays, and so does anything that is not a plain temporary file.
TEST(StaleTemporaries, GoOnlyWhenTheirProcessHasEnded) {
  const TemporaryOwner self = ThisProcess();
  const TemporaryOwner ended = EndedProcess();
  TemporaryOwner reused = self;  // this process's id, from an earlier process
  // Same pid, different start: kill() finds this live process, so only the start mismatch marks
  // the owner as ended.
  reused.start = self.start - 1;
  TemporaryOwner elsewhere = ended;  // another machine or container sharing the folder
  // One flipped bit in the system mark makes OwnerEnded refuse this owner, even though it has
  // ended.
  elsewhere.system ^= 1;
  TemporaryOwner parent = self;
  parent.pid = getppid();
  // The parent is alive and its start time matches, or /proc gives none, which counts as unknown;
  // either way its file stays.
  parent.start = ProcessStartTime(parent.pid).value_or(0);

  enum Kind { File, Folder, Link };
  struct Case {
    const char* what;
    TemporaryOwner owner;
    Kind kind;
    bool removed;
  } cases[] = {
      {"ended", ended, File, true},
      {"reused id", reused, File, true},
      {"this process", self, File, false},
      {"live parent", parent, File, false},
      {"other system", elsewhere, File, false},
      {"folder", ended, Folder, false},
      {"link", ended, Link, false},
  };
  ScratchFolder dir;
  // A plain file, and a name without owner fields, are not temporaries and always stay.
  std::set<std::string> kept = {"a.png", ".a.png.rondix-abc123"};
  for (const std::string& name : kept) std::ofstream(dir.File(name)) << "x";
  int expected = 0;
  for (const Case& c : cases) {
    // Each name carries its case's owner; for the folder and link cases, only the entry's type
    // keeps it.
    const std::string name = TemporaryFileName(std::string(c.what) + ".png", c.owner, "abc123");
    switch (c.kind) {
      case File: std::ofstream(dir.File(name)) << "partial"; break;
      case Folder: ASSERT_EQ(mkdir(dir.File(name).c_str(), 0755), 0); break;
      case Link: ASSERT_EQ(symlink("a.png", dir.File(name).c_str()), 0); break;
    }
    if (c.removed) {
      ++expected;
    } else {
      kept.insert(name);
    }
  }
  const int folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Only files are counted; the folder and the link named like ended temporaries are left in
  // place.
  EXPECT_EQ(RemoveStaleTemporaries(folder), expected);
  EXPECT_EQ(Names(dir.path()), kept);

  // Once per folder and run: a stale file that appears later stays until the next run.
  const std::string first = TemporaryFileName("b.png", ended, "first1");
  const std::string later = TemporaryFileName("c.png", ended, "later1");
  std::ofstream(dir.File(first)) << "x";
  // RemoveStaleTemporaries above does not record the folder as swept, so this call lists it and
  // removes the file.
  RemoveStaleTemporariesOnce(folder, dir.path());
  EXPECT_FALSE(fs::exists(dir.File(first)));
  std::ofstream(dir.File(later)) << "x";
  // Same device, inode and path key, so this call returns at once and the later file stays.
  RemoveStaleTemporariesOnce(folder, dir.path());
  EXPECT_TRUE(fs::exists(dir.File(later)));
  ForgetSweptFolders();  // a new run
  RemoveStaleTemporariesOnce(folder, dir.path());
  EXPECT_FALSE(fs::exists(dir.File(later)));
  close(folder);

  // openat() on -1 fails, so -1 comes back before any listing.
  EXPECT_EQ(RemoveStaleTemporaries(-1), -1);
}

}  // namespace
}  // namespace rondix
