#include "run/stream_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

#include "platform/regular_file.h"
#include "png/png_rows.h"
#include "png/png_writer.h"
#include "run/image_steps.h"
#include "tga/tga_probe.h"
#include "tga/tga_rows.h"

namespace rondix {
namespace {

// Rows are never held whole here, so the limit that guards the bitmap does not apply.
constexpr uint64_t kNoPixelLimit = std::numeric_limits<uint64_t>::max();

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// The steps on one row of the file, with `file` holding that reader's own facts, so readers
// on several threads share none. `wholePicture` is set when a step would need all rows.
SteppedImage StepRow(const TgaRows& rows, const uint8_t* line, const ImageStepParams& steps,
                     ImageStepFile& file, bool& wholePicture) {
  wholePicture = false;
  Bitmap row = rows.NewBitmap(1);
  if (!row) return {Bitmap(), "out of memory"};
  std::memcpy(FreeImage_GetScanLine(row.get(), 0), line, rows.LineBytes());
  return RunImageStepsOnRow(std::move(row), steps, file, wholePicture);
}

// The rows the PNG writer reads: the file's rows through the steps. The first failure is
// kept for the file's reason.
class SteppedRows final : public PngScanlines {
 public:
  SteppedRows(const TgaRows& fileRows, const ImageStepParams& stepParams,
              const FileFacts& fileFacts, bool asRead)
      : rows(fileRows), steps(stepParams), facts(fileFacts), untouched(asRead) {}

  std::unique_ptr<PngScanlineReader> NewReader() const override;

  void Fail(const std::string& reason) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (failure_.empty()) failure_ = reason;
  }
  std::string failure() const {
    std::lock_guard<std::mutex> guard(lock_);
    return failure_;
  }

  const TgaRows& rows;
  const ImageStepParams& steps;
  const FileFacts& facts;  // the file's, as the steps leave them on the first row
  const bool untouched;    // no step changes a row: the file's rows go out as they are

 private:
  mutable std::mutex lock_;
  mutable std::string failure_;
};

class SteppedReader final : public PngScanlineReader {
 public:
  explicit SteppedReader(const SteppedRows& owner)
      : owner_(owner),
        tga_(owner.rows.NewReader()),
        facts_(owner.facts),
        file_{facts_, nullptr, {}} {}

  const uint8_t* Line(unsigned y) override {
    const uint8_t* line = tga_->Line(y);
    if (line == nullptr) {
      owner_.Fail(InvalidTgaReason(tga_->failure()));
      return nullptr;
    }
    if (owner_.untouched) return line;
    bool wholePicture = false;
    SteppedImage stepped = StepRow(owner_.rows, line, owner_.steps, file_, wholePicture);
    row_ = std::move(stepped.image);
    if (!row_) {
      owner_.Fail(stepped.reason.empty() ? "the steps failed on a row" : stepped.reason);
      return nullptr;
    }
    return FreeImage_GetScanLine(row_.get(), 0);
  }

 private:
  const SteppedRows& owner_;
  std::unique_ptr<TgaRowReader> tga_;
  FileFacts facts_;
  ImageStepFile file_;
  Bitmap row_;
};

std::unique_ptr<PngScanlineReader> SteppedRows::NewReader() const {
  return std::make_unique<SteppedReader>(*this);
}

// What FreeImage_GetColorType says of the whole 32-bit picture: RGB when every alpha is 255.
// False when a row cannot be read.
bool WholeColorType(const PngScanlines& rows, unsigned width, unsigned height,
                    FREE_IMAGE_COLOR_TYPE& type) {
  const auto reader = rows.NewReader();
  type = FIC_RGB;
  for (unsigned y = 0; y < height; ++y) {
    const uint8_t* line = reader->Line(y);
    if (line == nullptr) return false;
    for (unsigned x = 0; x < width; ++x) {
      if (line[4 * x + FI_RGBA_ALPHA] != 0xFF) {
        type = FIC_RGBALPHA;
        return true;
      }
    }
  }
  return true;
}

}  // namespace

class StreamPlan {
 public:
  std::unique_ptr<std::FILE, FileCloser> file;
  std::unique_ptr<TgaRows> rows;
  std::unique_ptr<SteppedRows> stepped;
  FileFacts facts;  // after the steps, on the first row
  Bitmap header;    // the first row after the steps: depth, palette, transparency
};

