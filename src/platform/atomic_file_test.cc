/*
 * Tests FileReplacement, ReplaceFileContents and FollowLinks against real folders made by
 * ScratchFolder, running most cases once per TemporaryKind because the outcome should not depend
 * on the kind. Small helpers write files with a set mode, list a folder's names and read modes, so
 * each test checks both the content that lands and that no temporary file is left behind. Stops
 * and kills run in forked children: InterruptedChild holds a writer half-way on a pipe before
 * signalling it, and the abandoning test forks so that AbandonPendingFiles never reaches this test
 * process.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/pending_files.h"
#include "platform/stale_temporaries.h"
#include "platform/stop_signals.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

using fixture::ScratchFolder;
namespace fs = std::filesystem;

using fixture::ReadAll;

// Writes through a temporary ofstream, then sets the mode with chmod so the umask cannot narrow
// the mode asked for.
void WriteText(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

// Keeps only the last path component, so results compare against bare names; the std::set sorts
// them, which the temporary-name check below relies on.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type
// bits, so the result compares directly with modes such as 0640.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// The mode a plain create gives in `folder`, whatever umask or default ACL is in force.
mode_t NewFileMode(const std::string& folder) {
  // Asks for 0666 and lets the umask or default ACL trim it; O_EXCL makes the probe fail rather
  // than reuse an existing file.
  const std::string probe = folder + "/probe";
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  EXPECT_GE(fd, 0);
  close(fd);
  const mode_t mode = ModeOf(probe);
  unlink(probe.c_str());
  return mode;
}

// Probes the folder itself: where the kernel or its file system lacks O_TMPFILE the open fails and
// the answer is false.
bool FolderHasUnnamedFiles(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

constexpr TemporaryKind kKinds[] = {TemporaryKind::PreferUnnamed, TemporaryKind::Named};

TEST(FileReplacement, NewFileGetsTheModeOfAnyNewFileAndOldFileKeepsItsOwn) {
  for (TemporaryKind kind : kKinds) {
    ScratchFolder dir;
    FileReplacement fresh(dir.File("new.png"), kind);
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    ASSERT_EQ(write(fresh.fd(), "abc", 3), 3);
    ASSERT_TRUE(fresh.Commit());
    // A committed replacement is finished, so ok() turns false even though Commit succeeded.
    EXPECT_FALSE(fresh.ok());
    EXPECT_EQ(ReadAll(dir.File("new.png")), "abc");
    EXPECT_EQ(ModeOf(dir.File("new.png")), NewFileMode(dir.path()));

    // The same file is replaced three times, each time after WriteText has given it a new mode,
    // and each replacement must keep that mode.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}}) {
      WriteText(dir.File("old.png"), "old", mode);
      ASSERT_TRUE(ReplaceFileContents(dir.File("old.png"), "newer"));
      EXPECT_EQ(ReadAll(dir.File("old.png")), "newer");
      EXPECT_EQ(ModeOf(dir.File("old.png")), mode);
    }
    // Only the two targets remain, so neither kind leaves its temporary file behind.
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"new.png", "old.png"}));
  }
}

TEST(FileReplacement, WritesThroughAStreamAsWell) {
  ScratchFolder dir;
  WriteText(dir.File("a.ini"), "old");
  FileReplacement out(dir.File("a.ini"));
  std::FILE* stream = out.Stream();
  ASSERT_NE(stream, nullptr);
  std::fputs("new content", stream);
  // Nothing flushed the stream before this point, so the content can only reach the target through
  // Commit's own flush of the stream.
  ASSERT_TRUE(out.Commit());
  EXPECT_EQ(ReadAll(dir.File("a.ini")), "new content");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.ini"});
}

// Files flushed together, on one file system or several, through a descriptor or a stream:
// each is then put in place whole by its rename; one that had failed stays failed.
TEST(FileReplacement, FilesFlushedTogetherArePutInPlaceWhole) {
  ScratchFolder dir;
  // A second folder on /dev/shm where it exists, so the group passed to FlushAll spans two file
  // systems.
  ScratchFolder other(fs::exists("/dev/shm") ? "/dev/shm" : "");
  std::vector<std::string> paths;
  for (int i = 0; i < 6; ++i) paths.push_back(dir.File("f" + std::to_string(i) + ".png"));
  paths.push_back(other.File("elsewhere.png"));
  std::vector<std::unique_ptr<FileReplacement>> files;
  for (size_t i = 0; i < paths.size(); ++i) {
    WriteText(paths[i], "old");
    files.push_back(
        std::make_unique<FileReplacement>(paths[i], i % 2 ? TemporaryKind::Named : kKinds[0]));
    const std::string content = "content " + std::to_string(i);
    // Indices 0, 3 and 6 leave their bytes in the stream's buffer; the content check after Commit
    // shows they still arrive.
    if (i % 3 == 0) {
      std::fputs(content.c_str(), files[i]->Stream());  // still in the stream's buffer
    } else {
      ASSERT_EQ(write(files[i]->fd(), content.data(), content.size()),
                static_cast<ssize_t>(content.size()));
    }
  }
  // File 4 is abandoned before the group flush, so its Commit must fail and its target must keep
  // "old".
  files[4]->Abandon();
  // The list starts with a null entry, so FlushAll is run with one among the replacements.
  std::vector<FileReplacement*> together{nullptr};
  for (const auto& file : files) together.push_back(file.get());
  FileReplacement::FlushAll(together);
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_EQ(files[i]->Commit(), i != 4);
    EXPECT_EQ(ReadAll(paths[i]), i != 4 ? "content " + std::to_string(i) : "old");
  }
  // Six targets in dir and one in other, with no temporaries left over, the abandoned one's
  // included.
  EXPECT_EQ(Names(dir.path()).size(), 6u);
  EXPECT_EQ(Names(other.path()).size(), 1u);
}

TEST(FileReplacement, UntilCommittedNothingIsSeenAndAbandoningLeavesTheOldFile) {
  for (TemporaryKind kind : kKinds) {
    ScratchFolder dir;
    WriteText(dir.File("a.png"), "old bytes");
    {
      FileReplacement out(dir.File("a.png"), kind);
      ASSERT_TRUE(out.ok());
      ASSERT_EQ(write(out.fd(), "partial", 7), 7);
      // Bytes written so far are not visible at the target before Commit.
      EXPECT_EQ(ReadAll(dir.File("a.png")), "old bytes");
      const std::set<std::string> names = Names(dir.path());
      if (out.unnamed()) {
        EXPECT_EQ(names, std::set<std::string>{"a.png"});
      } else {
        ASSERT_EQ(names.size(), 2u);
        // A set sorts '.' before 'a', so the first name is the hidden temporary; its name starts
        // with ".a.png.rondix-" and its recorded owner is this process.
        EXPECT_EQ(names.begin()->rfind(".a.png.rondix-", 0), 0u) << *names.begin();
        EXPECT_EQ(TemporaryOwnerOf(*names.begin()), ThisProcess()) << *names.begin();
      }
      // A second Abandon must do nothing, and a Commit after abandoning fails.
      out.Abandon();
      out.Abandon();
      EXPECT_FALSE(out.Commit());
    }
    EXPECT_EQ(ReadAll(dir.File("a.png")), "old bytes");
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.png"});
  }
}

// Where the file system refuses to set modes the file is still replaced; any other failure
// of that step fails the replacement and keeps the old file.
TEST(FileReplacement, AModeTheFileSystemRefusesStillReplacesTheFile) {
  struct Case {
    ModeSetter setMode;
    bool replaced;
  };
  // The setters fail with ENOSYS, EPERM and ENOTSUP, which count as a file system refusing modes
  // and let the replacement go on, and with EIO, which fails it.
  const Case cases[] = {
      {[](int, mode_t) { return errno = ENOSYS, -1; }, true},
      {[](int, mode_t) { return errno = EPERM, -1; }, true},
      {[](int, mode_t) { return errno = ENOTSUP, -1; }, true},
      {[](int, mode_t) { return errno = EIO, -1; }, false},
  };
  for (TemporaryKind kind : kKinds) {
    for (const Case& c : cases) {
      ScratchFolder dir;
      WriteText(dir.File("a.png"), "old bytes");
      FileReplacement out(dir.File("a.png"), kind, c.setMode);
      // The mode is set when the replacement starts, so a failing setter already shows in ok()
      // right after construction.
      EXPECT_EQ(out.ok(), c.replaced);
      if (out.ok()) {
        ASSERT_EQ(write(out.fd(), "new", 3), 3);
      }
      EXPECT_EQ(out.Commit(), c.replaced);
      EXPECT_EQ(ReadAll(dir.File("a.png")), c.replaced ? "new" : "old bytes");
      // Whether replaced or not, no temporary is left in the folder.
      EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.png"});
    }
  }
}

TEST(FileReplacement, UsesUnnamedFilesWhereTheFileSystemHasThem) {
  ScratchFolder dir;
  // Without O_TMPFILE in this folder every temporary is named, so there is nothing to check.
  if (!FolderHasUnnamedFiles(dir.path())) GTEST_SKIP() << "no O_TMPFILE in " << dir.path();
  EXPECT_TRUE(FileReplacement(dir.File("a.png")).unnamed());
  EXPECT_FALSE(FileReplacement(dir.File("a.png"), TemporaryKind::Named).unnamed());
  // What tests use to stand for a file system without unnamed files.
  setenv("RONDIX_TEST_NAMED_TEMPORARIES", "1", 1);
  // With RONDIX_TEST_NAMED_TEMPORARIES set even PreferUnnamed gets a named file; the variable is
  // cleared right after so later tests are unaffected.
  EXPECT_FALSE(FileReplacement(dir.File("a.png")).unnamed());
  unsetenv("RONDIX_TEST_NAMED_TEMPORARIES");
}

// A writer killed between naming and renaming leaves its temporary file; the next write into
// that folder removes it, and never one of a process that still runs.
TEST(FileReplacement, TheFirstWriteIntoAFolderRemovesTemporariesOfEndedWriters) {
  ScratchFolder dir;
  // The child exits at once and is reaped, so its pid names a process that has ended.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  // Same start time as this process but the child's pid, so only the pid marks the owner as ended.
  TemporaryOwner ended = ThisProcess();
  ended.pid = child;
  const std::string stale = TemporaryFileName("a.png", ended, "dead00");
  const std::string live = TemporaryFileName("b.png", ThisProcess(), "live00");
  WriteText(dir.File(stale), "partial");
  WriteText(dir.File(live), "being written");
  // The first write into dir removes the ended writer's temporary and keeps the one owned by this
  // still running process.
  ASSERT_TRUE(ReplaceFileContents(dir.File("a.png"), "picture"));
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"a.png", live}));
}

TEST(FileReplacement, LinksAreFollowedAndStayLinks) {
  ScratchFolder dir;
  ASSERT_EQ(mkdir(dir.File("real").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(dir.File("out").c_str(), 0755), 0);
  WriteText(dir.File("real/picture.png"), "old", 0640);
  // out/a.png -> ../real/b.png (relative) -> <abs>/real/picture.png
  ASSERT_EQ(symlink(dir.File("real/picture.png").c_str(), dir.File("real/b.png").c_str()), 0);
  ASSERT_EQ(symlink("../real/b.png", dir.File("out/a.png").c_str()), 0);
  // A dangling link: nowhere.png does not exist until the replacement creates it.
  ASSERT_EQ(symlink("nowhere.png", dir.File("out/dangling.png").c_str()), 0);

  struct Case {
    const char* path;
    const char* target;  // the file that gets the content, relative to the folder
  } cases[] = {
      {"out/a.png", "real/picture.png"},
      {"real/b.png", "real/picture.png"},
      {"out/dangling.png", "out/nowhere.png"},
  };
  // Each case runs once per kind; every write must reach the final file while the path given stays
  // a link.
  for (TemporaryKind kind : kKinds) {
    for (const Case& c : cases) {
      const std::string content = std::string("through ") + c.path;
      FileReplacement out(dir.File(c.path), kind);
      ASSERT_TRUE(out.ok()) << c.path << ": " << out.error();
      ASSERT_EQ(write(out.fd(), content.data(), content.size()),
                static_cast<ssize_t>(content.size()));
      ASSERT_TRUE(out.Commit()) << c.path;
      EXPECT_EQ(ReadAll(dir.File(c.target)), content) << c.path;
      EXPECT_TRUE(fs::is_symlink(dir.File(c.path))) << c.path;
    }
  }
  // picture.png keeps its 0640 through all four replacements that reach it.
  EXPECT_EQ(ModeOf(dir.File("real/picture.png")), 0640u);
  // The relative link text is untouched, and out/nowhere.png now exists as the dangling link's
  // created target.
  EXPECT_EQ(fs::read_symlink(dir.File("out/a.png")), "../real/b.png");
  EXPECT_EQ(Names(dir.File("out")),
            (std::set<std::string>{"a.png", "dangling.png", "nowhere.png"}));
  EXPECT_EQ(Names(dir.File("real")), (std::set<std::string>{"b.png", "picture.png"}));
}

TEST(FileReplacement, RefusesLoopsFoldersAndOtherNonRegularTargets) {
  ScratchFolder dir;
  // Two links naming each other form a loop that following can never end.
  ASSERT_EQ(symlink("loop2", dir.File("loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", dir.File("loop2").c_str()), 0);
  ASSERT_EQ(mkdir(dir.File("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0644), 0);
  // A trailing slash on the folder name still gives EISDIR, a FIFO gives EINVAL and a missing
  // parent folder gives ENOENT.
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {dir.File("loop1"), ELOOP},          {dir.File("folder"), EISDIR},
      {dir.File("folder") + "/", EISDIR},  {dir.File("fifo"), EINVAL},
      {dir.File("missing/a.png"), ENOENT},
  };
  for (const Case& c : cases) {
    int error = 0;
    EXPECT_FALSE(ReplaceFileContents(c.path, "x", &error)) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  // No refused case created anything: no temporaries beside the four entries and nothing inside
  // the folder.
  EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"fifo", "folder", "loop1", "loop2"}));
  EXPECT_TRUE(fs::is_empty(dir.File("folder")));
}

// A child process starts replacing a big file, stops half-way at a latch (a pipe the parent
// reads) and is then sent `signal`. Returns the child's wait status; `seen` gets the folder's
// names while the child was stopped.
int InterruptedChild(const std::string& target, TemporaryKind kind, int signal,
                     std::set<std::string>& seen) {
  // ready tells the parent the child has written; never is a pipe nobody writes to, so the child's
  // read blocks until the signal arrives.
  int ready[2];
  int never[2];
  if (pipe(ready) != 0 || pipe(never) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    close(never[1]);
    // What the console run does on a stop signal.
    StopSignals stop([](int number) {
      AbandonPendingFiles();
      // Exits with 128 plus the signal number, the status the test expects for every signal but
      // SIGKILL.
      _exit(128 + number);
    });
    FileReplacement out(target, kind);
    // One MiB of content, written into the temporary but never committed.
    const std::string chunk(1 << 20, 'n');
    const bool wrote = out.ok() && write(out.fd(), chunk.data(), chunk.size()) ==
                                       static_cast<ssize_t>(chunk.size());
    // 'u' for an unnamed temporary, 'n' for a named one, 'x' when the replacement could not start;
    // the parent uses it to check the kind.
    const char state = wrote ? (out.unnamed() ? 'u' : 'n') : 'x';
    if (write(ready[1], &state, 1) != 1) _exit(3);
    char byte;
    [[maybe_unused]] ssize_t n = read(never[0], &byte, 1);  // held here until the signal
    // Exit 4 marks a read that returned without a signal; that status then fails the 128 + signal
    // check.
    _exit(4);
  }
  close(ready[1]);
  close(never[0]);
  char state = 0;
  // A closed pipe or an 'x' means the child never reached the latch.
  const bool latched = read(ready[0], &state, 1) == 1 && state != 'x';
  close(ready[0]);
  EXPECT_TRUE(latched) << "the child could not start writing";
  EXPECT_EQ(state == 'u', kind == TemporaryKind::PreferUnnamed);
  // Taken while the child sits at the latch, so it shows the folder with the replacement half-way.
  seen = Names(fs::path(target).parent_path());
  kill(pid, signal);
  int status = 0;
  waitpid(pid, &status, 0);
  // The write end of never is closed only after the child is gone, so its read could not end early
  // at end of input.
  close(never[1]);
  return status;
}

TEST(FileReplacement, AStoppedOrKilledWriterLeavesTheOldFileAndNothingElse) {
  struct Case {
    int signal;
    TemporaryKind kind;
  } cases[] = {
      {SIGINT, TemporaryKind::PreferUnnamed}, {SIGTERM, TemporaryKind::PreferUnnamed},
      {SIGHUP, TemporaryKind::PreferUnnamed}, {SIGKILL, TemporaryKind::PreferUnnamed},
      {SIGINT, TemporaryKind::Named},         {SIGTERM, TemporaryKind::Named},
      {SIGHUP, TemporaryKind::Named},
      // A killed writer cannot clean up: only an unnamed temporary file leaves nothing.
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    // PreferUnnamed cases are skipped where the folder has no O_TMPFILE, since a named temporary
    // would be left by SIGKILL.
    if (c.kind == TemporaryKind::PreferUnnamed && !FolderHasUnnamedFiles(dir.path())) continue;
    const std::string old(100000, 'o');
    WriteText(dir.File("big.png"), old);
    std::set<std::string> seen;
    const int status = InterruptedChild(dir.File("big.png"), c.kind, c.signal, seen);
    // Half-way, a named temporary file is there to be cleaned up; an unnamed one is not.
    EXPECT_EQ(seen.size(), c.kind == TemporaryKind::Named ? 2u : 1u) << c.signal;
    if (c.signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      EXPECT_TRUE(WIFEXITED(status)) << c.signal;
      EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    }
    EXPECT_EQ(Names(dir.path()), std::set<std::string>{"big.png"}) << c.signal;
    EXPECT_TRUE(ReadAll(dir.File("big.png")) == old) << c.signal;
  }
}

TEST(FileReplacement, NothingStartsOrIsPutInPlaceOnceTheFilesAreAbandoned) {
  ScratchFolder dir;
  WriteText(dir.File("a.png"), "old");
  // Runs in a child because AbandonPendingFiles makes every later replacement fail, which this
  // test process must not be left with.
  const pid_t pid = fork();
  if (pid == 0) {
    FileReplacement named(dir.File("a.png"), TemporaryKind::Named);
    FileReplacement unnamed(dir.File("a.png"));
    const bool started = named.ok() && unnamed.ok() && write(named.fd(), "new", 3) == 3 &&
                         write(unnamed.fd(), "new", 3) == 3;
    AbandonPendingFiles();
    // Both replacements had started, yet after the abandon each Commit fails with ECANCELED.
    const bool refused = !named.Commit() && named.error() == ECANCELED && !unnamed.Commit() &&
                         unnamed.error() == ECANCELED;
    // A replacement begun after the abandon fails at once with ECANCELED.
    FileReplacement late(dir.File("b.png"));
    _exit(started && refused && late.error() == ECANCELED ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadAll(dir.File("a.png")), "old");
  EXPECT_EQ(Names(dir.path()), std::set<std::string>{"a.png"});
}

TEST(FollowLinks, EndsAtTheFirstNameThatIsNotALink) {
  ScratchFolder dir;
  // a names b relatively, b holds c's absolute path; c does not exist, so the walk ends there and
  // returns it.
  ASSERT_EQ(symlink("b", dir.File("a").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("c").c_str(), dir.File("b").c_str()), 0);
  EXPECT_EQ(FollowLinks(dir.File("a")), dir.File("c"));
  // A name that does not exist comes back unchanged.
  EXPECT_EQ(FollowLinks(dir.File("plain")), dir.File("plain"));
  ASSERT_EQ(symlink("self", dir.File("self").c_str()), 0);
  int error = 0;
  // A link naming itself is a loop: the result is empty and error is ELOOP.
  EXPECT_EQ(FollowLinks(dir.File("self"), &error), "");
  EXPECT_EQ(error, ELOOP);
}

}  // namespace
}  // namespace rondix
