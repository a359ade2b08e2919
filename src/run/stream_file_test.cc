/*
 * Checks that converting row by row writes the same bytes as the bitmap path. The cases cover TGA
 * kinds and layouts, PNG compression levels, interlacing, output depths and pixel steps. Each
 * input goes through ConvertOneFile twice, once with RONDIX_STREAM set to "0", and the two output
 * files are compared, while Streams asks PlanStream whether the row path was taken. The last test
 * cuts an input short after its plan is made and checks that WriteStream and ReadStream fail with
 * the TGA reason and leave the output folder empty.
 */
#include "run/stream_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "run/pipeline.h"
#include "run/run_context.h"
#include "run/run_plan.h"
#include "support/scoped_env.h"
#include "support/tga_kinds.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;

using fixture::ReadAll;

// ---- Settings ----

struct Output {
  int compression;  // "PNG Compression": 0 stored .. 3 best
  bool interlaced;
  int bpp;  // "PNG BPP": 0 automatic
};

// The per-row steps the tests combine with output settings; Set turns each on with fixed values.
enum class Steps { None, ColourCorrection, Invert, Greyscale, Threshold };

// Converts files through ConvertOneFile, row by row where it can or always by bitmap.
class StreamFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings(settings, true); }

  void Set(const Output& output, Steps steps) {
    // Reset again on every call, so a step or depth set in one iteration of a loop does not carry
    // into the next.
    ResetSettings(settings, true);
    settings.SetInt(setting::kPngCompression, output.compression);
    settings.SetInt(setting::kPngInterlaced, output.interlaced ? 1 : 0);
    settings.SetInt(setting::kPngBpp, output.bpp);
    switch (steps) {
      case Steps::None: break;
      case Steps::ColourCorrection:
        settings.SetInt(setting::kDoImageColorCorrection, 1);
        settings.SetInt(setting::kImageBrightness, 20);
        settings.SetInt(setting::kImageContrast, -30);
        settings.SetFloat(setting::kImageGamma, 1.4f);
        break;
      case Steps::Invert:
        settings.SetInt(setting::kDoImageColorCorrection, 1);
        settings.SetInt(setting::kImageInvert, 1);
        break;
      case Steps::Greyscale: settings.SetInt(setting::kDoImageGreyscale, 1); break;
      case Steps::Threshold:
        settings.SetInt(setting::kDoImageThreshold, 1);
        settings.SetInt(setting::kImageThreshold, 100);
        break;
    }
  }

  // The state a console run to `outputFolder` with PNG output reads, used both by ConvertOneFile
  // and by ReadImageStepParams.
  ProjectState Run(const std::string& outputFolder) {
    ProjectState run;
    run.consoleRun = 1;
    run.currentOutputFolder = outputFolder;
    run.outputExtension = "png";
    return run;
  }

  // The file ConvertOneFile writes for `input` into `outputFolder`; empty when it fails.
  std::string Convert(const std::string& input, const std::string& outputFolder, int threads = 1) {
    fs::create_directories(outputFolder);
    Project project;
    project.state = Run(outputFolder);
    ConversionProgress progress;
    RunContext run{settings, project, progress, nullptr, {}};
    run.choices.workingFolder = scratch.path();
    const RunPlan plan = PlanRun(run, 1);
    // The core count the PNG writer asks for when the writing begins.
    const FileContext ctx{plan, nullptr, [threads] { return threads; }, {}, {}};
    ConvertedFile file = ConvertOneFile({input, ""}, ctx);
    std::string error;
    // Any failure, in conversion or commit, gives an empty string, so a failing input compares
    // equal on both paths.
    if (!file.output || !file.output.Commit(error)) return {};
    return ReadAll(file.outcome.facts.outputPath);
  }

  // Whether the file would go row by row.
  bool Streams(const std::string& input) {
    // Builds the same step parameters the run would, with a placeOutput that does nothing; only
    // whether a plan comes back matters.
    const ProjectState run = Run(scratch.path() + "/");
    FileOutcome out;
    FileFacts& facts = out.facts;
    const ImageStepParams steps = ReadImageStepParams(settings, run.outputExtension);
    const StreamingFile file{steps, facts, out, [] { return true; }, {}};
    return PlanStream(input, file) != nullptr;
  }

  // Both paths on `input`: the same bytes. Returns whether it went row by row.
  bool ExpectSameBytes(const std::string& input, int threads = 1) {
    const std::string streamed = Convert(input, scratch.File("streamed"), threads);
    std::string bitmap;
    {
      // Only the bitmap conversion runs with streaming turned off; the scope ends before Streams
      // is asked, so it reports the row path as the run takes it.
      const fixture::ScopedEnv bitmapOnly("RONDIX_STREAM", "0");
      bitmap = Convert(input, scratch.File("bitmap"), threads);
    }
    // Both paths fail or both succeed.
    EXPECT_EQ(streamed.empty(), bitmap.empty());
    EXPECT_TRUE(streamed == bitmap)
        << "streamed " << streamed.size() << " bytes, bitmap " << bitmap.size();
    // The caller counts this result, so each case's path is known without a second conversion.
    return Streams(input);
  }

  fixture::ScratchFolder scratch;
  SettingsStore settings;
};

