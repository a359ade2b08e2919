// Opening a file, web address or mail link with the desktop's default handler.
#pragma once
#include <string>

namespace rondix {

// Starts `xdg-open target` and returns without waiting for it. False when the target is
// empty or the handler could not be started; what the handler does later is not known.
bool OpenExternal(const std::string& target);

// The same with another opener program (looked up in PATH when it has no "/").
bool OpenExternalWith(const std::string& program, const std::string& target);

// Starts `program target` as OpenExternalWith does, and tells how it ended: returns a
// descriptor (close-on-exec, the caller's to close) that becomes readable once the opener has
// ended; -1 when nothing was started. The opener may run as long as it likes (xdg-open
// waits for some browsers), and ending this program does not end it.
int OpenExternalWatched(const std::string& program, const std::string& target);

// The opener's exit status from OpenExternalWatched's descriptor, which it closes: 0 when it
// opened the target, 127 when it could not be started, -1 when nothing was told. Blocks
// until the opener has ended.
int OpenerStatus(int fd);

}  // namespace rondix
