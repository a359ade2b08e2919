/*
 * Encodes a picture into the temporary file of a FileReplacement and wraps it in a PendingOutput,
 * which later either commits it over the target or releases it. PNG goes to the file's descriptor
 * through the PNG writer; every other format goes through FreeImage on the file's stdio stream.
 * Failures become text taken from the replacement's error code, then errno, then a fixed encoder
 * message. EncodeOutputBytes runs the same two encoders into memory instead. FlushAll gathers the
 * live replacements so they are flushed together before their Commit calls.
 */
#include "run/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "image/stdio_io.h"
#include "platform/file_kind.h"
#include "png/png_writer.h"

namespace rondix {
namespace {

// An error number of zero means nothing was recorded, so it is reported with the text for EIO.
std::string SystemError(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

std::string PendingOutput::folder() const {
  if (!replacement_) return {};
  const std::string& target = replacement_->target();
  // rfind gives npos when there is no slash, and npos + 1 wraps to 0, so the result is empty; for
  // "out/a.png" it is "out/".
  return target.substr(0, target.rfind('/') + 1);
}

bool PendingOutput::Commit(std::string& error, FileReplacement::FolderFlush flush,
                           std::unique_lock<std::mutex>* gate) {
  // An output already committed or abandoned fails here and leaves `error` as it was.
  if (!replacement_) return false;
  const bool ok = replacement_->Commit(flush, gate);
  if (!ok) error = SystemError(replacement_->error());
  // The replacement is released whether or not the commit worked, so a second Commit returns
  // false.
  replacement_.reset();
  return ok;
}

void PendingOutput::FlushAll(std::span<PendingOutput* const> outputs) {
  std::vector<FileReplacement*> files;
  files.reserve(outputs.size());
  for (PendingOutput* output : outputs) {
    // Null entries and outputs without a replacement are skipped.
    if (output != nullptr && output->replacement_) files.push_back(output->replacement_.get());
  }
  FileReplacement::FlushAll(files);
}

PendingOutput WriteOutputFile(FIBITMAP* image, int32_t format, const std::string& path,
                              int32_t flags, int threads, std::string& error) {
  // A null image gives an empty result and leaves `error` unset.
  if (image == nullptr) return {};
  if (format == FIF_PNG) {
    return WriteOutputWith(
        path, [&](int fd) { return WritePngToFd(image, flags, fd, threads); },
        "the picture cannot be written as PNG", error);
  }
  auto out = std::make_unique<FileReplacement>(path);
  std::FILE* file = out->Stream();
  if (file == nullptr) {
    error = WriteFailureReason(path, out->error());
    return {};
  }
  FreeImageIO io = StdioIo();
  // Cleared so that a nonzero errno after the save can be put down to the save itself.
  errno = 0;
  if (FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(format), image, &io,
                             static_cast<fi_handle>(file), flags) == FALSE) {
    error = errno != 0 ? SystemError(errno) : "the encoder could not write the file";
    return {};
  }
  // Errors such as a full disk may only show when the data leaves the buffers.
  if (!out->FlushUnlessGroupable()) {
    error = SystemError(out->error());
    return {};
  }
  return PendingOutput(std::move(out));
}

bool EncodeOutputBytes(FIBITMAP* image, int32_t format, int32_t flags, int threads,
                       std::vector<uint8_t>& bytes) {
  // Cleared first, so the caller sees an empty vector on any failure.
  bytes.clear();
  if (image == nullptr) return false;
  if (format == FIF_PNG) {
    MemorySink sink;
    if (!WritePng(image, flags, sink, threads)) return false;
    bytes = std::move(sink.bytes());
    return true;
  }
  FIMEMORY* memory = FreeImage_OpenMemory();
  if (memory == nullptr) return false;
  BYTE* data = nullptr;
  DWORD size = 0;
  // The && only acquires the buffer after a successful save.
  const bool saved = FreeImage_SaveToMemory(static_cast<FREE_IMAGE_FORMAT>(format), image, memory,
                                            flags) != FALSE &&
                     FreeImage_AcquireMemory(memory, &data, &size) != FALSE;
  // `data` points into the memory stream's buffer, so it is copied before CloseMemory frees it.
  if (saved) bytes.assign(data, data + size);
  FreeImage_CloseMemory(memory);
  return saved;
}

PendingOutput WriteOutputWith(const std::string& path, const std::function<bool(int fd)>& encode,
                              const std::string& encoderError, std::string& error) {
  auto out = std::make_unique<FileReplacement>(path);
  errno = 0;
  // Short-circuiting means `encode` never runs when the temporary file could not be opened, and
  // the flush only follows a successful encode.
  if (!out->ok() || !encode(out->fd()) || !out->FlushUnlessGroupable()) {
    // The replacement's own error wins, then errno, then the caller's fixed message.
    error = out->error() != 0 ? WriteFailureReason(path, out->error())
            : errno != 0      ? SystemError(errno)
                              : encoderError;
    return {};
  }
  return PendingOutput(std::move(out));
}

}  // namespace rondix
