/*
 * Tests the screenshot mode: how ScreenshotFolder picks between a given folder and a fallback,
 * where StampWebAddress puts dark text, the full and half-size JPEG files written by
 * SaveScreenshots, and how RunScreenshotSession times its shot through an injected
 * ScreenshotDelay. Written JPEG files are checked by reading only their headers through libjpeg.
 * The library's error exit is turned into a longjmp, so a damaged file yields an unread JpegFacts
 * instead of ending the process. Each fixture test runs under the shared test application with
 * reset settings and project, and writes into a ScratchFolder.
 */
#include "ui/screenshot_mode.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#include "core/product.h"
#include "support/qt_app.h"
#include "support/tga_writer.h"
#include "ui/jpeg_file.h"
#include "ui/main_window.h"

namespace rondix {
namespace {

using fixture::ScratchFolder;

// Header facts of one JPEG file; read stays false and the numbers stay zero when the file is
// missing or its header can't be parsed.
struct JpegFacts {
  bool read = false;
  int width = 0;
  int height = 0;
  int firstLumaQuant = 0;  // 3 at libjpeg quality 90 with the standard tables
};

// libjpeg's error manager comes first, with the jump buffer after it, so error_exit can cast the
// err pointer it receives back to the whole struct and longjmp out.
struct JumpingErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

// Reads the header only, never the pixels: width, height and the first value of quantization table
// 0, which reflects the encoder's quality. On a libjpeg error the longjmp skips the block with
// read still false, and the decompressor is still destroyed and the file closed.
JpegFacts ReadJpegHeader(const std::string& path) {
  JpegFacts facts;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return facts;
  jpeg_decompress_struct info;
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.base);
  // A captureless lambda converts to the plain function pointer libjpeg expects. It replaces the
  // default error exit, which would end the process, and it never returns.
  errors.base.error_exit = [](j_common_ptr c) {
    std::longjmp(reinterpret_cast<JumpingErrors*>(c->err)->jump, 1);
  };
  // setjmp gives 0 on the first pass; after a longjmp from error_exit it gives 1 and the reading
  // block is skipped.
  if (setjmp(errors.jump) == 0) {
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    facts.read = true;
    facts.width = static_cast<int>(info.image_width);
    facts.height = static_cast<int>(info.image_height);
    // Table 0 is the luma table in the standard layout; the check covers a header that defines no
    // table there.
    if (info.quant_tbl_ptrs[0] != nullptr)
      facts.firstLumaQuant = info.quant_tbl_ptrs[0]->quantval[0];
  }
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return facts;
}

// True when the file can be opened for reading.
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

class ScreenshotTest : public ::testing::Test {
 protected:
  ScreenshotTest() {
    fixture::TestApplication();
    ResetSettings(process.settings, true);
    ResetProject(process.project);
  }
  Process process;
  ScratchFolder scratch;
};

// An existing folder comes back with exactly one trailing slash, whether or not it had one. An
// empty first argument falls back to the second. A missing path, a regular file, or two empty
// arguments give the empty string.
TEST_F(ScreenshotTest, FolderMustExist) {
  EXPECT_EQ(ScreenshotFolder(scratch.path(), "/unused/"), scratch.path() + "/");
  EXPECT_EQ(ScreenshotFolder(scratch.path() + "/", "/unused/"), scratch.path() + "/");
  EXPECT_EQ(ScreenshotFolder("", scratch.path() + "/"), scratch.path() + "/");
  EXPECT_EQ(ScreenshotFolder(scratch.File("missing"), "/unused/"), "");
  std::ofstream(scratch.File("a-file")) << "x";
  EXPECT_EQ(ScreenshotFolder(scratch.File("a-file"), "/unused/"), "");
  EXPECT_EQ(ScreenshotFolder("", ""), "");
}

// Takes the bounding box of every pixel with gray at most 128 on a white 510 by 260 picture. The
// text must sit at the bottom right and be wider than a single mark.
TEST_F(ScreenshotTest, WebAddressIsWrittenInBlackAtTheBottomRight) {
  QImage white(510, 260, QImage::Format_RGB32);
  white.fill(Qt::white);
  const QImage stamped = StampWebAddress(white);
  ASSERT_EQ(stamped.size(), white.size());
  int left = 510, right = -1, top = 260, bottom = -1;
  for (int y = 0; y < 260; ++y) {
    for (int x = 0; x < 510; ++x) {
      if (qGray(stamped.pixel(x, y)) > 128) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "nothing written";
  // The text's right end lies 35 pixels from the right edge, its box starts 26 pixels above
  // the bottom edge; glyphs sit a little inside their box.
  EXPECT_LE(right, 510 - 35);
  // With width 510 the text's right end must fall between columns 471 and 475.
  EXPECT_GE(right, 510 - 35 - 4);
  EXPECT_GE(top, 260 - 26);
  // Top at least row 234 and bottom at most row 250: a 16-row band starting 26 rows above the
  // bottom edge.
  EXPECT_LE(bottom, 260 - 26 + 16);
  EXPECT_GT(right - left, 60);  // a whole address, not a mark
}

// A stale rondix1.jpg holding plain text must be overwritten. The reduced rondix1x.jpg is half
// size on each side, so 510 by 260 gives 255 by 130, and both files carry the luma value 3.
TEST_F(ScreenshotTest, SavesFullAndHalfSizeJpegsAtQualityNine) {
  QImage shot(510, 260, QImage::Format_RGB32);
  shot.fill(QColor(200, 120, 40));
  const std::string folder = scratch.path() + "/";
  std::ofstream(folder + "rondix1.jpg") << "old";
  ASSERT_TRUE(SaveScreenshots(shot, folder));
  const JpegFacts full = ReadJpegHeader(folder + "rondix1.jpg");
  const JpegFacts reduced = ReadJpegHeader(folder + "rondix1x.jpg");
  ASSERT_TRUE(full.read);
  ASSERT_TRUE(reduced.read);
  EXPECT_EQ(full.width, 510);
  EXPECT_EQ(full.height, 260);
  EXPECT_EQ(reduced.width, 255);
  EXPECT_EQ(reduced.height, 130);
  EXPECT_EQ(full.firstLumaQuant, 3);
  EXPECT_EQ(reduced.firstLumaQuant, 3);

  // A folder that doesn't exist and a null picture both make SaveScreenshots report failure.
  EXPECT_FALSE(SaveScreenshots(shot, scratch.File("missing") + "/"));
  EXPECT_FALSE(SaveScreenshots(QImage(), folder));
}

// A missing folder makes the session return 1, and no MainWindow is left among the top-level
// widgets.
TEST_F(ScreenshotTest, MissingFolderDoesNothing) {
  EXPECT_EQ(RunScreenshotSession(process, scratch.File("missing")), 1);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
              std::none_of(QApplication::topLevelWidgets().begin(),
                           QApplication::topLevelWidgets().end(),
                           [](QWidget* w) { return qobject_cast<MainWindow*>(w) != nullptr; }));
}

TEST_F(ScreenshotTest, PhotographsTheMainWindowAfterHalfASecond) {
  process.project.state.modeMarker = "T";
  // The half second ends as soon as the window's loop runs; nothing is taken before.
  int askedMillis = 0;
  bool takenBeforeTheDelay = true;
  // The delay records the milliseconds asked for and posts the shot as a queued call on owner, so
  // it runs when the window's event loop first processes events. shoot is captured by value
  // because the queued call runs after this lambda has returned.
  const ScreenshotDelay delay = [&](int millis, QObject* owner, std::function<void()> shoot) {
    askedMillis = millis;
    QMetaObject::invokeMethod(
        owner,
        [&, shoot] {
          // Checked just before shooting: no picture may exist yet, so nothing was taken ahead of
          // the delay.
          takenBeforeTheDelay = Exists(scratch.File("rondix1.jpg"));
          shoot();
        },
        Qt::QueuedConnection);
  };
  EXPECT_EQ(RunScreenshotSession(process, scratch.path(), delay), 0);
  EXPECT_EQ(askedMillis, kScreenshotDelayMillis);
  EXPECT_FALSE(takenBeforeTheDelay);
  const JpegFacts full = ReadJpegHeader(scratch.File("rondix1.jpg"));
  ASSERT_TRUE(full.read);
  EXPECT_EQ(full.width, 510);
  EXPECT_EQ(full.height, 260);
  EXPECT_TRUE(Exists(scratch.File("rondix1x.jpg")));
  // After the session the project's current output folder is kSampleOutputFolder.
  EXPECT_EQ(process.project.state.currentOutputFolder, kSampleOutputFolder);
}

TEST_F(ScreenshotTest, CloseRequestTakesThePictureAtOnce) {
  // The half second never ends here by itself: only the close request can take the picture.
  // Should it not, the session is ended through the delay, so the test fails without hanging.
  std::function<void()> endDelay;
  // Keeps shoot without calling it, so only the window's close path, or the fallback in the timer,
  // can produce the picture.
  const ScreenshotDelay delay = [&](int, QObject*, std::function<void()> shoot) {
    endDelay = std::move(shoot);
  };
  bool takenOnClose = false;
  // Every 20 ms the timer closes each visible MainWindow and checks whether rondix1.jpg exists as
  // soon as close returns.
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<MainWindow*>(w) == nullptr || !w->isVisible()) continue;
      w->close();
      takenOnClose = Exists(scratch.File("rondix1.jpg"));
      if (!takenOnClose && endDelay) endDelay();
    }
  });
  closer.start();
  EXPECT_EQ(RunScreenshotSession(process, scratch.path(), delay), 0);
  EXPECT_TRUE(takenOnClose);
  EXPECT_TRUE(ReadJpegHeader(scratch.File("rondix1.jpg")).read);
  EXPECT_TRUE(ReadJpegHeader(scratch.File("rondix1x.jpg")).read);
}

// A 3 by 2 half-transparent ARGB picture still encodes, and its output starts with the JPEG
// start-of-image marker FF D8. A null picture gives an empty string.
TEST(JpegFileTest, EncodesAnyPictureAndRefusesANullOne) {
  fixture::TestApplication();
  QImage picture(3, 2, QImage::Format_ARGB32);
  picture.fill(QColor(10, 20, 30, 128));
  const std::string bytes = EncodeJpeg(picture, 90);
  ASSERT_GT(bytes.size(), 4u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
  EXPECT_TRUE(EncodeJpeg(QImage(), 90).empty());
}

}  // namespace
}  // namespace rondix
