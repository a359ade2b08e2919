/*
 * Checks the socket naming, the message framing both ways, AbsolutePath against the real working
 * folder, and a full handover to a listener run in a thread of the test. The handover test first
 * shows that a missing socket and a socket file with no listener both give false. It then has the
 * thread read until DecodeHandOver stops reporting Incomplete before answering.
 */
#include "platform/instance_handover.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "support/tga_writer.h"

namespace rondix {
namespace {

using State = DecodedHandOver::State;

TEST(HandOverSocketPath, SitsBesideTheLock) {
  EXPECT_EQ(HandOverSocketPath("/run/user/1000/Pelloran_TGA_to_PNG_2.9.lock"),
            "/run/user/1000/Pelloran_TGA_to_PNG_2.9.socket");
  EXPECT_EQ(HandOverSocketPath("/tmp/x-1000.lock"), "/tmp/x-1000.socket");
  EXPECT_EQ(HandOverSocketPath("/tmp/other"), "/tmp/other.socket");
}

TEST(HandOverMessage, RoundTripsAndWaitsForItsEnd) {
  // A space, a two-byte UTF-8 letter and a trailing slash must all pass through unchanged.
  const std::vector<std::string> paths = {"/a b/c.tga", "/d/\xC3\xA9.tga", "/e/"};
  const std::string bytes = EncodeHandOver(paths);
  // Every proper prefix, including the empty one and the one missing only the final zero byte,
  // must decode as Incomplete.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_EQ(DecodeHandOver(std::string_view(bytes).substr(0, cut)).state, State::Incomplete)
        << cut;
  }
  const DecodedHandOver whole = DecodeHandOver(bytes);
  EXPECT_EQ(whole.state, State::Complete);
  EXPECT_EQ(whole.paths, paths);

  // An empty start is a message too; empty paths are left out, bytes after the end are not one.
  EXPECT_EQ(EncodeHandOver({}), std::string(1, '\0'));
  EXPECT_EQ(DecodeHandOver(EncodeHandOver({"", "/x"})).paths, std::vector<std::string>{"/x"});
  // The terminator is followed by more bytes, so the state is Invalid.
  EXPECT_EQ(DecodeHandOver(bytes + "junk").state, State::Invalid);
}

TEST(AbsolutePath, TakesRelativePathsFromTheWorkingFolder) {
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // When the working folder is the root, getcwd gives "/", and AbsolutePath adds no second slash.
  const std::string folder = std::string(cwd) == "/" ? "/" : std::string(cwd) + "/";
  EXPECT_EQ(AbsolutePath("/x/y.tga"), "/x/y.tga");
  EXPECT_EQ(AbsolutePath("y.tga"), folder + "y.tga");
  EXPECT_EQ(AbsolutePath("./sub/y.tga"), folder + "sub/y.tga");
}

// A listening socket at `path`, as the window keeps it.
int Listen(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(HandOverToRunningInstance, DeliversToTheListenerOnly) {
  fixture::ScratchFolder dir;
  const std::string path = dir.File("rondix.socket");

  // Nobody there, then a socket file left by a process that ended.
  EXPECT_FALSE(HandOverToRunningInstance(path, {"/a.tga"}));
  // Binding creates the socket file, and closing the listener leaves that file with nobody to
  // accept, so connect is refused.
  const int stale = Listen(path);
  ASSERT_GE(stale, 0);
  close(stale);
  EXPECT_FALSE(HandOverToRunningInstance(path, {"/a.tga"}));
  // bind fails on an existing path, so the leftover file has to go before listening again.
  unlink(path.c_str());

  // A listener that answers once the whole message is in.
  const int listener = Listen(path);
  ASSERT_GE(listener, 0);
  std::string received;
  std::thread window([&] {
    const int peer = accept(listener, nullptr, nullptr);
    char buffer[256];
    // Reading until the state is no longer Incomplete mirrors the window, since the message may
    // arrive over several 256-byte reads.
    while (DecodeHandOver(received).state == State::Incomplete) {
      const ssize_t n = read(peer, buffer, sizeof buffer);
      if (n <= 0) break;
      received.append(buffer, static_cast<size_t>(n));
    }
    // A failed answer empties received, so the checks after join fail.
    if (write(peer, &kHandOverAnswer, 1) != 1) received.clear();
    close(peer);
  });
  EXPECT_TRUE(HandOverToRunningInstance(path, {"/pics/a.tga", "b.tga"}));
  // received is read only after join, so the thread's writes to it are visible here.
  window.join();
  close(listener);
  const DecodedHandOver decoded = DecodeHandOver(received);
  ASSERT_EQ(decoded.state, State::Complete);
  ASSERT_EQ(decoded.paths.size(), 2u);
  EXPECT_EQ(decoded.paths[0], "/pics/a.tga");
  // The relative "b.tga" must arrive made absolute against the test's working folder.
  EXPECT_EQ(decoded.paths[1], AbsolutePath("b.tga"));
}

}  // namespace
}  // namespace rondix
