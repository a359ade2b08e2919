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
#include "run/run_plan.h"
#include "run/run_context.h"
#include "support/scoped_env.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

namespace fs = std::filesystem;
using fixture::Rgba;
using fixture::TgaSpec;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- Pictures of every kind ----

const std::vector<uint8_t> kVaried = {255, 0, 128, 1, 200, 127, 254, 64};
const std::vector<uint8_t> kZeros = {0};
const std::vector<uint8_t> kOpaque = {255};

// Colours with runs inside rows and across them; `alphas` cycle through the fourth byte.
Rgba Colour(unsigned index, const std::vector<uint8_t>& alphas) {
  static const Rgba kColours[] = {{250, 10, 10}, {10, 240, 20},   {20, 30, 230}, {200, 200, 40},
                                  {90, 91, 92},  {255, 255, 255}, {0, 0, 0},     {123, 45, 67}};
  Rgba c = kColours[index % 8];
  c.a = alphas[index % alphas.size()];
  return c;
}

struct Kind {
  const char* name;
  uint8_t type;  // uncompressed; RLE adds 8
  uint8_t depth;
  uint8_t mapBits;
  uint8_t attributeBits;
  int attributesType;  // -1: no extension area
  const std::vector<uint8_t>* alphas;
  uint16_t mapFirst = 0;
};

const Kind kKinds[] = {
    {"15-bit", fixture::kTgaTrueColor, 15, 0, 0, -1, &kVaried},
    {"16-bit, attribute bit", fixture::kTgaTrueColor, 16, 0, 1, -1, &kVaried},
    {"24-bit", fixture::kTgaTrueColor, 24, 0, 0, -1, &kOpaque},
    {"32-bit alpha", fixture::kTgaTrueColor, 32, 0, 8, -1, &kVaried},
    {"32-bit, undeclared, zeros", fixture::kTgaTrueColor, 32, 0, 0, -1, &kZeros},
    {"32-bit, undeclared, real alpha", fixture::kTgaTrueColor, 32, 0, 0, -1, &kVaried},
    {"32-bit, extension: no alpha", fixture::kTgaTrueColor, 32, 0, 8, 0, &kVaried},
    {"32-bit opaque", fixture::kTgaTrueColor, 32, 0, 8, -1, &kOpaque},
    {"8-bit grey", fixture::kTgaGrey, 8, 0, 0, -1, &kOpaque},
    {"16-bit grey + alpha", fixture::kTgaGrey, 16, 0, 8, -1, &kVaried},
    {"16-bit grey, undeclared, zeros", fixture::kTgaGrey, 16, 0, 0, -1, &kZeros},
    {"8-bit index, 15-bit map", fixture::kTgaColorMapped, 8, 15, 0, -1, &kOpaque},
    {"8-bit index, 16-bit map", fixture::kTgaColorMapped, 8, 16, 0, -1, &kVaried},
    {"8-bit index, 24-bit map", fixture::kTgaColorMapped, 8, 24, 0, -1, &kOpaque},
    {"8-bit index, 32-bit map", fixture::kTgaColorMapped, 8, 32, 0, -1, &kVaried},
    {"8-bit index, 32-bit map, extension: no alpha", fixture::kTgaColorMapped, 8, 32, 0, 0,
     &kVaried},
    {"8-bit index, map from entry 3", fixture::kTgaColorMapped, 8, 24, 0, -1, &kOpaque, 3},
    {"16-bit index, 24-bit map", fixture::kTgaColorMapped, 16, 24, 0, -1, &kOpaque},
    {"16-bit index, 32-bit map", fixture::kTgaColorMapped, 16, 32, 0, -1, &kVaried},
};

struct Layout {
  const char* name;
  bool top;
  bool right;
  int variant;  // 0 raw, 1 RLE per row, 2 RLE across rows
};

TgaSpec Picture(const Kind& kind, const Layout& layout, unsigned width, unsigned height) {
  TgaSpec desc;
  desc.imageType = static_cast<uint8_t>(kind.type + (layout.variant > 0 ? 8 : 0));
  desc.pixelDepth = kind.depth;
  desc.attributeBits = kind.attributeBits;
  desc.attributesType = kind.attributesType;
  desc.topToBottom = layout.top;
  desc.rightToLeft = layout.right;
  desc.rleAcrossRows = layout.variant == 2;
  desc.width = static_cast<int>(width);
  desc.height = static_cast<int>(height);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      const unsigned i = y * width + x;
      const unsigned index = i % 11 < 4 ? 4 : (i * 7 + y + x / 16) % 8;
      if (kind.mapBits != 0) {
        desc.indices.push_back(static_cast<uint16_t>(index + kind.mapFirst));
      } else {
        desc.pixels.push_back(Colour(index, *kind.alphas));
      }
    }
  }
  if (kind.mapBits != 0) {
    desc.colorMapEntryBits = kind.mapBits;
    desc.colorMapFirst = kind.mapFirst;
    for (unsigned i = 0; i < 8; ++i) desc.colorMap.push_back(Colour(i, *kind.alphas));
  }
  return desc;
}

