#include "platform/modules.h"

#include <dlfcn.h>

#include "platform/install_layout.h"
#include "platform/paths.h"

namespace rondix {

std::string ModuleFileName(const std::string& name) { return name + ".so"; }

void* ModuleSymbol(const std::string& name, const char* symbol, std::string& error) {
  const std::string program = ProgramFolder();
  error.clear();
  for (const std::string& folder : {program, ModuleFolder(program)}) {
    const std::string path = folder + ModuleFileName(name);
    // Kept loaded for the rest of the process: what it gives out is used until the end.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      const char* why = dlerror();
      error += (error.empty() ? "" : "; ") + std::string(why != nullptr ? why : path);
      continue;
    }
    if (void* address = dlsym(module, symbol)) return address;
    error += (error.empty() ? "" : "; ") + path + ": no " + symbol;
  }
  return nullptr;
}

}  // namespace rondix
