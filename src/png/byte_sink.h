// Where an encoder's bytes go. Write returns false once anything failed (a full disk, an
// I/O error); the encoder then stops and its caller keeps the old file.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace rondix {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const void* data, size_t size) = 0;

  // Room for `size` bytes to be built in place and then handed over with Commit, so a sink
  // with a buffer of its own takes them without a copy. One reservation at a time; nothing
  // else may be written until it is committed.
  virtual uint8_t* Reserve(size_t size);
  virtual bool Commit(size_t size);

 private:
  std::unique_ptr<uint8_t[]> reserved_;
  size_t reservedRoom_ = 0;
};

// Everything written kept in memory, for a file that is looked at rather than saved.
class MemorySink final : public ByteSink {
 public:
  bool Write(const void* data, size_t size) override;
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Buffered writes to an open file descriptor at its current offset. Every few MiB it asks
// the kernel to start writing the finished range to the disk (sync_file_range), so the
// fsync that must come before the rename finds little left to do and a big file does not
// pile up as dirty pages.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd);
  ~FdSink() override;
  bool Write(const void* data, size_t size) override;
  uint8_t* Reserve(size_t size) override;
  bool Commit(size_t size) override;
  // Writes out what is buffered. False when any write failed.
  bool Finish();

 private:
  bool WriteThrough(const uint8_t* data, size_t size);
  void StartWriteback();

  int fd_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t used_ = 0;
  off_t written_ = 0;  // bytes handed to the kernel
  off_t queued_ = 0;   // bytes whose write-back was started
  bool failed_ = false;
  bool reservedAside_ = false;  // the reservation did not fit the buffer
};

}  // namespace rondix
