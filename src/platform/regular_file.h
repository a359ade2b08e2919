// Opening and reading the files a user names: inputs, profiles, config.ini, watermark
// pictures, themes. They are opened without blocking and taken only when they are regular
// files (or links to one): a named pipe would hold the open until someone writes to it, and a
// device such as /dev/zero would be read forever. Whole-file reads stop at a size the caller
// states. A list of inputs is the exception: it is meant to be read to its end, so it may
// also be a pipe or a character device (see ReadStreamToEnd).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace rondix {

enum class FileProblem : uint8_t {
  None,
  Missing,
  NotRegular,
  TooLarge,
  Unreadable,
  NotStream,  // neither a regular file, nor a pipe, nor a character device
};

struct FileRefusal {
  FileProblem problem = FileProblem::None;
  int error = 0;  // errno of an Unreadable file; EISDIR for a folder
  explicit operator bool() const { return problem != FileProblem::None; }
};

// What a refusal says after "PATH: ": "no such file", "not a regular file", "larger than
// N bytes", "not a file, pipe or character device" or the system's text.
std::string FileRefusalText(const FileRefusal& refusal, uint64_t maxBytes = 0);

// An open descriptor (close-on-exec, blocking reads), or -1 with the reason in `*refusal`.
int OpenRegularFd(const std::string& path, FileRefusal* refusal = nullptr);

// The file opened "rb", or nullptr (with the reason in `*refusal`) when it cannot be opened
// or is not a regular file.
std::FILE* OpenRegularFile(const std::string& path, FileRefusal* refusal = nullptr);

// The whole file into `bytes`; a refusal when it is not a regular file or holds more than
// `maxBytes`.
FileRefusal ReadRegularFile(const std::string& path, uint64_t maxBytes, std::string& bytes);

// Everything an open descriptor gives (a pipe too) into `bytes`, at most `maxBytes`.
FileRefusal ReadAllFrom(int fd, uint64_t maxBytes, std::string& bytes);

// A regular file, a pipe (named, or /dev/fd/N as <(...) gives it) or a character device such
// as /dev/stdin, read to its end into `bytes`, at most `maxBytes`: the size bound ends a
// device that never ends. A named pipe is opened as cat opens it, waiting for its writer.
FileRefusal ReadStreamToEnd(const std::string& path, uint64_t maxBytes, std::string& bytes);

}  // namespace rondix
