// The frame and watermark steps on several threads at once, as the workers of a run use
// them: one font, one watermark picture and one set of parameters shared by all, every
// result the same as when drawn alone. Run under ThreadSanitizer too (see the README).
#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/settings_test_util.h"
#include "image/bitmap_test_util.h"
#include "image/pixel_limit.h"
#include "overlay/frame.h"
#include "overlay/watermark.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

using testing::MakeImage;
using testing::Rgb;

constexpr int kThreads = 4;
constexpr int kRounds = 12;
constexpr int kSizes = 5;  // images of several widths, so the "%width%" token differs

struct FontDeleter {
  void operator()(WatermarkFont* f) const { FreeWatermarkFont(f); }
};

// What a run's workers share: the parameters, with the font and the picture made once.
struct Drawing {
  FrameParams frame;
  WatermarkParams watermark;
};
Drawing Prepare(const SettingsStore& settings, const WatermarkFont* font) {
  Drawing drawing{ReadFrameParams(settings), ReadWatermarkParams(settings, kDefaultMaxPixels)};
  drawing.watermark.font = font;
  if (drawing.watermark.kind == 2) drawing.watermark.picture = BuildImageOverlay(drawing.watermark);
  return drawing;
}

// The frame, then the watermark, on a fresh image of the given width.
Bitmap Steps(const Drawing& drawing, int width) {
  const int height = 48;
  const FileFacts file;
  OutputEncoding output;
  output.extension = "png";
  output.targetBitsPerPixel = 24;
  Bitmap image =
      DrawFrame(MakeImage(width, height, 24, Rgb(30, 90, 150)), width, height, drawing.frame);
  return DrawWatermark(std::move(image), width, height,
                       WatermarkContext{drawing.watermark, file, output});
}

std::string Bytes(FIBITMAP* image) {
  if (image == nullptr) return {};
  std::string bytes;
  const unsigned pitch = FreeImage_GetLine(image);
  for (unsigned y = 0; y < FreeImage_GetHeight(image); ++y) {
    bytes.append(reinterpret_cast<const char*>(FreeImage_GetScanLine(image, static_cast<int>(y))),
                 pitch);
  }
  return bytes + std::to_string(FreeImage_GetWidth(image));
}

// Draws every size alone with `aloneFont`, then with `font`, not used before, on kThreads
// threads released together, kRounds times each, and reports the results that differ.
void ExpectSameSideBySide(const SettingsStore& settings, const WatermarkFont* aloneFont,
                          const WatermarkFont* font, const std::string& what) {
  const Drawing aloneDrawing = Prepare(settings, aloneFont);
  const Drawing shared = Prepare(settings, font);
  std::vector<std::string> alone;
  for (int i = 0; i < kSizes; ++i) {
    alone.push_back(Bytes(Steps(aloneDrawing, 150 + 7 * i).get()));
  }
  ASSERT_NE(alone[0], Bytes(nullptr)) << what;

  std::latch start(kThreads);
  std::vector<int> differing(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        const int i = (round + t) % kSizes;
        if (Bytes(Steps(shared, 150 + 7 * i).get()) != alone[static_cast<size_t>(i)]) {
          ++differing[static_cast<size_t>(t)];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(differing[static_cast<size_t>(t)], 0) << what;
}

class OverlayThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = testing::DefaultSettings();
    settings.SetInt(setting::kDoFrame, 1);
    for (SettingName name :
         {setting::kSolidLeft, setting::kSolidRight, setting::kSolidTop, setting::kSolidBottom}) {
      settings.SetInt(name, 4);
    }
    settings.SetInt(setting::kTextPosition, 4);
    settings.SetInt(setting::kBackOpacity, 255);
    settings.SetText(setting::kBackColor, "FFFFFF");
    settings.SetText(setting::kFontColor, "000000");
  }
  SettingsStore settings;
  fixture::ScratchFolder scratch;
};

// A text without a counter: nothing makes one worker wait for another.
TEST_F(OverlayThreads, TextWatermarkInEveryOfferedFontIsTheSameAsDrawnAlone) {
  settings.SetInt(setting::kDoWatermark, 1);
  settings.SetText(setting::kWatermarkText, "Pelloran TGA to PNG%eol%%width% wide");
  for (const char* family : {"Arial", "Tahoma", "Verdana", "DejaVu Sans"}) {
    for (int antialiasing : {0, 1}) {
      settings.SetInt(setting::kTextAntialiasing, antialiasing);
      WatermarkFontSpec wanted;
      wanted.family = family;
      wanted.sizePoints = 10 + antialiasing * 4;
      wanted.bold = antialiasing != 0;
      wanted.underline = antialiasing == 0;
      std::unique_ptr<WatermarkFont, FontDeleter> aloneFont(LoadWatermarkFont(wanted));
      std::unique_ptr<WatermarkFont, FontDeleter> font(LoadWatermarkFont(wanted));
      ASSERT_TRUE(aloneFont && font) << family;
      ExpectSameSideBySide(settings, aloneFont.get(), font.get(),
                           std::string(family) + " antialiasing " + std::to_string(antialiasing));
      // One map per caller at a time, kept for reuse: never more than the callers.
      EXPECT_LE(font->maps.made(), size_t{kThreads + 1}) << family;
    }
  }
}

TEST_F(OverlayThreads, PictureWatermarkIsTheSameAsDrawnAlone) {
  const Bitmap picture = MakeImage(40, 20, 24, Rgb(250, 10, 10));
  const std::string path = scratch.File("mark.png");
  ASSERT_TRUE(FreeImage_Save(FIF_PNG, picture.get(), path.c_str(), 0));
  settings.SetInt(setting::kDoWatermark, 2);
  settings.SetText(setting::kWatermarkImage, path);
  settings.SetInt(setting::kWatermarkImageOpacity, 128);
  // Turned, each file draws its own copy; upright, the shared picture itself.
  settings.SetInt(setting::kWatermarkImageRotation, 30);
  ExpectSameSideBySide(settings, nullptr, nullptr, "picture turned");
  settings.SetInt(setting::kWatermarkImageRotation, 0);
  ExpectSameSideBySide(settings, nullptr, nullptr, "picture upright");
}

}  // namespace
}  // namespace rondix
