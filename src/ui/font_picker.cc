#include "ui/font_picker.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QRawFont>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace rondix {
namespace {

constexpr int kNormalWidth = 5;

// The width class of the font's OS/2 table; normal for a font without one (Type 1).
int WidthClass(const QFont& font) {
  const QByteArray os2 = QRawFont::fromFont(font).fontTable("OS/2");
  if (os2.size() < 8) return kNormalWidth;
  return (static_cast<unsigned char>(os2[6]) << 8) | static_cast<unsigned char>(os2[7]);
}

std::vector<FontStyleFacts> StylesOf(const QString& family) {
  std::vector<FontStyleFacts> styles;
  for (const QString& name : QFontDatabase::styles(family)) {
    // The font itself, not QFontDatabase::italic, which says false for an oblique style.
    const QFont font = QFontDatabase::font(family, name, 12);
    styles.push_back({name, font.weight(), font.italic(), WidthClass(font)});
  }
  return styles;
}

QString FamilyOf(const QFont& font) { return font.families().value(0, font.family()); }

// `family` in its style nearest `weight` and `italic`, at `points`.
QFont StyledFont(const QString& family, int weight, bool italic, int points) {
  QFont font(family);
  const std::vector<FontStyleFacts> styles = StylesOf(family);
  const int nearest = NearestStyle(styles, weight, italic);
  if (nearest >= 0) {
    font.setStyleName(styles[static_cast<size_t>(nearest)].name);
  } else {
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
  }
  if (points > 0) font.setPointSize(points);
  return font;
}

}  // namespace

int NearestStyle(const std::vector<FontStyleFacts>& styles, int weight, bool italic) {
  bool slantFound = false;
  for (const FontStyleFacts& style : styles) slantFound |= style.italic == italic;
  int best = -1;
  for (size_t i = 0; i < styles.size(); ++i) {
    const FontStyleFacts& style = styles[i];
    if (slantFound && style.italic != italic) continue;
    if (best < 0) {
      best = static_cast<int>(i);
      continue;
    }
    const FontStyleFacts& held = styles[static_cast<size_t>(best)];
    auto rank = [weight](const FontStyleFacts& s) {
      return std::tuple(std::abs(s.weight - weight), std::abs(s.width - kNormalWidth), s.weight);
    };
    if (rank(style) < rank(held)) best = static_cast<int>(i);
  }
  return best;
}

QFontDialog* NewFontPicker(QWidget* parent, const PickedFont& preset) {
  auto* dialog = new QFontDialog(parent);
  // Our own handling of family changes needs the toolkit's dialog, not a desktop's.
  dialog->setOption(QFontDialog::DontUseNativeDialog);
  // A stored family that is not installed ("Arial") is shown as the one it is drawn with.
  QFont asked(preset.family);
  const QString family = PickedFamily(asked);
  QFont shown = StyledFont(family, preset.weight, preset.italic, preset.points);
  shown.setUnderline(preset.underline);
  shown.setStrikeOut(preset.strikeOut);
  dialog->setCurrentFont(shown);

  // What the user asked for so far, kept across family changes.
  struct Wanted {
    QString family;
    int weight;
    bool italic;
  };
  auto wanted = std::make_shared<Wanted>(
      Wanted{FamilyOf(dialog->currentFont()), preset.weight, preset.italic});
  QObject::connect(
      dialog, &QFontDialog::currentFontChanged, dialog, [dialog, wanted](const QFont& font) {
        const QString now = FamilyOf(font);
        if (now == wanted->family) {
          // A style or size chosen within the family.
          wanted->weight = font.weight();
          wanted->italic = font.italic();
          return;
        }
        wanted->family = now;
        QFont styled = StyledFont(now, wanted->weight, wanted->italic, font.pointSize());
        styled.setUnderline(font.underline());
        styled.setStrikeOut(font.strikeOut());
        dialog->setCurrentFont(styled);
      });
  return dialog;
}

PickedFont PickedFontOf(const QFont& font) {
  PickedFont picked;
  picked.family = PickedFamily(font);
  picked.points = static_cast<int>(std::lround(font.pointSizeF()));
  picked.weight = font.weight();
  picked.italic = font.italic();
  picked.underline = font.underline();
  picked.strikeOut = font.strikeOut();
  return picked;
}

}  // namespace rondix
