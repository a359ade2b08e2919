#include "ui/font_picker.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontDialog>
#include <QListView>
#include <QStringListModel>

#include <memory>

#include "support/qt_app.h"

namespace rondix {
namespace {

TEST(NearestStyle, ChoosesBySlantThenWeightNotByName) {
  // P052's styles as the toolkit lists them: the first is italic, "Roman" weighs 500.
  const std::vector<FontStyleFacts> roman = {{"Italic", 400, true},
                                             {"Bold Italic", 700, true},
                                             {"Roman", 500, false},
                                             {"Bold", 700, false}};
  // DejaVu's: condensed faces in the same family, "Book" for the regular one.
  const std::vector<FontStyleFacts> book = {{"Condensed", 400, false, 4},
                                            {"ExtraLight", 200, false},
                                            {"Oblique", 400, true},
                                            {"Book", 400, false},
                                            {"Bold", 700, false}};
  const std::vector<FontStyleFacts> slanted = {{"Bold Italic", 700, true}, {"Italic", 400, true}};
  struct Case {
    const std::vector<FontStyleFacts>* styles;
    int weight;
    bool italic;
    int expected;
  };
  const Case cases[] = {
      {&roman, 400, false, 2}, {&roman, 700, false, 3}, {&roman, 400, true, 0},
      {&roman, 700, true, 1},  {&roman, 600, false, 2}, {&book, 400, false, 3},
      {&book, 300, false, 1},  {&book, 700, true, 2},   {&slanted, 400, false, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestStyle(*c.styles, c.weight, c.italic), c.expected)
        << (*c.styles)[0].name.toStdString() << " " << c.weight << " " << c.italic;
  }
  EXPECT_EQ(NearestStyle({}, 400, false), -1);
}

// The dialog's list of families, as the user clicks in it.
QListView* FamilyList(QFontDialog& dialog) {
  for (QListView* view : dialog.findChildren<QListView*>()) {
    auto* model = qobject_cast<QStringListModel*>(view->model());
    if (model != nullptr && model->stringList().contains(QStringLiteral("DejaVu Sans")))
      return view;
  }
  return nullptr;
}

void ChooseFamily(QFontDialog& dialog, const QString& family) {
  QListView* list = FamilyList(dialog);
  ASSERT_NE(list, nullptr);
  auto* model = qobject_cast<QStringListModel*>(list->model());
  const int row = static_cast<int>(model->stringList().indexOf(family));
  ASSERT_GE(row, 0) << family.toStdString();
  list->setCurrentIndex(model->index(row));
}

// With the fonts the program depends on (DejaVu names its regular style "Book", Liberation
// "Regular"; fonts-dejavu-core has no italic DejaVu), the picker shows the current font and
// keeps its weight and slant.
TEST(FontPicker, ShowsTheCurrentFontAndKeepsItsStyleAcrossFamilies) {
  fixture::TestApplication();
  struct Case {
    PickedFont preset;
    QString shownStyle;
    QString otherFamily;
    QString otherStyle;
  };
  const Case cases[] = {
      {{"Liberation Sans", 16, 400}, "Regular", "DejaVu Serif", "Book"},
      {{"Liberation Sans", 16, 700}, "Bold", "DejaVu Serif", "Bold"},
      {{"Liberation Serif", 11, 400, true}, "Italic", "Liberation Sans", "Italic"},
      {{"DejaVu Sans", 9, 400}, "Book", "Liberation Serif", "Regular"},
  };
  for (const Case& c : cases) {
    const std::string name = c.preset.family.toStdString() + " " + c.shownStyle.toStdString();
    std::unique_ptr<QFontDialog> dialog(NewFontPicker(nullptr, c.preset));
    const QFont shown = dialog->currentFont();
    EXPECT_EQ(PickedFontOf(shown).family, c.preset.family) << name;
    EXPECT_EQ(shown.pointSize(), c.preset.points) << name;
    EXPECT_EQ(QFontDatabase::styleString(shown), c.shownStyle) << name;

    ChooseFamily(*dialog, c.otherFamily);
    const QFont other = dialog->currentFont();
    EXPECT_EQ(PickedFontOf(other).family, c.otherFamily) << name;
    EXPECT_EQ(QFontDatabase::styleString(other), c.otherStyle) << name;
    EXPECT_EQ(PickedFontOf(other).weight, c.preset.weight) << name;
    EXPECT_EQ(PickedFontOf(other).italic, c.preset.italic) << name;
    EXPECT_EQ(other.pointSize(), c.preset.points) << name;
  }

  // A stored family that is not installed is shown as an installed one.
  std::unique_ptr<QFontDialog> dialog(NewFontPicker(nullptr, {"No Such Family Qwzx", 12, 400}));
  EXPECT_TRUE(QFontDatabase::families().contains(PickedFontOf(dialog->currentFont()).family));
}

}  // namespace
}  // namespace rondix
