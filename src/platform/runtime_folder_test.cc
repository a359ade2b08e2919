/*
 * Tests the runtime folder choice. A private folder made in a scratch folder gets mode 0700 and is
 * found again on a second call. It is refused when the entry under its name is open to others, a
 * link, a plain file, or owned by a different user id. The environment variable is taken only when
 * it is an absolute path.
 */
#include "platform/runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

TEST(RuntimeFolder, PrivateTmpFolderIsMadeClosedAndRefusedWhenNotOurs) {
  fixture::ScratchFolder tmp;
  const uid_t me = getuid();
  const std::string mine = tmp.path() + "/rondix-" + std::to_string(me) + "/";
  EXPECT_EQ(PrivateTmpFolder(tmp.path(), me), mine);
  struct stat st {};
  ASSERT_EQ(stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(PrivateTmpFolder(tmp.path(), me), mine);  // found again

  // What another user (or a careless one) may have left under the name.
  struct Planted {
    const char* what;
    void (*make)(const std::string& path);
  };
  // Each entry plants something under this user's own name in a fresh scratch folder; the lambdas
  // capture nothing, so they convert to plain function pointers.
  const Planted planted[] = {
      {"open to others",
       [](const std::string& p) { mkdir(p.c_str(), 0700), chmod(p.c_str(), 0777); }},
      {"a link to a folder", [](const std::string& p) { fs::create_directory_symlink("/", p); }},
      {"a file", [](const std::string& p) { fixture::WriteFileBytes(p, {1}); }},
  };
  for (const Planted& p : planted) {
    fixture::ScratchFolder other;
    p.make(other.path() + "/rondix-" + std::to_string(me));
    EXPECT_EQ(PrivateTmpFolder(other.path(), me), std::nullopt) << p.what;
  }
  // Owned by someone else: asked for a user id that is not the folder's owner.
  EXPECT_EQ(PrivateTmpFolder(tmp.path(), me + 1), std::nullopt);
  // A real 0700 folder made by this user but checked against uid me + 1: only the owner check can
  // refuse it.
  fixture::ScratchFolder fresh;
  ASSERT_EQ(mkdir((fresh.path() + "/rondix-" + std::to_string(me + 1)).c_str(), 0700), 0);
  EXPECT_EQ(PrivateTmpFolder(fresh.path(), me + 1), std::nullopt);
}

TEST(RuntimeFolder, TheRuntimeVariableWinsWhenItIsAnAbsolutePath) {
  // The value is copied into `keep` so it can be put back at the end.
  const char* saved = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = saved ? saved : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(RuntimeFolder(), "/run/user/4242/");
  setenv("XDG_RUNTIME_DIR", "relative", 1);
  // A relative value is passed over, so the result equals the /tmp folder computed directly.
  EXPECT_EQ(RuntimeFolder(), PrivateTmpFolder("/tmp", getuid()));
  if (saved) {
    setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  } else {
    unsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
}  // namespace rondix
