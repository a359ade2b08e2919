// File systems whose changes made elsewhere (another machine, a user-space server) raise no
// notice here, told by statfs.
#pragma once
#include <string>

namespace rondix {

// "NFS", "SMB", "FUSE", ... for a folder on such a file system; empty otherwise or when it
// cannot be looked at.
std::string RemoteFileSystemName(const std::string& folder);

// The same for a statfs type number.
std::string RemoteFileSystemName(long type);

}  // namespace rondix
