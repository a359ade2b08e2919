// How many files the process may hold open. Most systems start a process with a soft limit
// of 1024 descriptors, far below the hard one and below what a run with many workers holds:
// every finished file waiting for its turn keeps its temporary file and its folder open.
#pragma once
#include <cstddef>

namespace rondix {

// Raises the soft limit on open descriptors to the hard one (or to the most the kernel
// allows when the hard one is unlimited). At start; the old soft limit is kept for
// RestoreOpenFilesLimit().
void RaiseOpenFilesLimit();

// Puts back the soft limit the process started with, for another program started from here
// (some still use select(), which breaks on descriptors above 1023). Async-signal-safe: call
// it between fork() and exec().
void RestoreOpenFilesLimit();

// Descriptors the process may still open: the soft limit less those open now.
size_t DescriptorsLeft();

}  // namespace rondix
