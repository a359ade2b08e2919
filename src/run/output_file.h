// Writing an output file without ever leaving a damaged one: the picture is encoded into a
// temporary file beside the target that no reader sees (platform/atomic_file.h), which is
// flushed to disk, with others finished at the same time, before it may replace the target
// in one rename. Until it does, the older file stays as it was.
#pragma once
#include <FreeImage.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace rondix {

// A finished temporary file waiting to replace its target. Dropped without Commit, it is
// discarded and the target keeps what it had.
class PendingOutput {
 public:
  PendingOutput() = default;
  explicit PendingOutput(std::unique_ptr<FileReplacement> replacement)
      : replacement_(std::move(replacement)) {}

  explicit operator bool() const { return replacement_ != nullptr; }

  // Flushes the file (unless FlushAll did) and puts it in place. On failure `error` holds the
  // system's text and the target is untouched. With FolderFlush::ByCaller the caller flushes
  // folder() afterwards.
  // With a `gate`, as FileReplacement::Commit.
  bool Commit(std::string& error,
              FileReplacement::FolderFlush flush = FileReplacement::FolderFlush::Now,
              std::unique_lock<std::mutex>* gate = nullptr);
  // The folder the file goes into, ending with "/".
  std::string folder() const;
  void Abandon() { replacement_.reset(); }

  // Flushes several outputs to disk together (FileReplacement::FlushAll), so that their
  // Commit() is only a rename; a file that could not be flushed fails at its Commit().
  static void FlushAll(std::span<PendingOutput* const> outputs);

 private:
  std::unique_ptr<FileReplacement> replacement_;
};

// Encodes `image` with FreeImage `format` and `flags` into a complete temporary file for
// `path`, flushed to disk only where it cannot be flushed with others
// (FileReplacement::FlushUnlessGroupable). PNG goes through our own writer, which may use up to
// `threads` cores for a big picture. An empty result on failure, with the reason in `error`.
PendingOutput WriteOutputFile(FIBITMAP* image, int32_t format, const std::string& path,
                              int32_t flags, int threads, std::string& error);

// The bytes WriteOutputFile would write for the same arguments, in memory. False when the
// encoder fails.
bool EncodeOutputBytes(FIBITMAP* image, int32_t format, int32_t flags, int threads,
                       std::vector<uint8_t>& bytes);

// Encodes with `encode`, which writes the file at the descriptor it is given (our PNG writer
// does), into a complete temporary file for `path`, flushed as WriteOutputFile's. When `encode`
// fails, `error` gets the system's reason, or `encoderError` when the system reports none.
PendingOutput WriteOutputWith(const std::string& path, const std::function<bool(int fd)>& encode,
                              const std::string& encoderError, std::string& error);

}  // namespace rondix
