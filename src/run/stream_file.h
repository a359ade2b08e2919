// Converting one file row by row. When no step of the chain needs the whole picture (no
// rotation, resizing, flip, dithering, frame or watermark, and an output depth reached pixel
// by pixel), rows go from the TGA file (tga/tga_rows.h) through the steps, each run on one
// row at a time, to the PNG writer. Memory stays a few rows plus the compressor's bands
// whatever the picture's size, so the pixel limit, which guards the whole bitmap, does not
// apply here; the inspection still refuses a file whose data cannot fit its length.
//
// The file written is the one the bitmap path writes, byte for byte: the rows are those of
// the bitmap the loader would give, the steps are the same functions, and the writer is
// given what it would read from the whole bitmap (for a 32-bit picture whether every alpha
// is 255, found in a first pass over the rows).
//
// Files that cannot go this way are left to the bitmap path untouched: anything that is not
// a valid TGA file (the bitmap path names the reason), outputs other than PNG, and pictures
// whose output depth is made from the whole picture (a quantised palette, dithering).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "image/bitmap.h"
#include "png/png_scanlines.h"
#include "run/file_facts.h"
#include "run/file_outcome.h"
#include "run/image_step_params.h"
#include "run/output_file.h"

namespace rondix {

// What converting one file row by row reads and leaves.
struct StreamingFile {
  const ImageStepParams& steps;  // steps.output: the format, flags and depth written
  // The file's facts: the decoded depth, the size and the output depth are left here as the
  // steps would leave them.
  FileFacts& facts;
  // Its outcome: file format, depths, size, and the reason when it fails.
  FileOutcome& out;
  // Names the output and makes its folder once the facts are in; false, with the reason in
  // `out`, when the folder cannot be made.
  std::function<bool()> placeOutput;
  // Cores the PNG writer may use, asked when the writing begins; empty means one.
  std::function<int()> threads;
};

class StreamPlan;
struct StreamPlanDeleter {
  void operator()(StreamPlan* plan) const;
};
using StreamPlanPtr = std::unique_ptr<StreamPlan, StreamPlanDeleter>;

// The plan for converting `inputPath` row by row: the rows opened (RLE rows indexed), the
// steps tried on the first row, the PNG header found. Null when the file takes the bitmap
// path; nothing of `file` is changed then.
StreamPlanPtr PlanStream(const std::string& inputPath, const StreamingFile& file);

// Writes the planned file into a flushed temporary file: the output, or none with the
// reason in file.out. A file that stops reading as it did (cut short, rewritten) fails
// here with its reason, and leaves nothing behind.
PendingOutput WriteStream(const StreamPlan& plan, const StreamingFile& file);

// What a dry run does instead of WriteStream: names the output as WriteStream does and reads
// every row through the steps, writing nothing. True when the file would be written; else
// false, with the reason in file.out when it fails.
bool ReadStream(const StreamPlan& plan, const StreamingFile& file);

// Both in one: false when the file takes the bitmap path (nothing done), else true with the
// output in `output` or the reason in file.out.
bool StreamOneFile(const std::string& inputPath, const StreamingFile& file, PendingOutput& output);

// False when RONDIX_STREAM=0 asks every file to take the bitmap path (for comparisons).
bool StreamingAllowed();

}  // namespace rondix
