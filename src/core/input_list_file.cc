#include "core/input_list_file.h"

namespace rondix {
namespace {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool ValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    uint32_t low = 0;
    uint32_t code = 0;
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, low = 0x80, code = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, low = 0x800, code = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, low = 0x10000, code = b & 0x07u;
    } else {
      return false;  // a continuation byte, or a lead byte that only starts overlong forms
    }
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= text.size()) return false;
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3Fu);
    }
    if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace

InputListNames ParseInputList(std::string_view bytes, bool nulSeparated) {
  InputListNames out;
  const char end = nulSeparated ? '\0' : '\n';
  int64_t line = 0;
  size_t from = 0;
  while (from < bytes.size()) {
    size_t at = bytes.find(end, from);
    if (at == std::string_view::npos) at = bytes.size();
    std::string_view name = bytes.substr(from, at - from);
    from = at + 1;
    ++line;
    if (!nulSeparated && name.ends_with('\r')) name.remove_suffix(1);
    const char* reason = nullptr;
    if (name.empty()) {
      reason = "empty line";
    } else if (!nulSeparated && name.find('\0') != std::string_view::npos) {
      reason = "zero byte in a line";
    } else if (!ValidUtf8(name)) {
      reason = "not UTF-8";
    }
    if (reason != nullptr) {
      out.problems.push_back({line, reason});
    } else {
      out.names.emplace_back(name);
    }
  }
  return out;
}

}  // namespace rondix
