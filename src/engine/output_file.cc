#include "engine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace rondix {
namespace {

// FreeImage I/O on a stdio stream, so the encoder writes into the file we created.
unsigned ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<FILE*>(handle)));
}
unsigned WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<FILE*>(handle)));
}
int SeekProc(fi_handle handle, long offset, int origin) {
  return std::fseek(static_cast<FILE*>(handle), offset, origin);
}
long TellProc(fi_handle handle) { return std::ftell(static_cast<FILE*>(handle)); }

// The process umask, read without changing it (umask(2) would race other threads).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    }
  }
  return 022;
}

// What a plain overwrite would have given: the old file's mode, or a new file's.
mode_t ModeForTarget(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return 0666 & ~CurrentUmask();
}

std::string SystemError(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

PendingOutput& PendingOutput::operator=(PendingOutput&& other) noexcept {
  if (this != &other) {
    Abandon();
    tempPath_ = std::move(other.tempPath_);
    target_ = std::move(other.target_);
    other.tempPath_.clear();
  }
  return *this;
}

bool PendingOutput::Commit(std::string& error) {
  if (tempPath_.empty()) return false;
  if (std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
    error = SystemError(errno);
    Abandon();
    return false;
  }
  tempPath_.clear();
  return true;
}

void PendingOutput::Abandon() {
  if (tempPath_.empty()) return;
  unlink(tempPath_.c_str());
  tempPath_.clear();
}

PendingOutput WriteOutputFile(FIBITMAP* image, int32_t format, const std::string& path,
                              int32_t flags, std::string& error) {
  if (image == nullptr) return {};
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) {
    error = "no file name";
    return {};
  }

  // Hidden and unique beside the target; the name part is cut so the temporary name stays
  // within the file system's name limit whenever the target's own name does.
  std::string tempPath = folder + "." + name.substr(0, 200) + ".rondix-XXXXXX";
  std::vector<char> buffer(tempPath.begin(), tempPath.end());
  buffer.push_back('\0');
  const int fd = mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    error = SystemError(errno);
    return {};
  }
  PendingOutput pending(buffer.data(), path);

  errno = 0;
  bool ok = fchmod(fd, ModeForTarget(path)) == 0;
  FILE* file = fdopen(fd, "w+b");
  if (file == nullptr) {
    close(fd);
    ok = false;
  } else {
    if (ok) {
      FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
      ok = FreeImage_SaveToHandle(static_cast<FREE_IMAGE_FORMAT>(format), image, &io,
                                  static_cast<fi_handle>(file), flags) != FALSE;
    }
    // Errors such as a full disk may only show when the data leaves the buffers.
    ok = ok && std::fflush(file) == 0 && !std::ferror(file) && fsync(fileno(file)) == 0;
    const int saved = errno;
    ok = (std::fclose(file) == 0) && ok;
    if (saved != 0) errno = saved;
  }
  if (!ok) {
    error = errno != 0 ? SystemError(errno) : "the encoder could not write the file";
    return {};
  }
  return pending;
}

bool SaveImageReplacing(FIBITMAP* image, int32_t format, const std::string& path, int32_t flags) {
  std::string error;
  PendingOutput pending = WriteOutputFile(image, format, path, flags, error);
  return pending && pending.Commit(error);
}

}  // namespace rondix
