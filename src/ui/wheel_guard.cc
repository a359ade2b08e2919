/*
 * Installs one shared event filter on every drop-down, spinner and slider under a root. While such
 * a control lacks the focus, the filter swallows its wheel events and resends a copy to the
 * viewport of the nearest scroll area above it, so the page moves instead of the value. The filter
 * object is a child of the root.
 */
#include "ui/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace rondix {
namespace {

class WheelGuard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every event other than the wheel passes through unchanged.
    if (event->type() != QEvent::Wheel) return false;
    // The cast holds because Guard installs this filter only on widget classes.
    auto* control = static_cast<QWidget*>(watched);
    if (control->hasFocus()) return false;
    // These controls keep wheel events from their parents, so the page that holds the
    // control is scrolled here.
    for (QWidget* parent = control->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
      auto* area = qobject_cast<QAbstractScrollArea*>(parent);
      if (area == nullptr) continue;
      const auto* wheel = static_cast<QWheelEvent*>(event);
      QWidget* viewport = area->viewport();
      // The copy keeps the deltas, buttons, modifiers, phase and source; only its local position
      // is mapped into the viewport.
      QWheelEvent scroll(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                         wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                         wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
      QCoreApplication::sendEvent(viewport, &scroll);
      break;
    }
    // Returns true even when no scroll area lies above, so an unfocused control never sees the
    // wheel.
    return true;
  }
};

template <typename Control>
void Guard(QWidget* root, QObject* guard) {
  // findChildren searches recursively, so nested controls are included; controls created after the
  // call are not.
  for (Control* control : root->findChildren<Control*>()) {
    // QScrollBar derives from QAbstractSlider, so it would otherwise be caught here.
    if (qobject_cast<QScrollBar*>(control) != nullptr) continue;  // the page's own bars scroll
    control->setFocusPolicy(Qt::StrongFocus);  // the wheel does not give them the focus either
    control->installEventFilter(guard);
  }
}

}  // namespace

void TakeWheelOnlyWhenFocused(QWidget* root) {
  // Parented to root, the filter lives as long as root; each call adds another filter.
  auto* guard = new WheelGuard(root);
  Guard<QComboBox>(root, guard);
  Guard<QAbstractSpinBox>(root, guard);
  Guard<QAbstractSlider>(root, guard);
}

}  // namespace rondix
