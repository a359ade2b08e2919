// Where the program finds its own files, always relative to its own folder so that one
// build works from the build folder and installed under any prefix (nothing is compiled
// in). A program in <prefix>/bin/ has its data in <prefix>/share/rondix/, its modules in
// <prefix>/lib/rondix/modules/ and its manual in <prefix>/share/doc/rondix/; the build folder keeps
// them beside the program, and that place is looked at first.
#pragma once
#include <string>
#include <vector>

namespace rondix {

// The folder above a program folder ending with "/": "/usr/bin/" -> "/usr/".
std::string PrefixFolder(const std::string& programFolder);

// Theme archives: "gfx/" beside the program, then <prefix>/share/rondix/gfx/.
std::vector<std::string> ThemeFolderCandidates(const std::string& programFolder);

// The program's own loadable modules: <prefix>/lib/rondix/modules/.
std::string ModuleFolder(const std::string& programFolder);

// The manual: "doc/manual.html" beside the program, then
// <prefix>/share/doc/rondix/manual.html.
std::vector<std::string> ManualCandidates(const std::string& programFolder);

// The first candidate that is a folder; the first candidate when none is.
std::string FirstExistingFolder(const std::vector<std::string>& candidates);

// The first candidate that is a regular file; empty when none is.
std::string FirstExistingFile(const std::vector<std::string>& candidates);

}  // namespace rondix
