/*
 * Builds a preview of one file without writing anything: it plans a dry run from the caller's
 * context, steps the file through StepOneFile with the hooks wired into its watch, and can encode
 * the result into memory. Progress counts the decoding, each image step and the encoding as
 * stages. A stop found at any checked point returns the preview with only its facts filled, and a
 * failure sets kFailed with a reason.
 */
#include "run/preview.h"

#include <FreeImage.h>

#include <utility>

#include "run/image_steps.h"
#include "run/output_file.h"
#include "run/run_plan.h"

namespace rondix {
namespace {

// What the run says when the encoder fails without a system error (output_file.h).
std::string EncodeFailure(const OutputEncoding& output, const std::string& path) {
  return "cannot write " + path + ": " +
         (output.formatId == FIF_PNG ? "the picture cannot be written as PNG"
                                     : "the encoder could not write the file");
}

}  // namespace

Preview RenderPreview(const RunContext& ctx, const FileJob& job, const PreviewHooks& hooks) {
  // The choices are reset so that only besideInputs and workingFolder carry over, with dryRun set
  // because StepOneFile needs a dry run's plan without --update; clearing printLine keeps the look
  // silent.
  RunContext look = ctx;
  look.choices = RunChoices{};
  look.choices.besideInputs = ctx.choices.besideInputs;
  look.choices.workingFolder = ctx.choices.workingFolder;
  look.choices.dryRun = true;
  look.printLine = {};
  const RunPlan plan = PlanRun(look, 1);
  const FileContext file{plan, look.overlays};

  Preview preview;
  // With six steps, stages is 8: decoding reports 1, the step that makes done k reports k + 1, and
  // a finished encode reports 8.
  const size_t stages = ImageSteps().size() + 2;
  StepWatch watch{hooks.stop, {}, [&preview, &hooks, stages](const Bitmap& decoded) {
                    if (hooks.keepBefore) preview.before = Bitmap(FreeImage_Clone(decoded.get()));
                    if (hooks.decoded) hooks.decoded(decoded.width(), decoded.height());
                    if (hooks.progress) hooks.progress(1, stages);
                  }};
  if (hooks.progress) {
    watch.stepDone = [&hooks, stages](size_t done, size_t) { hooks.progress(done + 1, stages); };
  }
  SteppedFile stepped = StepOneFile(job, file, watch);
  preview.facts = stepped.outcome.facts;
  if (stepped.stopped || hooks.stop.stop_requested()) return preview;
  if (!stepped.image) {
    preview.status = Preview::Status::kFailed;
    preview.reason = stepped.outcome.reason;
    return preview;
  }
  if (hooks.stepped) hooks.stepped(stepped.image, preview.facts);
  if (hooks.stop.stop_requested()) return preview;
  const OutputEncoding& output = plan.output();
  // The picture is encoded only when the hooks ask for it, and into preview.bytes rather than into
  // a file.
  if (hooks.encode && !EncodeOutputBytes(stepped.image.get(), output.formatId, output.saveFlags,
                                         hooks.encoderThreads, preview.bytes)) {
    preview.status = Preview::Status::kFailed;
    preview.reason = EncodeFailure(output, preview.facts.outputPath);
    return preview;
  }
  if (hooks.progress) hooks.progress(stages, stages);
  preview.after = std::move(stepped.image);
  preview.status = Preview::Status::kReady;
  return preview;
}

}  // namespace rondix
