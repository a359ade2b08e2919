/*
 * Tests FolderEvents against a scratch folder. Two files are written, one of them saved by
 * renaming, then a subfolder is made and a file removed, and six notices are expected in order,
 * all under the one watch. It also checks the wording for full watch limits and which file-system
 * types are named as remote.
 */
#include "platform/folder_events.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "platform/remote_file_system.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

// Reads until `count` notices have come: the kernel's own latch, no time involved.
std::vector<FolderEvent> ReadEvents(FolderEvents& events, size_t count) {
  std::vector<FolderEvent> read;
  // Polls with no timeout until enough notices have come. Too few notices hang the test rather
  // than depending on timing; a poll error or a failed Read ends the loop.
  while (read.size() < count) {
    pollfd p{events.fd(), POLLIN, 0};
    if (poll(&p, 1, -1) < 0 || !events.Read(read)) break;
  }
  return read;
}

TEST(FolderEventsTest, TellsWhatHappenedToTheNamesOfAWatchedFolder) {
  fixture::ScratchFolder scratch;
  FolderEvents events;
  ASSERT_GE(events.fd(), 0) << events.error();
  const int watch = events.Watch(scratch.path());
  ASSERT_GE(watch, 0);
  // Watching a folder that is already watched returns the same watch.
  EXPECT_EQ(events.Watch(scratch.path()), watch);  // the same folder, the same watch

  // Each stream is a temporary that closes at the end of its statement, so IN_CLOSE_WRITE arrives
  // before the next step. The IN_CREATE of the file is dropped by ChangeOf.
  std::ofstream(scratch.File("a.tga")) << "written";
  std::ofstream(scratch.File("b.part")) << "saved";
  // The rename gives Gone for b.part (IN_MOVED_FROM) and then MovedIn for b.tga.
  ASSERT_EQ(std::rename(scratch.File("b.part").c_str(), scratch.File("b.tga").c_str()), 0);
  // IN_CREATE with IN_ISDIR is the only create kept, as Created with isFolder set.
  ASSERT_EQ(mkdir(scratch.File("sub").c_str(), 0755), 0);
  // Removing the file gives Gone.
  ASSERT_EQ(unlink(scratch.File("a.tga").c_str()), 0);

  const struct {
    FolderChange change;
    std::string name;
    bool isFolder;
  } expected[] = {
      {FolderChange::Written, "a.tga", false}, {FolderChange::Written, "b.part", false},
      {FolderChange::Gone, "b.part", false},   {FolderChange::MovedIn, "b.tga", false},
      {FolderChange::Created, "sub", true},    {FolderChange::Gone, "a.tga", false},
  };
  const std::vector<FolderEvent> read = ReadEvents(events, std::size(expected));
  ASSERT_EQ(read.size(), std::size(expected));
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read[i].watch, watch);
    EXPECT_EQ(read[i].change, expected[i].change);
    EXPECT_EQ(read[i].name, expected[i].name);
    EXPECT_EQ(read[i].isFolder, expected[i].isFolder);
  }

  // The folder itself going ends its watch.
  ASSERT_EQ(rmdir(scratch.File("sub").c_str()), 0);
  // The subfolder was never watched and is now removed, so Watch fails with ENOENT.
  const int subWatch = events.Watch(scratch.File("sub"));
  EXPECT_LT(subWatch, 0);
  EXPECT_EQ(errno, ENOENT);
}

TEST(FolderEventsTest, AFullWatchLimitNamesTheSettingToRaise) {
  EXPECT_NE(WatchFailureReason(ENOSPC).find("fs.inotify.max_user_watches"), std::string::npos);
  EXPECT_NE(WatchFailureReason(EMFILE).find("fs.inotify.max_user_instances"), std::string::npos);
  EXPECT_EQ(WatchFailureReason(EACCES), "Permission denied");
}

TEST(FolderEventsTest, FileSystemsWithoutNoticesOfOtherMachinesAreNamed) {
  EXPECT_EQ(RemoteFileSystemName(0x6969L), "NFS");
  EXPECT_EQ(RemoteFileSystemName(static_cast<long>(0xFF534D42L)), "CIFS");
  EXPECT_EQ(RemoteFileSystemName(0x65735546L), "FUSE");
  EXPECT_EQ(RemoteFileSystemName(0xEF53L), "");      // ext4
  EXPECT_EQ(RemoteFileSystemName(0x01021994L), "");  // tmpfs
}

}  // namespace
}  // namespace rondix
