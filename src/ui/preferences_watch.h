// Noticing that the user changed any control of the preferences dialog, so that a live view
// (the preview) can follow the values before OK.
#pragma once
#include <QObject>

#include <functional>
#include <vector>

#include "ui/preferences_rows.h"

namespace rondix {

// Calls `changed` once the events in hand are handled after any control of `rows` changed:
// a slider that moves its field too, or a list that refills, is told once. The calls stop
// when `context` goes.
void WatchRowChanges(const std::vector<PreferencesRow>& rows, QObject* context,
                     std::function<void()> changed);

}  // namespace rondix
