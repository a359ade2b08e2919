#include "image/stdio_io.h"

namespace rondix {
namespace {

unsigned DLL_CALLCONV ReadProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
}
unsigned DLL_CALLCONV WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<std::FILE*>(handle)));
}
int DLL_CALLCONV SeekProc(fi_handle handle, long offset, int origin) {
  return fseeko(static_cast<std::FILE*>(handle), offset, origin);
}
long DLL_CALLCONV TellProc(fi_handle handle) {
  return static_cast<long>(ftello(static_cast<std::FILE*>(handle)));
}

}  // namespace

FreeImageIO StdioIo() { return {ReadProc, WriteProc, SeekProc, TellProc}; }

}  // namespace rondix