// ---- Settings ----

struct Output {
  int compression;  // "PNG Compression": 0 stored .. 3 best
  bool interlaced;
  int bpp;  // "PNG BPP": 0 automatic
};

enum class Steps { None, ColourCorrection, Invert, Greyscale, Threshold };

// Converts files through ConvertOneFile, row by row where it can or always by bitmap.
class StreamFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSettings(settings, true); }

  void Set(const Output& output, Steps steps) {
    ResetSettings(settings, true);
    settings.SetInt(setting::kPngCompression, output.compression);
    settings.SetInt(setting::kPngInterlaced, output.interlaced ? 1 : 0);
    settings.SetInt(setting::kPngBpp, output.bpp);
    switch (steps) {
      case Steps::None:
        break;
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
      case Steps::Greyscale:
        settings.SetInt(setting::kDoImageGreyscale, 1);
        break;
      case Steps::Threshold:
        settings.SetInt(setting::kDoImageThreshold, 1);
        settings.SetInt(setting::kImageThreshold, 100);
        break;
    }
  }

  ProjectState Run(const std::string& outputFolder) {
    ProjectState run;
    run.consoleRun = 1;
    run.currentOutputFolder = outputFolder;
    PrepareOutputFormat("png", settings, run);
    return run;
  }

  // The file ConvertOneFile writes for `input` into `outputFolder`; empty when it fails.
  std::string Convert(const std::string& input, const std::string& outputFolder, int threads = 1) {
    fs::create_directories(outputFolder);
    Project project;
    project.state = Run(outputFolder);
    ConversionProgress progress;
    RunContext run{settings, project, progress, nullptr, {}};
    run.workingFolder = scratch.path();
    const RunPlan plan = PlanRun(run, 1);
    const FileContext ctx{settings, plan, nullptr, nullptr, [threads] { return threads; }, {}, {}};
    ConvertedFile file = ConvertOneFile({input, ""}, ctx);
    std::string error;
    if (!file.output || !file.output.Commit(error)) return {};
    return ReadAll(file.outcome.facts.outputPath);
  }

  // Whether the file would go row by row.
  bool Streams(const std::string& input) {
    const ProjectState run = Run(scratch.path() + "/");
    FileOutcome out;
    FileFacts& facts = out.facts;
    const ImageStepParams steps = ReadImageStepParams(settings, run);
    const StreamingFile file{settings, steps, facts, out, [] { return true; }, {}};
    return PlanStream(input, file) != nullptr;
  }

  // Both paths on `input`: the same bytes. Returns whether it went row by row.
  bool ExpectSameBytes(const std::string& input, int threads = 1) {
    const std::string streamed = Convert(input, scratch.File("streamed"), threads);
    std::string bitmap;
    {
      const fixture::ScopedEnv bitmapOnly("RONDIX_STREAM", "0");
      bitmap = Convert(input, scratch.File("bitmap"), threads);
    }
    EXPECT_EQ(streamed.empty(), bitmap.empty());
    EXPECT_TRUE(streamed == bitmap) << "streamed " << streamed.size() << " bytes, bitmap "
                                    << bitmap.size();
    return Streams(input);
  }

  fixture::ScratchFolder scratch;
  SettingsStore settings;
};

const Layout kLayouts[] = {
    {"bottom-left, raw", false, false, 0},      {"top-left, raw", true, false, 0},
    {"bottom-right, RLE", false, true, 1},      {"top-right, RLE", true, true, 1},
    {"bottom-left, RLE across rows", false, false, 2}, {"top-left, RLE across rows", true, false, 2},
};

TEST_F(StreamFileTest, EveryKindOriginAndCompressionWritesTheBitmapPathsBytes) {
  int streamed = 0, files = 0;
  for (const Kind& kind : kKinds) {
    for (const Layout& layout : kLayouts) {
      for (const Output& output : {Output{0, false, 0}, Output{2, true, 0}}) {
        SCOPED_TRACE(std::string(kind.name) + ", " + layout.name + ", level " +
                     std::to_string(output.compression));
        Set(output, Steps::None);
        const std::string path = scratch.File(std::to_string(++files) + ".tga");
        ASSERT_TRUE(fixture::WriteTga(path, Picture(kind, layout, 21, 9)));
        streamed += ExpectSameBytes(path);
      }
    }
  }
  // 15 and 16-bit colour become 24-bit: row by row as well. Everything goes row by row.
  EXPECT_EQ(streamed, files);
}

