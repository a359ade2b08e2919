#include "run/run_report.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/text.h"

namespace rondix {
namespace {

int64_t FileBytes(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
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
    } else if (char32_t code = 0; const size_t n = DecodeUtf8(text, i, code)) {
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
  const char* status = file.upToDate     ? "up-to-date"
                       : file.written    ? "converted"
                       : file.wouldWrite ? "would-convert"
                       : file.skipped    ? "skipped"
                                         : "failed";
  return "{\"input\":" + JsonString(f.inputPath) + ",\"output\":" + JsonString(f.outputPath) +
         ",\"status\":\"" + status + "\",\"reason\":" + JsonString(file.reason) +
         ",\"input_bytes\":" + std::to_string(FileBytes(f.inputPath)) + ",\"output_bytes\":" +
         std::to_string(file.written || file.upToDate ? FileBytes(f.outputPath) : 0) +
         ",\"width\":" + std::to_string(f.finalWidth) +
         ",\"height\":" + std::to_string(f.finalHeight) +
         ",\"bpp_in\":" + std::to_string(f.loadedBitsPerPixel) + ",\"bpp_out\":" +
         std::to_string(file.written || file.wouldWrite ? f.targetBitsPerPixel : 0) +
         ",\"ms\":" + std::to_string(file.milliseconds) + "}";
}

std::string ReportTotals(const RunTally& tally, bool dryRun) {
  return "{\"totals\":true,\"files\":" + std::to_string(tally.total) +
         ",\"converted\":" + std::to_string(tally.written) +
         ",\"failed\":" + std::to_string(tally.failed) +
         ",\"up_to_date\":" + std::to_string(tally.upToDate) +
         ",\"skipped\":" + std::to_string(tally.skipped) +
         (dryRun ? ",\"would_convert\":" + std::to_string(tally.wouldWrite) : std::string()) + "}";
}

}  // namespace rondix
