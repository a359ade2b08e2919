/*
 * Tests the about box and its banner under a running Qt application. The fixture records every
 * target passed to openExternal, and Key and Click deliver synthetic events straight to a widget.
 * The tests cover the dialog's size, flags, texts and link styling. They check that OK, Escape,
 * Return and the close box each end in Accepted exactly once, and that clicking a link calls the
 * opener without closing the box. They check that OpenAboutBox blocks until Escape, and that the
 * banner is 360 by 40, drawn in many colours and opaque at its corners.
 */
#include "ui/about_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <set>

#include "core/product.h"
#include "support/qt_app.h"
#include "ui/about_banner.h"

namespace rondix {
namespace {

class AboutBoxTest : public ::testing::Test {
 protected:
  AboutBoxTest() {
    fixture::TestApplication();
    // The opener only records targets, so a test can compare the list afterwards.
    dialogs.openExternal = [this](const std::string& target) { opened.push_back(target); };
  }

  // sendEvent delivers each event synchronously, so the box has reacted by the time Key returns.
  static void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }

  // The point (5, 5) lies inside the link, so the release passes LinkLabel's bounds check. The
  // release reports NoButton because no button is held after it.
  static void Click(QWidget* target) {
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
  }

  StringTable strings;
  DesktopDialogs dialogs;
  std::vector<std::string> opened;
};

TEST_F(AboutBoxTest, ShowsTitleNoticeAndLinksInItsFixedSize) {
  AboutBox box(nullptr, strings, dialogs);
  EXPECT_EQ(box.windowTitle(), "About...");
  EXPECT_EQ(box.size(), QSize(360, 240));
  EXPECT_EQ(box.minimumSize(), box.maximumSize());
  EXPECT_TRUE(fixture::FixedWithCloseBoxOnly(box));
  EXPECT_EQ(box.okButton()->text(), "OK");
  EXPECT_EQ(box.okButton()->geometry(), QRect(140, 200, 80, 25));
  EXPECT_EQ(box.webLink()->text().toStdString(), kMakerSite);
  EXPECT_EQ(box.mailLink()->text().toStdString(), kSupportEmail);
  EXPECT_EQ(box.webLink()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_EQ(box.webLink()->cursor().shape(), Qt::PointingHandCursor);
  // Collecting every child label's text lets the test find the title, the captions and the notice
  // without knowing their positions.
  std::set<QString> texts;
  for (QLabel* label : box.findChildren<QLabel*>()) texts.insert(label->text());
  for (const char* text : {"Pelloran TGA to PNG 2.9", "Web:", "E-mail:"}) {
    EXPECT_TRUE(texts.count(QString::fromUtf8(text))) << text;
  }
  EXPECT_TRUE(texts.count(QString::fromUtf8(kMakerNotice.data(), qsizetype(kMakerNotice.size()))));
}

TEST_F(AboutBoxTest, EscapeReturnAndCloseBoxActExactlyLikeOk) {
  enum class Way { Ok, Escape, Return, CloseBox };
  // A new box is made for each way, so the counts and result of one way cannot carry over into the
  // next.
  for (Way way : {Way::Ok, Way::Escape, Way::Return, Way::CloseBox}) {
    AboutBox box(nullptr, strings, dialogs);
    int accepted = 0, rejected = 0;
    QObject::connect(&box, &QDialog::accepted, [&] { ++accepted; });
    QObject::connect(&box, &QDialog::rejected, [&] { ++rejected; });
    box.show();
    // Processing events shows the box before the key or click arrives.
    QApplication::processEvents();
    switch (way) {
      case Way::Ok: box.okButton()->click(); break;
      case Way::Escape: Key(&box, Qt::Key_Escape); break;
      case Way::Return: Key(&box, Qt::Key_Return); break;
      // close goes through reject, which forwards to accept.
      case Way::CloseBox: box.close(); break;
    }
    EXPECT_FALSE(box.isVisible()) << int(way);
    EXPECT_EQ(box.result(), QDialog::Accepted) << int(way);
    EXPECT_EQ(accepted, 1) << int(way);
    EXPECT_EQ(rejected, 0) << int(way);
  }
  // No way of closing may call the link opener.
  EXPECT_TRUE(opened.empty());
}

TEST_F(AboutBoxTest, LinksOpenTheSiteAndTheMailAndLeaveTheBoxOpen) {
  AboutBox box(nullptr, strings, dialogs);
  box.show();
  QApplication::processEvents();
  // The web link is clicked first, so the expected list holds the site and then the mailto target.
  Click(box.webLink());
  Click(box.mailLink());
  EXPECT_EQ(opened, (std::vector<std::string>{std::string(kMakerSite),
                                              "mailto:" + std::string(kSupportEmail)}));
  EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutBoxTest, OpenWaitsModallyUntilEscape) {
  QWidget parent;
  parent.resize(400, 300);
  parent.show();
  parent.activateWindow();
  bool sawBox = false;
  // The callback returns false until a modal dialog is active. It then records whether that dialog
  // is this parent's about box, sends Escape, and returns true.
  fixture::Repeater escape([&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return false;
    sawBox = box->parentWidget() == &parent && box->windowTitle() == "About...";
    Key(box, Qt::Key_Escape);
    return true;
  });
  // exec inside OpenAboutBox blocks here, and only the Escape from the callback can end it.
  OpenAboutBox(&parent, strings, dialogs);
  EXPECT_TRUE(sawBox);
  EXPECT_TRUE(escape.done());
  // No modal widget may be left active once the box has closed.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AboutBannerTest, IsABuiltInPictureOfTheBannerSize) {
  fixture::TestApplication();
  const QImage banner = DrawAboutBanner();
  ASSERT_EQ(banner.size(), QSize(360, 40));
  std::set<QRgb> colours;
  // Every second pixel in both directions is sampled, which gives 180 × 20 = 3600 samples.
  for (int y = 0; y < banner.height(); y += 2) {
    for (int x = 0; x < banner.width(); x += 2) colours.insert(banner.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 20u);              // drawn, not one flat colour
  // Sampling the opposite corners checks that the paper fill reaches both edges.
  EXPECT_EQ(qAlpha(banner.pixel(0, 0)), 255);  // opaque paper edge to edge
  EXPECT_EQ(qAlpha(banner.pixel(359, 39)), 255);
}

}  // namespace
}  // namespace rondix
