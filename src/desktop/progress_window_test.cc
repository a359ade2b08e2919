/*
 * Unit tests for three progress-window helpers: FormatDuration's clock-style text, Shorten's
 * cutting of long paths in the middle, and ProgressWindowWidth's width driven by the titles. The
 * width test needs the fixture's application running before it builds a font or font metrics.
 */
#include "desktop/progress_window.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "support/qt_app.h"

namespace rondix {
namespace {

TEST(FormatDuration, WritesHoursMinutesSecondsAndDays) {
  struct Case {
    int64_t ms;
    const char* text;
  };
  // Milliseconds are cut, not rounded: 999 ms still reads 00:00:00. A day or more adds a day
  // prefix, so (86400 + 3661) s = 90061000 ms reads "1d:01:01:01".
  const Case cases[] = {
      {0, "00:00:00"},
      {999, "00:00:00"},
      {1000, "00:00:01"},
      {59999, "00:00:59"},
      {60000, "00:01:00"},
      {(3600 + 120 + 3) * 1000LL, "01:02:03"},
      {(24 * 3600 - 1) * 1000LL, "23:59:59"},
      {(86400 + 3600 + 60 + 1) * 1000LL, "1d:01:01:01"},
      {(12 * 86400LL) * 1000, "12d:00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.ms), c.text) << c.ms;
}

TEST(Shorten, KeepsBothEndsAroundThreeDots) {
  const QString path = QString(50, QLatin1Char('a')) + QString(50, QLatin1Char('b'));
  // The limit is 280 / 7 = 40 and the path is 100 characters. The expected text is 18 + 3 + 18 =
  // 39: the 37 left after the dots are split into two equal halves, and the odd one is dropped.
  const QString shown = Shorten(path, 280 / 7);
  EXPECT_EQ(shown.size(), 39);
  EXPECT_EQ(shown, QString(18, QLatin1Char('a')) + "..." + QString(18, QLatin1Char('b')));

  EXPECT_EQ(Shorten("short", 40), "short");
  // A text exactly at the limit comes back unchanged.
  EXPECT_EQ(Shorten(QString(40, QLatin1Char('x')), 40), QString(40, QLatin1Char('x')));
  EXPECT_EQ(Shorten("", 3), "");
  // Characters outside the first plane count once and are never split.
  const QString wide = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(10);
  // With a limit of 9, six characters are left after the dots, three on each side; each repeated
  // character counts once even though it takes two UTF-16 units.
  EXPECT_EQ(Shorten(wide, 9), QString::fromUtf8("\xF0\x9F\x98\x80").repeated(3) + "..." +
                                  QString::fromUtf8("\xF0\x9F\x98\x80").repeated(3));
}

TEST(ProgressWindowWidth, WidensForTheLongestTitleOnly) {
  // QFont and QFontMetrics need a live application, so this call comes first.
  fixture::TestApplication();
  QFont bold;
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const QString done = QStringLiteral("Conversion complete (20000/20000)");
  const QString longer = QStringLiteral("Conversion is not complete (20000/20000) and more");
  // A short title gives exactly 300, the width the window never goes below here.
  EXPECT_EQ(ProgressWindowWidth(metrics, {QStringLiteral("Convert Progress (1/1)")}), 300);
  EXPECT_GE(ProgressWindowWidth(metrics, {done}), metrics.horizontalAdvance(done) + kTitleBarRoom);
  // Only the longest title in the list decides the width; the shorter copies before and after it
  // do not lower it.
  EXPECT_GE(ProgressWindowWidth(metrics, {done, longer, done}),
            metrics.horizontalAdvance(longer) + kTitleBarRoom);
}

}  // namespace
}  // namespace rondix
