/*
 * Builds a scroll area around content taller than itself holding a drop-down, a spinner and a
 * slider, and applies the guard. For each control it checks that one wheel notch while the control
 * lacks the focus leaves its value alone and scrolls the page up from 200. It then checks that the
 * same notch, once the control is focused, changes the value.
 */
#include "ui/wheel_guard.h"

#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

#include "support/qt_app.h"

namespace rondix {
namespace {

// One notch of the wheel away from the user over the middle of `target`, as the window
// system delivers it (only such events travel on to the parents).
void WheelUp(QWidget* target) {
  // The centre of the target in its own coordinates; 120 in angleDelta is one notch, in eighths of
  // a degree.
  const QPointF at(target->width() / 2.0, target->height() / 2.0);
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::sendEvent(target, &wheel);
}

TEST(TakeWheelOnlyWhenFocused, ScrollsThePageUntilTheControlHasTheFocus) {
  fixture::TestApplication();
  QScrollArea area;
  area.resize(200, 100);
  auto* content = new QWidget;
  content->resize(180, 600);
  auto* list = new QComboBox(content);
  list->addItems({"a", "b", "c"});
  // Index 1 leaves room on both sides, so a wheel step in either direction changes it.
  list->setCurrentIndex(1);
  list->setGeometry(10, 10, 100, 21);
  auto* spinner = new QSpinBox(content);
  spinner->setGeometry(10, 40, 100, 20);
  auto* slider = new QSlider(Qt::Horizontal, content);
  slider->setGeometry(10, 70, 100, 20);
  // Content 600 high in an area 100 high gives the vertical bar enough range to be set to 200.
  area.setWidget(content);
  TakeWheelOnlyWhenFocused(&area);
  area.show();
  area.activateWindow();
  // Making the window active lets setFocus take effect, which the assertion below depends on.
  QApplication::setActiveWindow(&area);

  struct Case {
    QWidget* control;
    std::function<int()> value;
  } cases[] = {
      {list, [&] { return list->currentIndex(); }},
      {spinner, [&] { return spinner->value(); }},
      {slider, [&] { return slider->value(); }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.control->focusPolicy(), Qt::StrongFocus);
    // The focus is cleared first, because the previous case left its control focused.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    // Scrolled to 200 so that a notch upward has room to lower the value.
    area.verticalScrollBar()->setValue(200);
    const int before = c.value();
    WheelUp(c.control);
    EXPECT_EQ(c.value(), before) << c.control->metaObject()->className();
    EXPECT_LT(area.verticalScrollBar()->value(), 200) << c.control->metaObject()->className();

    // Once focused it takes the wheel as usual.
    c.control->setFocus();
    ASSERT_TRUE(c.control->hasFocus());
    WheelUp(c.control);
    // Compared with the value from before the first notch, which the unfocused notch left
    // unchanged.
    EXPECT_NE(c.value(), before) << c.control->metaObject()->className();
  }
}

}  // namespace
}  // namespace rondix
