// The watermark font picker: the toolkit's font dialog, preset with the current family, style
// and size, choosing a style by weight and slant when the family changes: style names differ
// between families ("Regular", "Book", "Roman"), and the dialog falls back to the first one of
// the list when the old name is missing.
#pragma once
#include <QString>

#include <optional>
#include <vector>

#include "ui/preferences_pickers.h"

class QFontDialog;
class QWidget;

namespace rondix {

struct FontStyleFacts {
  QString name;
  int weight = 400;     // 100..900
  bool italic = false;  // italic or oblique
  int width = 5;        // OpenType width class: 5 is normal, below is condensed
};

// The position in `styles` of the style nearest `weight` and `italic`: the slant first (when
// any style has it), then the nearest weight, then the width nearest normal, the lighter of
// two otherwise as near. -1 for no styles.
int NearestStyle(const std::vector<FontStyleFacts>& styles, int weight, bool italic);

// A font dialog showing `preset` (the installed family it is drawn with, its style and size);
// when another family is chosen, its style nearest the weight and slant chosen so far is
// selected. Not shown yet; the caller owns it.
QFontDialog* NewFontPicker(QWidget* parent, const PickedFont& preset);

// The chosen font of a font dialog as the preferences keep it.
PickedFont PickedFontOf(const QFont& font);

}  // namespace rondix
