/*
 * Turns settled files into JSON Lines records and writes them to a stream, a replacement file, or
 * a file opened in place. ReportLine and ReportTotals each build one object. JsonString escapes
 * text and replaces bytes that do not decode, and PathFields adds a hexadecimal copy for such
 * paths. RunReport serialises File, End and Stop under one mutex, and ended_ lets only the first
 * of End or Stop write totals; after that, File records nothing. Stop writes skipped records for
 * inputs from recorded_ onward, which relies on files being recorded in input order.
 */
#include "run/run_report.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "core/text.h"

namespace rondix {
namespace {

int64_t FileBytes(const std::string& path) {
  struct stat st {};
  // Gives 0 for an empty path, a missing file, or anything that is not a regular file, so a folder
  // or an unwritten output reports 0 bytes.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
}

bool ValidUtf8(std::string_view text) {
  char32_t code = 0;
  // DecodeUtf8 returns the length of the sequence at i, or 0 when the bytes there do not decode. A
  // single 0 makes the whole text invalid.
  for (size_t i = 0, n; i < text.size(); i += n) {
    if ((n = DecodeUtf8(text, i, code)) == 0) return false;
  }
  return true;
}

// `"key":"path"`, and for a name that is not UTF-8 also `"key_hex":"..."`: the readable path
// has U+FFFD in place of the odd bytes, the hexadecimal gives the name back exactly.
std::string PathFields(std::string_view key, std::string_view path) {
  std::string fields = "\"" + std::string(key) + "\":" + JsonString(path);
  if (ValidUtf8(path)) return fields;
  static constexpr char kDigits[] = "0123456789abcdef";
  fields += ",\"" + std::string(key) + "_hex\":\"";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // Writes the high nibble first, so byte 0xe9 gives "e9". Each byte becomes two characters, so
    // the hexadecimal is twice the path's length.
    fields += kDigits[byte >> 4];
    fields += kDigits[byte & 15];
  }
  return fields + "\"";
}

std::vector<std::string> ShownPaths(const InputList& inputs) {
  std::vector<std::string> paths;
  paths.reserve(inputs.size());
  for (const auto& [path, entry] : inputs) {
    // Stores the path as the entry shows it, which may differ from the key. Stop writes these
    // shown paths for skipped files.
    paths.push_back(entry.ShownPath(path));
  }
  return paths;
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
  // Output size is given only for a file that was written or is up to date. Otherwise it is 0,
  // even if a file exists at the output path. bpp_out likewise counts only for a written or
  // would-be-written file.
  return "{" + PathFields("input", f.inputPath) + "," + PathFields("output", f.outputPath) +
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

RunReport::RunReport(const InputList& inputs, bool dryRun)
    : inputs_(ShownPaths(inputs)), dryRun_(dryRun) {
  // Totals start from the input count, so a Stop before any File still reports the full number of
  // files.
  last_.total = static_cast<int32_t>(inputs_.size());
}

void RunReport::Open(std::FILE* stream, bool flushEach) {
  stream_ = stream;
  flushEach_ = flushEach;
}

bool RunReport::OpenInPlace(const std::string& path) {
  // Saves errno right after a failed fopen. Open still runs with a null stream, which leaves every
  // later record call doing nothing.
  inPlace_ = std::fopen(path.c_str(), "we");
  if (inPlace_ == nullptr) streamError_ = errno;
  Open(inPlace_, /*flushEach=*/true);
  return inPlace_ != nullptr;
}

RunReport::~RunReport() {
  if (inPlace_ != nullptr) std::fclose(inPlace_);
}

bool RunReport::Open(const std::string& path) {
  file_ = std::make_unique<FileReplacement>(path);
  stream_ = file_->Stream();
  return stream_ != nullptr;
}

void RunReport::File(const FileOutcome& file, const RunTally& tally) {
  if (stream_ == nullptr) return;
  // Made outside the lock: a line looks at its files' sizes.
  const std::string line = ReportLine(file);
  std::lock_guard<std::mutex> guard(mutex_);
  // Records arriving after End or Stop are dropped, so a file settled just after a stop cannot
  // land below the totals.
  if (ended_) return;
  std::fprintf(stream_, "%s\n", line.c_str());
  if (flushEach_) std::fflush(stream_);
  // recorded_ counts the lines written. Stop treats inputs_ from this index onward as never
  // reached.
  ++recorded_;
  last_ = tally;
}

bool RunReport::End(const RunTally& tally) {
  std::lock_guard<std::mutex> guard(mutex_);
  return Finish(tally);
}

bool RunReport::Stop() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (stream_ == nullptr || ended_) return true;
  // Starts from the last recorded file's tally and adds one to skipped for each input not yet
  // recorded.
  RunTally tally = last_;
  for (size_t i = recorded_; i < inputs_.size(); ++i) {
    FileOutcome skipped;
    skipped.facts.inputPath = inputs_[i];
    skipped.skipped = true;
    skipped.reason = "the run was stopped";
    std::fprintf(stream_, "%s\n", ReportLine(skipped).c_str());
    ++tally.skipped;
  }
  return Finish(tally);
}

bool RunReport::Finish(RunTally tally) {
  if (stream_ == nullptr || ended_) return true;
  ended_ = true;
  std::fprintf(stream_, "%s\n", ReportTotals(tally, dryRun_).c_str());
  // A replacement file reports its own errors through Commit. A plain stream or in-place stream is
  // checked here instead.
  if (!file_) {
    // Standard output may be a full disk or a closed pipe as well.
    errno = 0;
    // errno is reset first, so a failure that sets no errno is reported as EIO. The in-place file
    // is closed here and inPlace_ cleared, so the destructor does not close it a second time.
    if (std::fflush(stream_) == 0 && !std::ferror(stream_) &&
        (inPlace_ == nullptr || (std::fclose(std::exchange(inPlace_, nullptr)) == 0))) {
      return true;
    }
    streamError_ = errno != 0 ? errno : EIO;
    return false;
  }
  return file_->Commit();
}

}  // namespace rondix
