// FreeImage's I/O on one of our own FILE streams, so it reads exactly the file we opened
// and inspected, or writes into the file we created.
#pragma once
#include <FreeImage.h>

#include <cstdio>

namespace rondix {

FreeImageIO StdioIo();

}  // namespace rondix
