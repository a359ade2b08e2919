// A look at one file as a run would write it: the run's plan applied to the file in memory.
// Nothing is written, no folder is made and no counter is taken, so "%n%" shows the value
// the next run would give.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "image/bitmap.h"
#include "run/pipeline.h"
#include "run/run_context.h"

namespace rondix {

struct PreviewHooks {
  // Asked before decoding, before each step and before encoding: a newer look replaces
  // this one.
  std::stop_token stop;
  // Told as the look goes, `done` of `total` stages (decoding, each step, encoding); may be
  // empty. Called on the thread that renders.
  std::function<void(size_t done, size_t total)> progress;
  // Given the size of the picture as decoded, before the first progress; may be empty.
  std::function<void(unsigned width, unsigned height)> decoded;
  // Given the stepped picture before it is encoded, with the result so far (name, size,
  // depth), so that it can be shown while the bytes are made; may be empty.
  std::function<void(const Bitmap& after, const FileFacts& facts)> stepped;
  int encoderThreads = 1;  // cores the PNG writer may use; the bytes are the same whatever
  // False: the picture without its bytes, for a view that shows the picture the bytes
  // would hold and nothing else.
  bool encode = true;
  // False: no copy of the decoded picture is kept.
  bool keepBefore = true;
};

struct Preview {
  enum class Status : uint8_t { kReady, kFailed, kStopped };
  Status status = Status::kStopped;
  std::string reason;          // kFailed: the reason the run would give for the file
  std::vector<uint8_t> bytes;  // the file exactly as the run would write it, when encoded
  Bitmap before;               // the picture as decoded; none when it could not be decoded
  Bitmap after;                // the picture the bytes hold, at the depth written
  FileFacts facts;             // the output name, the final size and depth among them
};

// `ctx` as for a run of this one file; its choices are taken as a dry run's (the output
// folder and whether outputs go beside their inputs are kept).
Preview RenderPreview(const RunContext& ctx, const FileJob& job, const PreviewHooks& hooks);

}  // namespace rondix
