/*
 * Collects bytes in memory or writes them to a descriptor. Reserve() hands out room to fill, and
 * Commit(size) adds the filled bytes, so no Write may come between the two. FdSink keeps a 1 MiB
 * buffer and writes larger pieces straight through in 8 MiB slices. It keeps any write failure for
 * good, and Finish() writes out what is still buffered.
 */
#include "png/byte_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rondix {
namespace {

constexpr size_t kBufferBytes = size_t{1} << 20;
constexpr off_t kWritebackStep = off_t{8} << 20;
constexpr size_t kSlice = size_t{8} << 20;

}  // namespace

uint8_t* ByteSink::Reserve(size_t size) {
  // The block only grows, and growing drops its old contents; a smaller request reuses the larger
  // block.
  if (reservedRoom_ < size) {
    reserved_.reset(new uint8_t[size]);
    reservedRoom_ = size;
  }
  return reserved_.get();
}

bool ByteSink::Commit(size_t size) { return Write(reserved_.get(), size); }

bool MemorySink::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), bytes, bytes + size);
  return true;
}

FdSink::FdSink(int fd) : fd_(fd), buffer_(new uint8_t[kBufferBytes]) {
  const off_t start = lseek(fd, 0, SEEK_CUR);
  // Counting from the descriptor's current offset makes the writeback ranges match file positions.
  // A failed lseek, which returns -1 as on a pipe, counts from 0.
  written_ = queued_ = start > 0 ? start : 0;
}

FdSink::~FdSink() = default;

bool FdSink::Write(const void* data, size_t size) {
  if (failed_) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (used_ + size <= kBufferBytes) {
    std::memcpy(buffer_.get() + used_, bytes, size);
    used_ += size;
    return true;
  }
  if (!WriteThrough(buffer_.get(), used_)) return false;
  used_ = 0;
  // With 1000 bytes buffered and a 2 MiB write, the 1000 bytes go out first, then the 2 MiB bypass
  // the buffer, so order is kept.
  if (size >= kBufferBytes) return WriteThrough(bytes, size);
  std::memcpy(buffer_.get(), bytes, size);
  used_ = size;
  return true;
}

uint8_t* FdSink::Reserve(size_t size) {
  reservedAside_ = size > kBufferBytes;
  // Too big for the buffer, so the base scratch block is used. Its Commit goes through Write,
  // which flushes the buffer first.
  if (reservedAside_) return ByteSink::Reserve(size);
  if (used_ + size > kBufferBytes) {
    // A failure here is kept in failed_, which Commit then reports.
    if (!failed_) WriteThrough(buffer_.get(), used_);
    used_ = 0;
  }
  return buffer_.get() + used_;
}

bool FdSink::Commit(size_t size) {
  if (reservedAside_) return ByteSink::Commit(size);
  used_ += size;
  return !failed_;
}

bool FdSink::Finish() {
  if (!failed_ && used_ > 0) WriteThrough(buffer_.get(), used_);
  used_ = 0;
  return !failed_;
}

bool FdSink::WriteThrough(const uint8_t* data, size_t size) {
  while (size > 0 && !failed_) {
    // In slices, so the write-back of a big piece starts while the rest is still copied.
    const ssize_t n = ::write(fd_, data, size < kSlice ? size : kSlice);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    data += n;
    size -= static_cast<size_t>(n);
    written_ += n;
    // Starting from offset 0, the hint goes out once 8 MiB are written, covering 0 to 8 MiB, and
    // queued_ moves to 8 MiB.
    if (written_ - queued_ >= kWritebackStep) StartWriteback();
  }
  return !failed_;
}

void FdSink::StartWriteback() {
  // Only a hint: a file system or device that cannot do it still gets the final fsync.
  sync_file_range(fd_, queued_, written_ - queued_, SYNC_FILE_RANGE_WRITE);
  queued_ = written_;
}

}  // namespace rondix
