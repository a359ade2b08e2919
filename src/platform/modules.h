// Parts of the program kept in modules of their own (shared objects loaded when first
// needed), so that a console run starts without the desktop toolkit or the drawing
// libraries. A module is looked up beside the program (the build tree), then in
// ../lib/rondix/modules from the program's folder (an installed tree); no prefix is compiled in.
#pragma once
#include <string>

namespace rondix {

// "rondix-overlay" -> "rondix-overlay.so".
std::string ModuleFileName(const std::string& name);

// The address of `symbol` in module `name`, loading the module once; null with the reason
// in `error` (every place tried) when it cannot be had.
void* ModuleSymbol(const std::string& name, const char* symbol, std::string& error);

}  // namespace rondix
