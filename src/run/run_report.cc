#include "run/run_report.h"

#include <sys/stat.h>

#include <cstdio>

namespace rondix {
namespace {

int64_t FileBytes(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
}

// Length of the valid UTF-8 sequence at text[i]; 0 when there is none.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto b = static_cast<unsigned char>(text[i]);
  size_t n = 0;
  uint32_t code = 0, low = 0;
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF)
    n = 2, code = b & 0x1Fu, low = 0x80;
  else if (b >= 0xE0 && b <= 0xEF)
    n = 3, code = b & 0x0Fu, low = 0x800;
  else if (b >= 0xF0 && b <= 0xF4)
    n = 4, code = b & 0x07u, low = 0x10000;
  else
    return 0;
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    code = (code << 6) | (c & 0x3Fu);
  }
  if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
      ++i;
    } else if (const size_t n = Utf8Length(text, i); n > 0) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out + "\"";
}

std::string ReportLine(const FileOutcome& file) {
  const FileFacts& f = file.facts;
  const char* status = file.upToDate ? "up-to-date" : file.written ? "converted" : "failed";
  return "{\"input\":" + JsonString(f.inputPath) + ",\"output\":" + JsonString(f.outputPath) +
         ",\"status\":\"" + status + "\",\"reason\":" + JsonString(file.reason) +
         ",\"input_bytes\":" + std::to_string(FileBytes(f.inputPath)) + ",\"output_bytes\":" +
         std::to_string(file.written || file.upToDate ? FileBytes(f.outputPath) : 0) +
         ",\"width\":" + std::to_string(f.finalWidth) +
         ",\"height\":" + std::to_string(f.finalHeight) +
         ",\"bpp_in\":" + std::to_string(f.loadedBitsPerPixel) +
         ",\"bpp_out\":" + std::to_string(file.written ? f.targetBitsPerPixel : 0) +
         ",\"ms\":" + std::to_string(file.milliseconds) + "}";
}

std::string ReportTotals(const RunTally& tally) {
  return "{\"totals\":true,\"files\":" + std::to_string(tally.total) +
         ",\"converted\":" + std::to_string(tally.written) +
         ",\"failed\":" + std::to_string(tally.failed) +
         ",\"up_to_date\":" + std::to_string(tally.upToDate) + "}";
}

}  // namespace rondix
