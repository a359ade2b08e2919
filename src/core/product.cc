/*
 * Turns the integer version number into dotted text and puts it after the product title.
 */
#include "core/product.h"

#include <algorithm>

namespace rondix {

// Dots go after the first and second digits: 123 becomes "1.2.3". For 120, the dots give "1.2.0",
// then the trailing '0' cuts the text to three characters, "1.2". A one-digit number such as 5 is
// left as is.
std::string VersionText(int versionNumber) {
  std::string text = std::to_string(versionNumber);
  if (text.size() >= 2) text.insert(1, ".");
  if (text.size() >= 4) text.insert(3, ".");
  if (!text.empty() && text.back() == '0') text.resize(std::min<size_t>(text.size(), 3));
  return text;
}

std::string TitleText() { return std::string(kProductTitle) + " " + VersionText(kVersionNumber); }

}  // namespace rondix