namespace {

StreamPlanPtr Plan(const std::string& inputPath, const StreamingFile& file) {
  if (!StreamingAllowed() || file.steps.output.formatId != FIF_PNG) return nullptr;
  if (ChainWork(file.steps, file.facts, 0) == StepWork::WholePicture) return nullptr;

  StreamPlanPtr plan(new StreamPlan);
  plan->file.reset(OpenRegularFile(inputPath));
  if (!plan->file) return nullptr;
  const TgaInfo info = InspectTarga(plan->file.get(), kNoPixelLimit);
  if (!info.ok) return nullptr;
  TgaRefusal refusal = TgaRefusal::None;
  plan->rows = TgaRows::Open(fileno(plan->file.get()), info, TgaRowsAs::Loaded, refusal);
  if (!plan->rows) return nullptr;
  const TgaRows& rows = *plan->rows;

  plan->facts = file.facts;
  plan->facts.loadedBitsPerPixel = static_cast<int32_t>(rows.bpp());
  const bool untouched = ChainWork(file.steps, plan->facts, rows.bpp()) == StepWork::None;

  // The steps on the first row: whether every one can work on a row, what the output
  // depth is, and the header the writer takes the palette and the rest from. A step that
  // fails here fails the same way on the bitmap path, which says so.
  const std::unique_ptr<TgaRowReader> first = rows.NewReader();
  const uint8_t* line = first->Line(0);
  if (line == nullptr) return nullptr;
  ImageStepFile stepFile{plan->facts, nullptr, {}};
  bool wholePicture = false;
  plan->header = std::move(StepRow(rows, line, file.steps, stepFile, wholePicture).image);
  if (wholePicture || !plan->header) return nullptr;

  plan->stepped = std::make_unique<SteppedRows>(rows, file.steps, plan->facts, untouched);
  // At 32 bits the colour type waits for a pass over the rows; either kind has a layout.
  const FREE_IMAGE_COLOR_TYPE type =
      plan->header.bpp() == 32 ? FIC_RGBALPHA : FreeImage_GetColorType(plan->header.get());
  const PngPicture picture{plan->header.get(), rows.width(), rows.height(), type,
                           plan->stepped.get()};
  if (!PngLayoutOf(picture, (file.steps.output.saveFlags & PNG_INTERLACED) != 0)) return nullptr;
  return plan;
}

// Gives the file the facts the steps leave and its name; false when it goes no further.
bool Place(const StreamPlan& plan, const StreamingFile& file) {
  const TgaRows& rows = *plan.rows;
  FileFacts& facts = file.facts;
  file.out.fileFormat = "TGA";
  facts.loadedBitsPerPixel = plan.facts.loadedBitsPerPixel;
  facts.finalWidth = static_cast<int32_t>(rows.width());
  facts.finalHeight = static_cast<int32_t>(rows.height());
  facts.targetBitsPerPixel = plan.facts.targetBitsPerPixel;
  return file.placeOutput();
}

PendingOutput Write(const StreamPlan& plan, const StreamingFile& file) {
  const TgaRows& rows = *plan.rows;
  FileOutcome& out = file.out;
  FileFacts& facts = file.facts;
  if (!Place(plan, file)) return {};

  PngPicture picture{plan.header.get(), rows.width(), rows.height(),
                     FreeImage_GetColorType(plan.header.get()), plan.stepped.get()};
  if (FreeImage_GetImageType(plan.header.get()) == FIT_BITMAP && plan.header.bpp() == 32) {
    // RGB or RGBA takes a pass over the rows, unless the decoder made every alpha 255.
    if (plan.stepped->untouched && rows.opaque()) {
      picture.colorType = FIC_RGB;
    } else if (!WholeColorType(*plan.stepped, rows.width(), rows.height(), picture.colorType)) {
      out.reason = plan.stepped->failure();
      return {};
    }
  }
  std::string error;
  PendingOutput output = WriteOutputWith(
      facts.outputPath,
      [&](int fd) {
        return WritePngToFd(picture, file.steps.output.saveFlags, fd,
                            file.threads ? file.threads() : 1);
      },
      "the picture cannot be written as PNG", error);
  if (!output) {
    const std::string failure = plan.stepped->failure();
    out.reason = !failure.empty() ? failure : "cannot write " + facts.outputPath + ": " + error;
  }
  return output;
}

bool Read(const StreamPlan& plan, const StreamingFile& file) {
  if (!Place(plan, file)) return false;
  const auto reader = plan.stepped->NewReader();
  for (unsigned y = 0; y < plan.rows->height(); ++y) {
    if (reader->Line(y) == nullptr) {
      file.out.reason = plan.stepped->failure();
      return false;
    }
  }
  return true;
}

}  // namespace

void StreamPlanDeleter::operator()(StreamPlan* plan) const { delete plan; }

bool StreamingAllowed() {
  const char* text = std::getenv("RONDIX_STREAM");
  return text == nullptr || std::strcmp(text, "0") != 0;
}

StreamPlanPtr PlanStream(const std::string& inputPath, const StreamingFile& file) {
  try {
    return Plan(inputPath, file);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

PendingOutput WriteStream(const StreamPlan& plan, const StreamingFile& file) {
  try {
    return Write(plan, file);
  } catch (const std::bad_alloc&) {
    file.out.reason = "out of memory";
    return {};
  }
}

bool ReadStream(const StreamPlan& plan, const StreamingFile& file) {
  try {
    return Read(plan, file);
  } catch (const std::bad_alloc&) {
    file.out.reason = "out of memory";
    return false;
  }
}

bool StreamOneFile(const std::string& inputPath, const StreamingFile& file, PendingOutput& output) {
  const StreamPlanPtr plan = PlanStream(inputPath, file);
  if (!plan) return false;
  output = WriteStream(*plan, file);
  return true;
}

}  // namespace rondix