TEST_F(StreamFileTest, EveryKindOriginAndCompressionWritesTheBitmapPathsBytes) {
  // Every kind, layout and the two outputs, with no steps: each case is expected to stream.
  int streamed = 0, files = 0;
  for (const fixture::TgaKind& kind : fixture::TgaKinds()) {
    for (const fixture::TgaLayout& layout : fixture::TgaLayouts()) {
      for (const Output& output : {Output{0, false, 0}, Output{2, true, 0}}) {
        SCOPED_TRACE(std::string(kind.name) + ", " + layout.name + ", level " +
                     std::to_string(output.compression));
        Set(output, Steps::None);
        const std::string path = scratch.File(std::to_string(++files) + ".tga");
        ASSERT_TRUE(fixture::WriteTga(path, fixture::KindPicture(kind, layout, 21, 9)));
        streamed += ExpectSameBytes(path);
      }
    }
  }
  // 15 and 16-bit colour become 24-bit: row by row as well. Everything goes row by row.
  EXPECT_EQ(streamed, files);
}

TEST_F(StreamFileTest, EveryLevelInterlaceDepthAndPixelStepWritesTheBitmapPathsBytes) {
  // RLE packets running across row ends, read from the top-right origin.
  const fixture::TgaLayout layout = {"top-right, RLE across rows", true, true, 2};
  int files = 0, streamed = 0, bitmapOnly = 0;
  for (const fixture::TgaKind& kind : fixture::TgaKinds()) {
    const std::string path = scratch.File(std::to_string(++files) + ".tga");
    ASSERT_TRUE(fixture::WriteTga(path, fixture::KindPicture(kind, layout, 37, 29)));
    for (const int compression : {0, 1, 2, 3}) {
      for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(std::string(kind.name) + ", level " + std::to_string(compression) +
                     (interlaced ? ", interlaced" : ""));
        Set({compression, interlaced, 0}, Steps::None);
        ExpectSameBytes(path);
      }
    }
    // Zero is automatic depth; 1, 4 and 8 may need a palette made from the whole picture, which
    // the row path refuses.
    for (const int bpp : {0, 1, 4, 8, 24, 32, 48}) {
      for (const Steps steps : {Steps::None, Steps::ColourCorrection, Steps::Invert,
                                Steps::Greyscale, Steps::Threshold}) {
        SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(bpp) + " bits, steps " +
                     std::to_string(static_cast<int>(steps)));
        // Interlaced only at whole-byte depths: 24 and 0 are interlaced, 1 and 4 are not.
        Set({2, bpp % 8 == 0, bpp}, steps);
        (ExpectSameBytes(path) ? streamed : bitmapOnly)++;
      }
    }
  }
  // Quantised palettes and dithering take the bitmap path; the rest goes row by row.
  EXPECT_GT(streamed, bitmapOnly);
  // Some combinations must take the bitmap path, or the refusal would go untested.
  EXPECT_GT(bitmapOnly, 0);
}

