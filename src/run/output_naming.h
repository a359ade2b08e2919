// The name of one file's output and whether it is up to date (--update): the name mask
// expanded with the file's facts below the output folder (and the file's subfolder), a
// random name that met one an earlier file wrote drawn again, and the subfolders made.
//
// Decoding, the steps and the writing are the pipeline's (pipeline.h): it asks for the name
// once the facts the mask reads are in, and this never touches the picture.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "run/pipeline.h"
#include "run/up_to_date.h"

namespace rondix {

// How many random values a name may try before its file fails as a name already written.
constexpr int kRandomNameTries = 100;

class OutputNaming {
 public:
  // Names into result.outcome (facts.outputPath, upToDate, the reason a folder failed) and
  // result.madeFolders, which must outlive it. `random` overrides the random value the
  // earlier files leave.
  OutputNaming(const FileJob& job, const FileContext& ctx, std::optional<int32_t> random,
               ConvertedFile& result);
  OutputNaming(const OutputNaming&) = delete;
  OutputNaming& operator=(const OutputNaming&) = delete;

  // With --update and a name that does not show the picture: whether the output is up to
  // date, known before decoding (an up-to-date file costs a look at its output).
  bool UpToDateBeforeDecoding();

  // Waits, once, until every earlier file is settled and takes the counter and random value
  // they leave (or the overriding random value).
  void AwaitEarlier();

  enum class Placed {
    kWrite,   // named, its folder made: write it
    kLeave,   // up to date, or its folder cannot be made (the reason is in the outcome)
    kRedraw,  // the picture shows the random value of a name already written: draw it again
  };
  // Names the output once the facts are in. A random name that met one written before is
  // drawn again, never failed for a chance: for a `whole` picture whose watermark shows the
  // random value the picture is drawn again, else only the name.
  Placed Place(bool whole);

  // Names the output of a file whose steps failed, for its report.
  void NameFailed();

 private:
  std::string Name() const;
  bool UpToDate();

  const FileJob& job_;
  const FileContext& ctx_;
  const RunPlan& plan_;
  const std::optional<int32_t> random_;
  ConvertedFile& result_;
  FileFacts& facts_;
  const std::string folder_;
  const bool addSubfolder_;
  bool waited_ = false;
  std::optional<UpToDateCheck> ownCheck_;  // when the worker gives none
};

}  // namespace rondix
