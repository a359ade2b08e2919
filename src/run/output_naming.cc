/*
 * Builds one file's output path by joining a folder, an optional relative subfolder and the
 * expanded name mask, and decides whether the file is written, left alone or drawn again. The
 * folder is the input's own folder or the run's output folder. UpToDateBeforeDecoding,
 * AwaitEarlier, Place and NameFailed all update the facts held in the caller's ConvertedFile.
 * AwaitEarlier acts only on its first call, so the counter and random value are taken once per
 * file.
 */
#include "run/output_naming.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/project.h"
#include "run/filename_mask.h"
#include "run/output_encoding.h"

namespace rondix {
namespace {

// Makes each folder of `relative` below `base` (which exists), telling `made` the ones it
// made; false with the system's text.
bool MakeSubfolders(const std::string& base, const std::string& relative,
                    std::vector<std::string>& made, std::string& error) {
  // Each slash-terminated part of `relative` is added in turn, and any text after the last slash
  // is ignored; "a/b/" makes base + "a/" and then base + "a/b/".
  std::string path = base;
  for (size_t from = 0, slash; (slash = relative.find('/', from)) != std::string::npos;
       from = slash + 1) {
    path += relative.substr(from, slash + 1 - from);
    if (mkdir(path.c_str(), 0777) == 0) {
      made.push_back(path);
    } else if (errno != EEXIST) {
      error = "cannot make folder " + path + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

}  // namespace

OutputNaming::OutputNaming(const FileJob& job, const FileContext& ctx,
                           std::optional<int32_t> random, ConvertedFile& result)
    : job_(job),
      ctx_(ctx),
      plan_(ctx.plan),
      random_(random),
      result_(result),
      facts_(result.outcome.facts),
      folder_(plan_.choices.besideInputs
                  ? InputFileFolder(job.inputPath, plan_.choices.workingFolder)
                  : plan_.outputFolder),
      addSubfolder_(!plan_.choices.besideInputs && plan_.keepSubfolders) {}

// The parts are joined with no separator added between them.
std::string OutputNaming::Name() const {
  return folder_ + (addSubfolder_ ? job_.relativeSubfolder : "") +
         ExpandFilenameMask(plan_.nameMask, facts_, plan_.output().extension, plan_.clock);
}

bool OutputNaming::UpToDate() {
  UpToDateCheck* check = ctx_.upToDate;
  if (check == nullptr) {
    // Built lazily with the negation of dryRun and kept for later calls.
    if (!ownCheck_) ownCheck_.emplace(!plan_.choices.dryRun);
    check = &*ownCheck_;
  }
  // Only a positive check marks the outcome up to date.
  if (!(*check)(job_.inputPath, job_.inputModified, facts_.outputPath)) return false;
  result_.outcome.upToDate = true;
  return true;
}

bool OutputNaming::UpToDateBeforeDecoding() {
  // A name that reads the picture cannot be known before decoding.
  if (!plan_.choices.skipUpToDate || plan_.nameNeedsImage) return false;
  facts_.outputPath = Name();
  return UpToDate();
}

void OutputNaming::AwaitEarlier() {
  if (!waited_ && ctx_.awaitEarlier) ctx_.awaitEarlier(facts_);
  // Applied after the callback, so the override replaces the value the earlier files left.
  if (!waited_ && random_) facts_.randomValue = *random_;
  waited_ = true;
}

OutputNaming::Placed OutputNaming::Place(bool whole) {
  if (plan_.nameWaits) AwaitEarlier();
  facts_.outputPath = Name();
  // A name that shows the picture can be found up to date only now.
  if (plan_.choices.skipUpToDate && plan_.nameNeedsImage && UpToDate()) return Placed::kLeave;
  if (plan_.nameDrawsRandom && ctx_.nameTaken && ctx_.nameTaken(facts_.outputPath)) {
    // Changing only the name would leave the watermark showing the old random value, so the whole
    // picture is drawn again.
    if (whole && plan_.watermarkDrawsRandom) return Placed::kRedraw;
    // After kRandomNameTries values the last name is kept even if it is still taken, and the file
    // goes on to be written.
    for (int tries = 0; tries < kRandomNameTries && ctx_.nameTaken(facts_.outputPath); ++tries) {
      facts_.randomValue = RandomProjectValue();
      facts_.outputPath = Name();
    }
  }
  // A dry run makes no folder.
  if (plan_.choices.dryRun || !(addSubfolder_ && plan_.choices.createSubfolders)) {
    return Placed::kWrite;
  }
  // On failure the reason goes into the outcome, and the folders made before the failure stay
  // listed in madeFolders.
  return MakeSubfolders(folder_, job_.relativeSubfolder, result_.madeFolders,
                        result_.outcome.reason)
             ? Placed::kWrite
             : Placed::kLeave;
}

void OutputNaming::NameFailed() {
  if (plan_.nameWaits) AwaitEarlier();
  // Waits first, as Place does, so the reported name reads the same counter and random value.
  facts_.outputPath = Name();
}

}  // namespace rondix
