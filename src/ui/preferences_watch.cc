/*
 * Connects the change signal of each supported control in the rows to one shared notice. The
 * notice posts a single queued call to `changed` on `context`, however many signals arrive before
 * the event loop runs again. The queued flag lives in a shared Pending record held by the notice
 * and by the posted call, so it outlives this function. Controls of any other type are not
 * watched.
 */
#include "ui/preferences_watch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>

#include <memory>
#include <utility>

namespace rondix {

void WatchRowChanges(const std::vector<PreferencesRow>& rows, QObject* context,
                     std::function<void()> changed) {
  struct Pending {
    bool queued = false;
    std::function<void()> changed;
  };
  auto pending = std::make_shared<Pending>(Pending{false, std::move(changed)});
  auto notice = [context, pending] {
    // A call is already on its way and will see this change too.
    if (pending->queued) return;
    pending->queued = true;
    QMetaObject::invokeMethod(
        context,
        [pending] {
          // Cleared before the call, so that changes made inside `changed` queue another round.
          pending->queued = false;
          pending->changed();
        },
        Qt::QueuedConnection);
  };
  for (const PreferencesRow& row : rows) {
    for (QWidget* part : row.parts) {
      if (auto* list = qobject_cast<QComboBox*>(part)) {
        QObject::connect(list, &QComboBox::currentIndexChanged, context, notice);
        // An editable list also reports typing, which changes no index.
        if (list->isEditable())
          QObject::connect(list, &QComboBox::editTextChanged, context, notice);
      } else if (auto* check = qobject_cast<QCheckBox*>(part)) {
        QObject::connect(check, &QCheckBox::toggled, context, notice);
      } else if (auto* field = qobject_cast<QLineEdit*>(part)) {
        QObject::connect(field, &QLineEdit::textChanged, context, notice);
      } else if (auto* slider = qobject_cast<QSlider*>(part)) {
        QObject::connect(slider, &QSlider::valueChanged, context, notice);
      } else if (auto* spinner = qobject_cast<QSpinBox*>(part)) {
        // Only finished numbers: a half-typed one changes nothing yet.
        QObject::connect(spinner, &QSpinBox::valueChanged, context, notice);
      } else if (auto* date = qobject_cast<QDateTimeEdit*>(part)) {
        QObject::connect(date, &QDateTimeEdit::dateTimeChanged, context, notice);
      }
    }
  }
}

}  // namespace rondix
