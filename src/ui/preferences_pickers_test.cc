#include "ui/preferences_pickers.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <memory>

#include "draw/watermark_font.h"
#include "support/qt_app.h"

namespace rondix {
namespace {

// The font picker offers the toolkit's families; whichever one is picked must convert, so
// each of them loads as a watermark font (the default "Fonts" list is the drawing layer's
// test).
TEST(PreferencesPickers, EveryFamilyTheFontPickerOffersLoads) {
  fixture::TestApplication();
  const QStringList families = QFontDatabase::families();
  ASSERT_FALSE(families.isEmpty());
  for (const QString& family : families) {
    WatermarkFontSpec wanted;
    wanted.family = PickedFamily(QFont(family)).toStdString();
    wanted.sizePoints = 12;
    WatermarkFont* font = LoadWatermarkFont(wanted);
    EXPECT_NE(font, nullptr) << family.toStdString() << " -> " << wanted.family;
    FreeWatermarkFont(font);
  }
}

TEST(FamilyWithoutFoundry, DropsTheBracketedFoundryOnly) {
  EXPECT_EQ(FamilyWithoutFoundry("C059 [urw]"), "C059");
  EXPECT_EQ(FamilyWithoutFoundry("DejaVu Sans"), "DejaVu Sans");
  EXPECT_EQ(FamilyWithoutFoundry("[odd]"), "[odd]");
  EXPECT_EQ(FamilyWithoutFoundry("Name [x] Bold"), "Name [x] Bold");
}

}  // namespace
}  // namespace rondix
