// theme.cfg lookups: the first line of the input is "group=key" to look up, the rest is the
// file; any text answers, and an entry name is derived from any value.
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/theme_descriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t newline = bytes.find('\n');
  const std::string_view query = bytes.substr(0, newline);
  const std::string_view text =
      newline == std::string_view::npos ? std::string_view() : bytes.substr(newline + 1);
  const size_t equals = query.find('=');
  const std::string_view group = query.substr(0, equals);
  const std::string_view key =
      equals == std::string_view::npos ? std::string_view() : query.substr(equals + 1);
  const std::string value = rondix::DescriptorValue(text, group, key);
  (void)rondix::ThemeEntryName(value, "24");
  (void)rondix::DescriptorValue(text, "Images", "Convert");
  return 0;
}
