/*
 * Names network and user-space file systems from the statfs type number by looking it up in a
 * fixed table. An unknown number, or a failed statfs call, gives an empty name.
 */
#include "platform/remote_file_system.h"

#include <sys/statfs.h>

namespace rondix {
namespace {

struct RemoteKind {
  unsigned long magic;
  const char* name;
};

constexpr RemoteKind kRemote[] = {
    {0x6969, "NFS"},      {0x517B, "SMB"},      {0xFF534D42, "CIFS"},   {0xFE534D42, "SMB2"},
    {0x65735546, "FUSE"}, {0x01021997, "9P"},   {0x00C36400, "Ceph"},   {0x5346414F, "AFS"},
    {0x6B414653, "AFS"},  {0x47504653, "GPFS"}, {0x0BD00BD0, "Lustre"}, {0x564C, "NCP"},
    {0x73757245, "Coda"},
};

}  // namespace

std::string RemoteFileSystemName(long type) {
  // Only the low 32 bits are compared, so a type number held as a negative long still matches its
  // table entry.
  const auto magic = static_cast<unsigned long>(type) & 0xFFFFFFFFul;
  for (const RemoteKind& kind : kRemote) {
    if (kind.magic == magic) return kind.name;
  }
  return {};
}

std::string RemoteFileSystemName(const std::string& folder) {
  struct statfs fs {};
  if (statfs(folder.c_str(), &fs) != 0) return {};
  return RemoteFileSystemName(static_cast<long>(fs.f_type));
}

}  // namespace rondix