TEST_F(StreamFileTest, EveryLevelInterlaceDepthAndPixelStepWritesTheBitmapPathsBytes) {
  const Layout layout = {"top-right, RLE across rows", true, true, 2};
  int files = 0, streamed = 0, bitmapOnly = 0;
  for (const Kind& kind : kKinds) {
    const std::string path = scratch.File(std::to_string(++files) + ".tga");
    ASSERT_TRUE(fixture::WriteTga(path, Picture(kind, layout, 37, 29)));
    for (const int compression : {0, 1, 2, 3}) {
      for (const bool interlaced : {false, true}) {
        SCOPED_TRACE(std::string(kind.name) + ", level " + std::to_string(compression) +
                     (interlaced ? ", interlaced" : ""));
        Set({compression, interlaced, 0}, Steps::None);
        ExpectSameBytes(path);
      }
    }
    for (const int bpp : {0, 1, 4, 8, 24, 32, 48}) {
      for (const Steps steps :
           {Steps::None, Steps::ColourCorrection, Steps::Invert, Steps::Greyscale,
            Steps::Threshold}) {
        SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(bpp) + " bits, steps " +
                     std::to_string(static_cast<int>(steps)));
        Set({2, bpp % 8 == 0, bpp}, steps);
        (ExpectSameBytes(path) ? streamed : bitmapOnly)++;
      }
    }
  }
  // Quantised palettes and dithering take the bitmap path; the rest goes row by row.
  EXPECT_GT(streamed, bitmapOnly);
  EXPECT_GT(bitmapOnly, 0);
}

// Pictures of several bands and read windows: the filter sample, the bands compressed side by
// side and the Adam7 passes all read the file.
TEST_F(StreamFileTest, BigPicturesWriteTheBitmapPathsBytes) {
  const Kind kind = {"32-bit alpha", fixture::kTgaTrueColor, 32, 0, 8, -1, &kVaried};
  for (const Layout& layout : {Layout{"bottom-left, raw", false, false, 0},
                               Layout{"top-right, RLE across rows", true, true, 2}}) {
    const std::string path = scratch.File("big.tga");
    ASSERT_TRUE(fixture::WriteTga(path, Picture(kind, layout, 1536, 1400)));
    for (const Output& output : {Output{0, false, 0}, Output{2, false, 0}, Output{2, true, 0},
                                 Output{1, false, 24}}) {
      SCOPED_TRACE(std::string(layout.name) + ", level " + std::to_string(output.compression) +
                   (output.interlaced ? ", interlaced" : ""));
      Set(output, Steps::None);
      EXPECT_TRUE(ExpectSameBytes(path, 2));
    }
  }
}

// A file cut short after its rows were opened fails with its reason and leaves no output and
// no temporary file, whatever way it is written.
TEST_F(StreamFileTest, AFileCutShortWhileItIsWrittenFailsAndLeavesNothing) {
  const Kind kind = {"24-bit", fixture::kTgaTrueColor, 24, 0, 0, -1, &kOpaque};
  for (const Layout& layout : {Layout{"bottom-left, raw", false, false, 0},
                               Layout{"top-left, RLE", true, false, 1}}) {
    for (const Output& output : {Output{0, false, 0}, Output{2, false, 0}, Output{2, true, 0}}) {
      SCOPED_TRACE(std::string(layout.name) + ", level " + std::to_string(output.compression) +
                   (output.interlaced ? ", interlaced" : ""));
      Set(output, Steps::None);
      const std::string input = scratch.File("cut.tga");
      ASSERT_TRUE(fixture::WriteTga(input, Picture(kind, layout, 900, 700)));
      const std::string folder = scratch.File("cut") + "/";
      fs::create_directories(folder);

      const ProjectState run = Run(folder);
      FileOutcome out;
      FileFacts& facts = out.facts;
      const ImageStepParams steps = ReadImageStepParams(settings, run);
      const StreamingFile file{settings, steps, facts, out,
                               [&] {
                                 facts.outputPath = folder + "cut.png";
                                 return true;
                               },
                               {}};
      const StreamPlanPtr plan = PlanStream(input, file);
      ASSERT_TRUE(plan);
      ASSERT_EQ(truncate(input.c_str(), static_cast<off_t>(fs::file_size(input) / 2)), 0);
      const PendingOutput written = WriteStream(*plan, file);
      EXPECT_FALSE(written);
      EXPECT_NE(out.reason.find("not a valid TGA file"), std::string::npos) << out.reason;
      EXPECT_TRUE(fs::is_empty(folder));
    }
  }
}

}  // namespace
}  // namespace rondix
