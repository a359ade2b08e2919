// The renderer's worker: a newer request replaces an older look that is still in hand, and
// only the newest look reaches the window; a huge picture tells its progress; a picture is
// shown as the run would write it.
#include "desktop/preview_renderer.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <vector>

#include "core/settings_test_util.h"
#include "desktop/preview_picture.h"
#include "support/qt_app.h"
#include "support/tga_writer.h"

namespace rondix {
namespace {

class PreviewRendererTest : public ::testing::Test {
 protected:
  PreviewRendererTest() {
    fixture::TestApplication();
    fixture::TgaDescription desc;
    desc.width = 6;
    desc.height = 4;
    desc.pixels.assign(24, fixture::Rgba{200, 30, 30});
    EXPECT_TRUE(fixture::WriteTga(scratch.File("Red.tga"), desc));
    QObject::connect(&renderer, &PreviewRenderer::rendered,
                     [this](const PreviewPicture& picture) { told.push_back(picture); });
  }
  // A request for the red picture, named by `mask`.
  PreviewRequest Request(const std::string& mask) {
    PreviewRequest request{testing::DefaultSettings(), {}, {scratch.File("Red.tga"), {}, {}}};
    request.settings.SetText(setting::kFilenameMask, mask);
    request.state.currentOutputFolder = scratch.path() + "/";
    request.state.outputExtension = "png";
    request.fitInto = QSize(3, 3);
    return request;
  }
  void WaitFor(uint64_t look) {
    fixture::ProcessEventsUntil([&] { return !told.empty() && told.back().look == look; });
  }

  fixture::ScratchFolder scratch;
  PreviewRenderer renderer;
  std::vector<PreviewPicture> told;
};

TEST_F(PreviewRendererTest, ANewerRequestReplacesTheLookInHand) {
  std::latch started(1), release(1);
  renderer.onLookStarted = [&](uint64_t look) {
    if (look != 1) return;
    started.count_down();
    release.wait();  // held until the newer requests are in
  };
  const uint64_t first = renderer.Request(Request("first.%ext%"));
  started.wait();
  renderer.Request(Request("second.%ext%"));
  const uint64_t third = renderer.Request(Request("third.%ext%"));
  release.count_down();
  WaitFor(third);
  // One worker tells its looks in order: nothing older can follow the newest.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].look, first);
  EXPECT_EQ(told[0].facts.outputPath, scratch.path() + "/third.png");
  EXPECT_EQ(told[0].status, Preview::Status::kReady);
  EXPECT_EQ(told[0].after.size(), QSize(6, 4));
  EXPECT_EQ(told[0].after.pixel(0, 0), QColor(200, 30, 30).rgba());
  EXPECT_EQ(told[0].afterFitted.size(), QSize(3, 2));
  EXPECT_TRUE(told[0].before.isNull());  // not asked for
}

TEST_F(PreviewRendererTest, ACancelledLookIsNeverToldAndTheNextOneIs) {
  std::latch started(1), release(1);
  renderer.onLookStarted = [&](uint64_t look) {
    if (look == 2) {
      started.count_down();
      release.wait();
    }
  };
  renderer.Request(Request("a.%ext%"));
  WaitFor(1);
  const uint64_t second = renderer.Request(Request("b.%ext%"));
  started.wait();
  renderer.Cancel();  // nothing newer asked: the look in hand is never told
  release.count_down();
  PreviewRequest last = Request("c.%ext%");
  last.keepBefore = true;
  const uint64_t third = renderer.Request(std::move(last));
  WaitFor(third);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_NE(told[1].look, second);
  EXPECT_EQ(told[1].before.size(), QSize(6, 4));
  EXPECT_EQ(told[1].facts.outputPath, scratch.path() + "/c.png");
}

TEST_F(PreviewRendererTest, RunProblemsAndFailedFilesAreTold) {
  PreviewRequest font = Request("a.%ext%");
  font.settings.SetInt(setting::kDoWatermark, 1);
  font.settings.SetText(setting::kFont, "");
  renderer.Request(std::move(font));
  PreviewRequest missing = Request("a.%ext%");
  missing.job.inputPath = scratch.File("Missing.tga");
  const uint64_t last = renderer.Request(std::move(missing));
  WaitFor(last);
  EXPECT_EQ(told.back().status, Preview::Status::kFailed);
  EXPECT_FALSE(told.back().reason.empty());

  PreviewRequest image = Request("a.%ext%");
  image.settings.SetInt(setting::kDoWatermark, 2);
  image.settings.SetText(setting::kWatermarkImage, "");
  WaitFor(renderer.Request(std::move(image)));
  EXPECT_EQ(told.back().status, Preview::Status::kFailed);
  EXPECT_EQ(told.back().problem, RunProblem::EmptyWatermarkImage);
}

TEST_F(PreviewRendererTest, AHugePictureTellsItsProgress) {
  std::vector<int> stages;
  QObject::connect(&renderer, &PreviewRenderer::progressed,
                   [&](uint64_t, int done, int) { stages.push_back(done); });
  renderer.Request(Request("small.%ext%"));
  WaitFor(1);
  EXPECT_TRUE(stages.empty());
  renderer.hugePixels = 24;  // the red picture counts as huge
  WaitFor(renderer.Request(Request("huge.%ext%")));
  // The window takes the latest stage when it looks: some may be passed over, none told twice.
  ASSERT_FALSE(stages.empty());
  EXPECT_GE(stages.front(), 1);
  for (size_t i = 1; i < stages.size(); ++i) EXPECT_GT(stages[i], stages[i - 1]);
}

}  // namespace
}  // namespace rondix
