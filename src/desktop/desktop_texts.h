// Texts of what the desktop adds for many files (the input folder command, the list of
// files that failed). Kept apart from the string table, which holds the program's own texts.
#pragma once
#include <string_view>

namespace rondix {

inline constexpr std::string_view kSelectInputFolderItem = "Add Input Folder...";
inline constexpr std::string_view kSelectInputFolderTitle = "Select Input Folder";
inline constexpr std::string_view kFailedFilesButton = "Failed Files...";
inline constexpr std::string_view kFailedFilesTitle = "Files Not Converted";
inline constexpr std::string_view kCloseButton = "Close";
inline constexpr std::string_view kClearInputsItem = "Clear Input List";
inline constexpr std::string_view kRemoveInputsItem = "Remove From Input List";
inline constexpr std::string_view kManualNotShown =
    "The manual could not be opened: no program to show it (a web browser) was found.\r\n\r\n"
    "It is here:\r\n%s1%";

}  // namespace rondix
