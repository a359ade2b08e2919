// Build-time tool: writes the manual page rondix(1) from the option table.
//   make_man OUTPUT.1
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/man_page.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_man OUTPUT.1\n");
    return 2;
  }
  const std::string target = argv[1];
  // Written aside and renamed, so an interrupted build never leaves half a page.
  const std::string temporary = target + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << rondix::ManPage();
    if (!out.flush()) {
      std::fprintf(stderr, "make_man: cannot write %s\n", temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "make_man: cannot write %s\n", target.c_str());
    return 1;
  }
  return 0;
}