// Pictures of several bands and read windows: the filter sample, the bands compressed side by
// side and the Adam7 passes all read the file.
TEST_F(StreamFileTest, BigPicturesWriteTheBitmapPathsBytes) {
  const fixture::TgaKind kind = {
      "32-bit alpha", fixture::kTgaTrueColor, 32, 0, 8, -1, {255, 0, 128, 1, 200, 127, 254, 64}};
  for (const fixture::TgaLayout& layout :
       {fixture::TgaLayout{"bottom-left, raw", false, false, 0},
        fixture::TgaLayout{"top-right, RLE across rows", true, true, 2}}) {
    const std::string path = scratch.File("big.tga");
    // 1536 by 1400 spans several bands and read windows, unlike the small pictures above.
    ASSERT_TRUE(fixture::WriteTga(path, fixture::KindPicture(kind, layout, 1536, 1400)));
    for (const Output& output :
         {Output{0, false, 0}, Output{2, false, 0}, Output{2, true, 0}, Output{1, false, 24}}) {
      SCOPED_TRACE(std::string(layout.name) + ", level " + std::to_string(output.compression) +
                   (output.interlaced ? ", interlaced" : ""));
      Set(output, Steps::None);
      // Two threads, so the bands are compressed side by side, and every case must still go row by
      // row.
      EXPECT_TRUE(ExpectSameBytes(path, 2));
    }
  }
}

// A file cut short after its rows were opened fails with its reason and leaves no output and
// no temporary file, whatever way it is written, and so does a dry run's read of it; the dry
// run's read of the whole file succeeds and writes nothing either.
TEST_F(StreamFileTest, AFileCutShortWhileItIsWrittenOrReadFailsAndLeavesNothing) {
  const fixture::TgaKind kind = {"24-bit", fixture::kTgaTrueColor, 24, 0, 0, -1, {255}};
  for (const fixture::TgaLayout& layout : {fixture::TgaLayout{"bottom-left, raw", false, false, 0},
                                           fixture::TgaLayout{"top-left, RLE", true, false, 1}}) {
    // Three writes at different levels and interlacing, then one dry run.
    for (const auto& [output, dry] : {std::pair{Output{0, false, 0}, false},
                                      {Output{2, false, 0}, false},
                                      {Output{2, true, 0}, false},
                                      {Output{2, false, 0}, true}}) {
      SCOPED_TRACE(std::string(layout.name) + ", level " + std::to_string(output.compression) +
                   (output.interlaced ? ", interlaced" : "") + (dry ? ", dry run" : ""));
      Set(output, Steps::None);
      const std::string input = scratch.File("cut.tga");
      ASSERT_TRUE(fixture::WriteTga(input, fixture::KindPicture(kind, layout, 900, 700)));
      const std::string folder = scratch.File("cut") + "/";
      fs::create_directories(folder);

      const ProjectState run = Run(folder);
      FileOutcome out;
      FileFacts& facts = out.facts;
      const ImageStepParams steps = ReadImageStepParams(settings, run.outputExtension);
      const StreamingFile file{steps,
                               facts,
                               out,
                               [&] {
                                 // Only names the output; the folder was made above.
                                 facts.outputPath = folder + "cut.png";
                                 return true;
                               },
                               {}};
      // Planned on the whole file, so the rows are opened before the cut.
      const StreamPlanPtr plan = PlanStream(input, file);
      ASSERT_TRUE(plan);
      // The dry run's read of the whole file succeeds, names the output and writes nothing.
      if (dry) {
        EXPECT_TRUE(ReadStream(*plan, file)) << out.reason;
        EXPECT_EQ(facts.outputPath, folder + "cut.png");
        EXPECT_TRUE(fs::is_empty(folder));
      }
      // Halves the file after the plan was made, so later reads run past its end.
      ASSERT_EQ(truncate(input.c_str(), static_cast<off_t>(fs::file_size(input) / 2)), 0);
      EXPECT_FALSE(dry ? ReadStream(*plan, file) : static_cast<bool>(WriteStream(*plan, file)));
      // The reason is the one InvalidTgaReason gives for a row the reader could not read.
      EXPECT_NE(out.reason.find("not a valid TGA file"), std::string::npos) << out.reason;
      // Neither the output nor any temporary file is left in the folder.
      EXPECT_TRUE(fs::is_empty(folder));
    }
  }
}

}  // namespace
}  // namespace rondix
