// Writing an output file without ever leaving a damaged one: the picture is encoded into a
// hidden temporary file beside the target and flushed to disk; only then may it replace the
// target, in one rename. Until it does, the older file stays as it was.
#pragma once
#include <FreeImage.h>

#include <cstdint>
#include <string>

namespace rondix {

// A finished temporary file waiting to replace its target. Dropped without Commit, it is
// removed and the target keeps what it had.
class PendingOutput {
 public:
  PendingOutput() = default;
  PendingOutput(std::string tempPath, std::string target)
      : tempPath_(std::move(tempPath)), target_(std::move(target)) {}
  PendingOutput(PendingOutput&& other) noexcept { *this = std::move(other); }
  PendingOutput& operator=(PendingOutput&& other) noexcept;
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;
  ~PendingOutput() { Abandon(); }

  explicit operator bool() const { return !tempPath_.empty(); }
  const std::string& target() const { return target_; }

  // Puts the file in place. On failure `error` holds the system's text and the target is
  // untouched.
  bool Commit(std::string& error);
  void Abandon();

 private:
  std::string tempPath_;
  std::string target_;
};

// Encodes `image` with FreeImage `format` and `flags` into a temporary file beside `path`
// and flushes it. An empty result on failure, with the reason in `error`.
PendingOutput WriteOutputFile(FIBITMAP* image, int32_t format, const std::string& path,
                              int32_t flags, std::string& error);

// Write and commit in one step.
bool SaveImageReplacing(FIBITMAP* image, int32_t format, const std::string& path, int32_t flags);

}  // namespace rondix
