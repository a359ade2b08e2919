// Whether a file's output is up to date (--update), for one worker of a run. The input and
// the output are looked at through their folders, which stay open from one file to the
// next: a run over a folder looks the folder's path up once instead of once a file.
#pragma once
#include <time.h>

#include <cstddef>
#include <optional>
#include <string>

namespace rondix {

class UpToDateCheck {
 public:
  // With `sweep`, each output folder it opens is cleared of what killed runs left there
  // (RemoveStaleTemporariesOnce), so a run that writes nothing clears it all the same.
  explicit UpToDateCheck(bool sweep) : sweep_(sweep) {}
  UpToDateCheck(const UpToDateCheck&) = delete;
  UpToDateCheck& operator=(const UpToDateCheck&) = delete;

  // The output is a regular file not older than the input (NotOlderThan). The input's time
  // is `inputModified` when the run's gathering looked at it already.
  bool operator()(const std::string& input, const std::optional<timespec>& inputModified,
                  const std::string& output);

  // Descriptors one check keeps open.
  static constexpr size_t kDescriptors = 2;

 private:
  // The last folder looked into, open for fstatat.
  class Folder {
   public:
    Folder() = default;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { Close(); }
    // The descriptor of `path` (ending with "/", or empty for the working folder); -1 when
    // it cannot be opened. `opened` is set when it was opened now.
    int Open(const std::string& path, bool& opened);

   private:
    void Close();
    std::string path_;
    int fd_ = -1;
  };

  const bool sweep_;
  Folder input_, output_;
};

}  // namespace rondix
