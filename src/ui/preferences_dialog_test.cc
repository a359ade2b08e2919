/*
 * Exercises the preferences dialog end to end through its public surface. A fixture points the
 * settings file into a scratch folder, puts pickers and the yes/no question behind lambdas that
 * record their presets and return a value the test sets beforehand, and stands in for the main
 * window's refresh by logging and then clearing the project's refresh request. Each test opens a
 * fresh dialog, which reads the store when it is built. It then drives widgets directly or through
 * key and wheel events, and checks the store, config.ini, the outcome and the refresh log after
 * Apply, Defaults or Cancel.
 */
#include "ui/preferences_dialog.h"

#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimeZone>
#include <QWheelEvent>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/settings_table.h"
#include "platform/processors.h"
#include "support/qt_app.h"
#include "support/tga_writer.h"
#include "ui/preferences_controls.h"
#include "ui/preferences_values.h"

namespace rondix {
namespace {

// Sends each character as a key press, as typing would.
void TypeInto(QWidget* target, const QString& text) {
  // Each character goes out as a press and a release, with the character as the event text.
  for (QChar ch : text) {
    // Qt key codes for letters equal the upper-case character codes, so 'a' becomes Qt::Key_A;
    // digits and '-' map to themselves.
    const int key = ch.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &release);
  }
}

// Sends a press only, with no release and no text. That is enough for Backspace, Up and Escape as
// the tests use them.
void PressKey(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
}

// Replaces a spinner's text by typing; an empty text erases it.
void Retype(NumberSpinner* spinner, const QString& text) {
  // Typing replaces the selection, so selecting first makes the typed text the whole content
  // rather than an insertion.
  spinner->selectAll();
  // For an empty text, Backspace removes the selection, and the loop below then sends nothing.
  if (text.isEmpty()) PressKey(spinner, Qt::Key_Backspace);
  TypeInto(spinner, text);
}

// Renders a stored value the way the expectations are written: integers in decimal, strings as
// stored, and floats through "%g".
std::string SettingText(const SettingsStore& settings, SettingName name) {
  const SettingValue& value = settings.Value(name.index());
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    char text[32];
    // "%g" keeps six significant digits. A float of 9.99, widened to double as 9.9899997…,
    // therefore prints as "9.99", and 2.5 prints as "2.5".
    std::snprintf(text, sizeof text, "%g", double{*f});
    return text;
  }
  return std::get<std::string>(value);
}

// What a row shows, in one text: a list's selected text, a box's state, a field's text with
// its unit, a spinner's text with the slider's position, or the date and time.
std::string Shown(const PreferencesRow& row) {
  // The checks run from the most specific control to the least. A row is assumed to carry exactly
  // one of list, check, spinner, date-time or field as its main control.
  if (row.list != nullptr) return row.list->currentText().toStdString();
  if (row.check != nullptr) return row.check->isChecked() ? "ticked" : "clear";
  if (row.spinner != nullptr) {
    // The slider's position follows the spinner's text after " @". For brightness -30 the slider
    // sits at 70, so the scale is offset by 100.
    return row.spinner->text().toStdString() + " @" + std::to_string(row.slider->value());
  }
  if (row.dateTime != nullptr) {
    // Minutes are the finest unit shown, so seconds in a stored timestamp do not show in the text.
    return row.dateTime->dateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm")).toStdString();
  }
  // A field with an empty unit list shows its bare text; only a filled unit list adds the unit's
  // current text.
  std::string text = row.field->text().toStdString();
  if (row.unit != nullptr && row.unit->count() > 0)
    text += " " + row.unit->currentText().toStdString();
  return text;
}

struct Refresh {
  int position;
  int32_t request;
};

class PreferencesDialogTest : public ::testing::Test {
 protected:
  // Every test starts from reset settings, the same three themes and recording pickers. The dialog
  // itself is built later by Open.
  PreferencesDialogTest() {
    fixture::TestApplication();
    ResetSettings(settings, false);
    // A scratch path makes ConfigWritten a reliable sign that OK or Defaults wrote the file, since
    // nothing else creates it.
    settings.settingsPath = scratch.File("config.ini");
    // The third theme has an empty display name. The theme tests show it is left out of the list,
    // which then holds two entries.
    ctx.themes = {{"alpha", "Alpha"}, {"handdrawn", "Hand Drawn"}, {"unnamed", ""}};
    // The colour picker records the colour it was opened with, as upper-case "#RRGGBB", and
    // returns nextColor. An empty optional stands for a cancelled picker.
    ctx.pickers.pickColor = [this](QWidget*, const QColor& preset) -> std::optional<QColor> {
      colorPresets.push_back(preset.name(QColor::HexRgb).toUpper().toStdString());
      return nextColor;
    };
    // The font picker records the preset as "family points weight" plus " italic" when set, and
    // returns nextFont, which is empty for a cancel.
    ctx.pickers.pickFont = [this](QWidget*, const PickedFont& preset) -> std::optional<PickedFont> {
      fontPresets.push_back(preset.family.toStdString() + " " + std::to_string(preset.points) +
                            " " + std::to_string(preset.weight) + (preset.italic ? " italic" : ""));
      return nextFont;
    };
    // The file picker keeps its title, preset and filters for checking. It returns nextFile, and
    // an empty string acts as a cancel.
    ctx.pickers.openFile = [this](QWidget*, const QString& title, const QString& preset,
                                  const QStringList& filters) {
      fileTitle = title;
      filePreset = preset;
      fileFilters = filters;
      return nextFile;
    };
    // Each question is logged as "title | text", and answerYes decides the reply.
    ctx.pickers.askYesNo = [this](QWidget*, const QString& title, const QString& text) {
      questions.push_back(title.toStdString() + " | " + text.toStdString());
      return answerYes;
    };
    // It logs the request it finds and then zeroes it, as the main window would. A request that
    // stays non-zero after Apply therefore shows that no refresh ran.
    ctx.refreshMainWindow = [this](int position) {
      refreshes.push_back({position, project.uiRefreshRequest});
      project.uiRefreshRequest = 0;  // the main window consumes it
    };
  }

  // The old dialog is destroyed before the new one is built, so at most one dialog exists at a
  // time. The new one reads the store as it is now.
  PreferencesDialog& Open() {
    dialog.reset();
    dialog = std::make_unique<PreferencesDialog>(ctx);
    return *dialog;
  }

  // A missing row fails the test but still returns a shared, empty row. The caller then gets null
  // controls instead of a dangling reference.
  const PreferencesRow& R(SettingName name) {
    const PreferencesRow* row = dialog->Row(name);
    if (row == nullptr) ADD_FAILURE() << "no row " << name.group() << "/" << name.key();
    static const PreferencesRow none;
    return row != nullptr ? *row : none;
  }

  bool ConfigWritten() const { return std::filesystem::exists(settings.settingsPath); }

  // Takes a snapshot of every setting in table order, so whole-store comparisons before and after
  // an action can be made element by element.
  std::vector<SettingValue> AllValues() const {
    std::vector<SettingValue> values;
    for (size_t i = 0; i < SettingDefs().size(); ++i)
      values.push_back(settings.Value(static_cast<int>(i)));
    return values;
  }

  fixture::ScratchFolder scratch;
  SettingsStore settings;
  ProjectState project;
  const StringTable strings;
  PreferencesContext ctx{settings, project, strings};
  std::unique_ptr<PreferencesDialog> dialog;

  std::optional<QColor> nextColor;
  std::vector<std::string> colorPresets;
  std::optional<PickedFont> nextFont;
  std::vector<std::string> fontPresets;
  QString nextFile;
  QString fileTitle, filePreset;
  QStringList fileFilters;
  bool answerYes = false;
  std::vector<std::string> questions;
  std::vector<Refresh> refreshes;
};

// Checks the fixed window geometry, the category order, the button placement and the page title
// style on the default start page.
TEST_F(PreferencesDialogTest, WindowCategoriesAndButtons) {
  PreferencesDialog& d = Open();
  EXPECT_EQ(d.windowTitle(), "Preferences...");
  EXPECT_EQ(d.size(), QSize(600, 350));
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_TRUE(fixture::FixedWithCloseBoxOnly(d));
  QStringList categories;
  for (int i = 0; i < d.categoryList()->count(); ++i)
    categories << d.categoryList()->item(i)->text();
  EXPECT_EQ(categories, QStringList({"General", "Interface", "Input", "Output", "Transform",
                                     "Adjustment", "Frame", "Watermark", "Advanced"}));
  EXPECT_EQ(d.categoryList()->geometry(), QRect(10, 10, 120, 295));
  EXPECT_EQ(d.defaultsButton()->text(), "Defaults");
  EXPECT_EQ(d.defaultsButton()->geometry(), QRect(10, 315, 80, 25));
  EXPECT_EQ(d.okButton()->text(), "OK");
  EXPECT_EQ(d.okButton()->geometry(), QRect(420, 315, 80, 25));
  EXPECT_EQ(d.cancelButton()->text(), "Cancel");
  EXPECT_EQ(d.cancelButton()->geometry(), QRect(510, 315, 80, 25));
  EXPECT_TRUE(d.okButton()->isDefault());
  EXPECT_TRUE(d.pageTitle()->font().bold());
  EXPECT_EQ(d.pageTitle()->font().pointSize(), 10);
  EXPECT_EQ(d.pageTitle()->text(), "General");

  // Row grid: label 3 pixels below its control, controls from x 170, rows every 30 pixels.
  EXPECT_EQ(R(setting::kLanguage).label->geometry(), QRect(10, 13, 160, 20));
  EXPECT_EQ(R(setting::kLanguage).list->geometry(), QRect(170, 10, 240, 21));
  EXPECT_EQ(R(setting::kUpdateRange).list->geometry(), QRect(170, 40, 240, 21));
  EXPECT_EQ(R(setting::kSaveWindowPosition).check->geometry(), QRect(170, 70, 240, 20));
  // A field with a unit list is 160 wide and its unit starts at x 340. Fields without one, and
  // lists, take the full 240.
  EXPECT_EQ(R(setting::kSolidTop).field->geometry(), QRect(170, 70, 160, 20));
  EXPECT_EQ(R(setting::kSolidTop).unit->geometry(), QRect(340, 69, 70, 21));
  // A colour row puts a 44-pixel swatch button first and pushes its hex field to x 220, which
  // leaves it 190 wide.
  EXPECT_EQ(R(setting::kSolidLeftColor).button->geometry(), QRect(170, 129, 44, 22));
  EXPECT_EQ(R(setting::kSolidLeftColor).field->geometry(), QRect(220, 130, 190, 20));
  // The font list gives up 26 pixels to a 22-pixel pick button at its right.
  EXPECT_EQ(R(setting::kFont).list->geometry(), QRect(170, 40, 214, 21));
  EXPECT_EQ(R(setting::kFont).button->geometry(), QRect(389, 39, 22, 22));
  // A slider row splits the width: 170 for the slider and 70 for the spinner, whose text follows
  // the slider.
  EXPECT_EQ(R(setting::kJpgQuality).slider->geometry(), QRect(170, 40, 170, 20));
  EXPECT_EQ(R(setting::kJpgQuality).spinner->geometry(), QRect(340, 40, 70, 20));
  EXPECT_EQ(R(setting::kWatermarkImage).field->geometry(), QRect(170, 10, 214, 20));
  EXPECT_EQ(R(setting::kCustomTimestamp).dateTime->geometry(), QRect(170, 70, 240, 21));
}

// Opening shows each kind of control filled from its setting.
TEST_F(PreferencesDialogTest, FillShowsEachKindOfControl) {
  // Each case resets the store and changes one setting. A wrong value elsewhere therefore cannot
  // change what the row under test shows.
  struct Case {
    SettingName setting;
    SettingValue value;  // set before opening; int32_t{} for "leave the default"
    std::string shown;
  };
  // Several cases show how values map to text. "de" still shows "English", and gamma 2.2 shows
  // "2.20 @220", which puts the slider in hundredths. Timestamp 31554420 is 31536000 seconds (365
  // days) plus 18420 seconds (5 h 7 min), so "1971/01/01 05:07" matches a UTC reading.
  const Case cases[] = {
      {setting::kLanguage, std::string("de"), "English"},
      {setting::kUpdateRange, 5, "Never"},
      {setting::kSaveWindowPosition, 0, "clear"},
      {setting::kUiTheme, std::string("handdrawn"), "Hand Drawn"},
      {setting::kUiSize, 2, "Large"},
      {setting::kInputFormat, std::string("tga"), "TGA"},
      {setting::kRawHeaderSize, 7, "7 bytes"},
      {setting::kRawToneMapping, 3, "DR Reduction"},
      {setting::kOutputFormat, std::string("png"), "PNG"},
      {setting::kPngBpp, 24, "24"},
      {setting::kJpgBpp, 0, "Auto"},
      {setting::kTgaBpp, 16, "16"},
      {setting::kPngCompression, 2, "ZLib Level 6"},
      {setting::kPngInterlaced, 1, "ticked"},
      {setting::kJpgQuality, 80, "80 @80"},
      {setting::kTiffCompression, 4, "Deflate (ZLib)"},
      {setting::kImageRotation, 90, "90 @90"},
      {setting::kImageRotationBackColor, std::string("ff8000"), "FF8000"},
      {setting::kImageResizeAlgorithm, 4, "Catmull-Rom Spline"},
      {setting::kImageBrightness, -30, "-30 @70"},
      {setting::kImageContrast, 100, "100 @200"},
      {setting::kImageGamma, 2.2f, "2.20 @220"},
      {setting::kImageGamma, 1.0f, "1.00 @100"},
      {setting::kImageDitherAlgorithm, 6, "Clustered dot dithering 16x16"},
      {setting::kDoFrame, 1, "Solid Color"},
      {setting::kSolidLeft, 12, "12 pixels"},
      {setting::kDoWatermark, 2, "Image"},
      {setting::kWatermarkText, std::string("Hello"), "Hello"},
      {setting::kFont, std::string("Tahoma"), "Tahoma"},
      {setting::kFontSize, 14, "14 points"},
      {setting::kFontColor, std::string("ff0000"), "Red"},
      {setting::kBackColor, std::string("000000"), "Black"},
      {setting::kFontEffect, 2, "Strikethrough"},
      {setting::kTextPosition, 8, "Bottom-Right"},
      {setting::kTextSize, 0, "Fixed"},
      {setting::kWatermarkImage, std::string("/pictures/logo.png"), "/pictures/logo.png"},
      {setting::kCustomTimestamp, 31554420, "1971/01/01 05:07"},
      {setting::kOutFoldersHistory, 0, "Clean on Exit"},
      {setting::kKeepSubfolders, 0, "clear"},
  };
  for (const Case& c : cases) {
    ResetSettings(settings, false);
    settings.SetValue(c.setting.index(), c.value);
    Open();
    EXPECT_EQ(Shown(R(c.setting)), c.shown) << c.setting.key();
  }
  // With everything at its default, the width row shows a 0 in its field and "pixels" as its unit.
  Open();
  EXPECT_EQ(Shown(R(setting::kImageWidth)), "0 pixels");
  // The PCX sub-page's compression list is found by object name, and it offers just the one
  // choice.
  const auto* pcx =
      dialog->SubPage("Output", "pcx")->findChild<QComboBox*>(QStringLiteral("Compression"));
  ASSERT_NE(pcx, nullptr);
  EXPECT_EQ(pcx->currentText(), "RLE");
  EXPECT_EQ(pcx->count(), 1);
}

// What OK writes back for each kind of control, after the user changed it.
TEST_F(PreferencesDialogTest, OkStoresEachKindOfControl) {
  // Putting the theme at "handdrawn" first makes selecting position 0 ("alpha") a real change.
  settings.SetText(setting::kUiTheme, "handdrawn");
  Open();
  struct Case {
    SettingName setting;
    std::function<void(const PreferencesRow&)> edit;
    std::string stored;
  };
  // The expected stored texts show the conversions OK applies. Brightness slider 150 stores 50,
  // and gamma slider 250 stores 2.5. An empty number field stores 0. Text fields lose their line
  // breaks and outer whitespace, and 2001-02-03 04:05 UTC is 11356 days × 86400 + 14700 =
  // 981173100 seconds.
  const Case cases[] = {
      {setting::kUpdateRange, [](auto& r) { r.list->setCurrentIndex(0); }, "0"},
      {setting::kSaveWindowPosition, [](auto& r) { r.check->setChecked(false); }, "0"},
      {setting::kUiTheme, [](auto& r) { r.list->setCurrentIndex(0); }, "alpha"},
      {setting::kUiSize, [](auto& r) { r.list->setCurrentIndex(1); }, "1"},
      {setting::kRawImageWidth, [](auto& r) { r.field->setText("640"); }, "640"},
      {setting::kPngBpp, [](auto& r) { r.list->setCurrentIndex(r.list->findText("48")); }, "48"},
      {setting::kTgaBpp, [](auto& r) { r.list->setCurrentIndex(r.list->findText("Auto")); }, "0"},
      {setting::kPngInterlaced, [](auto& r) { r.check->setChecked(true); }, "1"},
      {setting::kJpgQuality, [](auto& r) { r.spinner->setValue(70); }, "70"},
      {setting::kWebpQuality, [](auto& r) { r.slider->setValue(33); }, "33"},
      {setting::kImageWidth,
       [](auto& r) {
         r.field->setText("300");
         r.unit->setCurrentIndex(1);
       },
       "300"},
      {setting::kImageBrightness, [](auto& r) { r.slider->setValue(150); }, "50"},
      {setting::kImageContrast, [](auto& r) { r.spinner->setValue(-20); }, "-20"},
      {setting::kImageGamma, [](auto& r) { r.slider->setValue(250); }, "2.5"},
      {setting::kSolidLeft, [](auto& r) { r.field->setText("25"); }, "25"},
      {setting::kSolidRight, [](auto& r) { r.field->setText(""); }, "0"},
      {setting::kFont, [](auto& r) { r.list->setCurrentIndex(r.list->findText("Verdana")); },
       "Verdana"},
      {setting::kFontColor, [](auto& r) { r.list->setCurrentIndex(3); }, "FF8000"},
      {setting::kWatermarkText, [](auto& r) { r.field->setText("  Hi\n there "); }, "Hi there"},
      {setting::kWatermarkImage, [](auto& r) { r.field->setText(" /tmp/w.png\t"); }, "/tmp/w.png"},
      {setting::kTextYOffset, [](auto& r) { r.field->setText("-12"); }, "-12"},
      {setting::kFilenameMask, [](auto& r) { r.field->setText("%filename%\r\n.%ext%"); },
       "%filename%.%ext%"},
      {setting::kCustomTimestamp,
       [](auto& r) {
         r.dateTime->setDateTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5), QTimeZone::utc()));
       },
       "981173100"},
      {setting::kOutFoldersNumber, [](auto& r) { r.spinner->setValue(12); }, "12"},
  };
  // Every edit happens before one Apply, so the test also checks that storing one row does not
  // disturb another.
  for (const Case& c : cases) c.edit(R(c.setting));
  dialog->Apply();
  for (const Case& c : cases)
    EXPECT_EQ(SettingText(settings, c.setting), c.stored) << c.setting.key();
  // The width's unit is stored in a setting of its own. The height's unit was never touched and
  // stays 0.
  EXPECT_EQ(settings.Int(setting::kImageWidthUnit), 1);
  EXPECT_EQ(settings.Int(setting::kImageHeightUnit), 0);
  EXPECT_EQ(dialog->outcome(), PreferencesOutcome::Applied);
  EXPECT_TRUE(ConfigWritten());
}

// Pressing OK at once stores the values the dialog was opened with, except the language
// (always "en") and the colour-correction flag (derived).
TEST_F(PreferencesDialogTest, OkWithoutChangesKeepsEveryValue) {
  // These values differ from the defaults on purpose, so the comparison also covers non-default
  // settings surviving a round trip.
  settings.SetText(setting::kLanguage, "de");
  settings.SetText(setting::kWatermarkImage, "/some/logo.png");
  settings.SetInt(setting::kCustomTimestamp, 1592228737);
  settings.SetInt(setting::kKeepSubfolders, 0);
  settings.SetInt(setting::kBmpBpp, 24);
  const std::vector<SettingValue> before = AllValues();
  Open().Apply();
  const std::vector<SettingValue> after = AllValues();
  for (size_t i = 0; i < before.size(); ++i) {
    const SettingDef& def = SettingDefs()[i];
    // Only the language is exempt here. Every other setting, the colour-correction flag included,
    // must come back exactly as it was for these inputs.
    if (def.key == "Language") {
      EXPECT_EQ(std::get<std::string>(after[i]), "en");
    } else {
      EXPECT_EQ(after[i], before[i]) << def.group << "/" << def.key;
    }
  }
}

// The flag is derived on OK and ignores its old value. It is 1 when brightness or contrast is
// non-zero, gamma is not 1, or invert is set. The first case turns a stored 1 into 0, and the
// others turn 0 into 1.
TEST_F(PreferencesDialogTest, OkDerivesColorCorrection) {
  struct Case {
    int32_t brightness, contrast;
    float gamma;
    int32_t invert, before, expected;
  } cases[] = {
      {0, 0, 1.0f, 0, 1, 0}, {10, 0, 1.0f, 0, 0, 1}, {0, -10, 1.0f, 0, 0, 1},
      {0, 0, 2.2f, 0, 0, 1}, {0, 0, 1.0f, 1, 0, 1},
  };
  for (const Case& c : cases) {
    settings.SetInt(setting::kImageBrightness, c.brightness);
    settings.SetInt(setting::kImageContrast, c.contrast);
    settings.SetFloat(setting::kImageGamma, c.gamma);
    settings.SetInt(setting::kImageInvert, c.invert);
    settings.SetInt(setting::kDoImageColorCorrection, c.before);
    Open().Apply();
    EXPECT_EQ(settings.Int(setting::kDoImageColorCorrection), c.expected)
        << c.brightness << " " << c.contrast << " " << c.gamma << " " << c.invert;
  }
}

// Each steering control and what it enables or shows.
TEST_F(PreferencesDialogTest, DependenciesFollowTheirSteeringControl) {
  // Enabled compares isEnabled, and Visible compares not-hidden. The label and every part of the
  // target row must agree.
  enum What { Enabled, Visible };
  struct Case {
    SettingName setting;
    int value;  // check box 0/1 or list position
    SettingName target;
    std::string_view area;  // empty target: an area
    What what;
    bool on;
  };
  std::vector<Case> cases;
  // For the raw loading list, positions 1 and 2 enable the header size and image size rows, and
  // positions 4 and 5 enable tone mapping; positions 0 and 3 enable neither.
  for (int v = 0; v <= 5; ++v) {
    const bool sizes = v == 1 || v == 2;
    const bool tone = v == 4 || v == 5;
    cases.push_back({setting::kRawLoadAs, v, setting::kRawHeaderSize, {}, Enabled, sizes});
    cases.push_back({setting::kRawLoadAs, v, setting::kRawImageWidth, {}, Enabled, sizes});
    cases.push_back({setting::kRawLoadAs, v, setting::kRawImageHeight, {}, Enabled, sizes});
    cases.push_back({setting::kRawLoadAs, v, setting::kRawToneMapping, {}, Enabled, tone});
  }
  for (int v : {0, 1}) {
    for (SettingName target :
         {setting::kImageRotationType, setting::kImageRotation, setting::kImageRotationBackColor}) {
      cases.push_back({setting::kDoImageRotation, v, target, {}, Enabled, v == 1});
    }
    for (SettingName target :
         {setting::kImageWidth, setting::kImageHeight, setting::kKeepAspectRatio,
          setting::kImageResizeType, setting::kImageResizeAlgorithm}) {
      cases.push_back({setting::kDoImageResize, v, target, {}, Enabled, v == 1});
    }
    cases.push_back({setting::kDoImageThreshold, v, setting::kImageThreshold, {}, Enabled, v == 1});
    cases.push_back(
        {setting::kDoImageDither, v, setting::kImageDitherAlgorithm, {}, Enabled, v == 1});
    cases.push_back({setting::kDoFrame, v, {}, "frame", Visible, v == 1});
  }
  // For the watermark list, position 1 shows the text area and 2 the image area. For the timestamp
  // list, only position 2 enables the custom date and time.
  for (int v : {0, 1, 2}) {
    cases.push_back({setting::kDoWatermark, v, {}, "text", Visible, v == 1});
    cases.push_back({setting::kDoWatermark, v, {}, "image", Visible, v == 2});
    cases.push_back({setting::kFileTimestamp, v, setting::kCustomTimestamp, {}, Enabled, v == 2});
  }
  // The size lists hold only "Fixed", so the scale rows stay hidden.
  cases.push_back({setting::kTextSize, 0, setting::kTextScale, {}, Visible, false});
  cases.push_back(
      {setting::kWatermarkImageSize, 0, setting::kWatermarkImageScale, {}, Visible, false});

  Open();
  for (const Case& c : cases) {
    const PreferencesRow& steering = R(c.setting);
    // Go through the other state first, so the change under test really happens.
    if (steering.check != nullptr) {
      // Going to the opposite state first makes the second call emit a change even when the
      // control already held the wanted value.
      steering.check->setChecked(c.value == 0);
      steering.check->setChecked(c.value != 0);
    } else {
      // For lists, the first step goes to the last entry when the target is position 0, and
      // otherwise to position 0. Either way it differs from the target, as long as the list has
      // more than one entry.
      steering.list->setCurrentIndex(c.value == 0 ? steering.list->count() - 1 : 0);
      steering.list->setCurrentIndex(c.value);
    }
    bool on = false;
    if (c.target.empty()) {
      // An empty target names an area, which is checked by visibility alone.
      on = !dialog->Area(c.area)->isHidden();
    } else {
      const PreferencesRow& target = R(c.target);
      on = c.what == Enabled ? target.label->isEnabled() : !target.label->isHidden();
      for (QWidget* part : target.parts) {
        EXPECT_EQ(c.what == Enabled ? part->isEnabled() : !part->isHidden(), on) << c.target.key();
      }
    }
    EXPECT_EQ(on, c.on) << c.setting.key() << " = " << c.value << " -> " << c.target.key()
                        << c.area;
  }
}

// The first opening uses the defaults, where all these steering controls are off. The second shows
// that settings from the store drive the dependencies before the user touches anything.
TEST_F(PreferencesDialogTest, DependenciesHoldAtOpening) {
  Open();
  EXPECT_FALSE(R(setting::kImageRotation).slider->isEnabled());
  EXPECT_FALSE(R(setting::kImageWidth).unit->isEnabled());
  EXPECT_TRUE(dialog->Area("frame")->isHidden());
  EXPECT_TRUE(dialog->Area("text")->isHidden());
  EXPECT_TRUE(dialog->Area("image")->isHidden());
  EXPECT_FALSE(R(setting::kCustomTimestamp).dateTime->isEnabled());
  EXPECT_FALSE(R(setting::kRawHeaderSize).field->isEnabled());
  EXPECT_FALSE(R(setting::kRawToneMapping).list->isEnabled());
  EXPECT_TRUE(R(setting::kTextScale).label->isHidden());

  settings.SetInt(setting::kDoImageRotation, 1);
  settings.SetInt(setting::kDoImageResize, 1);
  settings.SetInt(setting::kDoFrame, 1);
  settings.SetInt(setting::kDoWatermark, 1);
  settings.SetInt(setting::kFileTimestamp, 2);
  // Raw loading position 5 enables tone mapping but not the header size, the same split as in the
  // dependency cases.
  settings.SetInt(setting::kRawLoadAs, 5);
  Open();
  EXPECT_TRUE(R(setting::kImageRotation).slider->isEnabled());
  EXPECT_TRUE(R(setting::kImageWidth).unit->isEnabled());
  EXPECT_FALSE(dialog->Area("frame")->isHidden());
  EXPECT_FALSE(dialog->Area("text")->isHidden());
  EXPECT_TRUE(dialog->Area("image")->isHidden());
  EXPECT_TRUE(R(setting::kCustomTimestamp).dateTime->isEnabled());
  EXPECT_FALSE(R(setting::kRawHeaderSize).field->isEnabled());
  EXPECT_TRUE(R(setting::kRawToneMapping).list->isEnabled());
}

// Only the chosen format's sub-page shows, but OK stores every sub-page.
TEST_F(PreferencesDialogTest, FormatSubPages) {
  // A non-default BMP depth lets Apply show that hidden sub-pages are still stored, not reset.
  settings.SetInt(setting::kBmpBpp, 24);
  settings.SetInt(setting::kJpgQuality, 80);
  Open();
  int outputSubPages = 0;
  for (const SubPageSpec& sub : OutputSubPages()) {
    QWidget* page = dialog->SubPage("Output", sub.format);
    ASSERT_NE(page, nullptr) << sub.format;
    ++outputSubPages;
    // Only "png" is shown, because the output format list offers just that entry and the default
    // output format is png.
    EXPECT_EQ(!page->isHidden(), sub.format == "png") << sub.format;
  }
  EXPECT_EQ(outputSubPages, 23);
  for (const SubPageSpec& sub : InputSubPages()) {
    // No input sub-page is visible, since the selected input format "tga" has no sub-page of its
    // own.
    EXPECT_TRUE(dialog->SubPage("Input", sub.format)->isHidden()) << sub.format;  // "tga" has none
  }
  EXPECT_EQ(R(setting::kOutputFormat).list->count(), 1);
  EXPECT_EQ(R(setting::kInputFormat).list->count(), 1);

  // Bit-depth lists: "Auto" and the format's depths; formats without a record offer "Auto".
  QStringList png;
  for (int i = 0; i < R(setting::kPngBpp).list->count(); ++i)
    png << R(setting::kPngBpp).list->itemText(i);
  // "Auto" always comes first. For a format without a depth record, such as PCX, it is the only
  // entry.
  EXPECT_EQ(png, QStringList({"Auto", "1", "4", "8", "24", "32", "48"}));
  EXPECT_EQ(R(setting::kPcxBpp).list->count(), 1);

  R(setting::kJpgQuality).spinner->setValue(60);
  dialog->Apply();
  EXPECT_EQ(settings.Int(setting::kBmpBpp), 24);
  EXPECT_EQ(settings.Int(setting::kJpgQuality), 60);
  EXPECT_EQ(settings.Text(setting::kOutputFormat), "png");
}

// Typing into spinners: the leading number, clamped; gamma in hundredths with two decimals.
TEST_F(PreferencesDialogTest, SpinnerTyping) {
  struct Case {
    SettingName setting;
    QString typed;
    std::string whileTyping;  // text and slider right after typing
    std::string afterEdit;    // once the edit ends
    std::string stored;
  };
  // The typed texts show the rules. The leading number counts ("7x" gives 7), and no number gives
  // the minimum ("abc" gives 1). Values are clamped to the range (150 gives 100, and contrast 42
  // puts the slider at 142). Gamma is in hundredths, clamped to 0.01–9.99, and gets its two
  // decimals only once the edit ends.
  const Case cases[] = {
      {setting::kJpgQuality, "150", "100 @100", "100 @100", "100"},
      {setting::kJpgQuality, "abc", "1 @1", "1 @1", "1"},
      {setting::kJpgQuality, "7x", "7 @7", "7 @7", "7"},
      {setting::kImageBrightness, "-150", "-100 @0", "-100 @0", "-100"},
      {setting::kImageBrightness, "-", "- @100", "0 @100", "0"},
      {setting::kImageContrast, "42", "42 @142", "42 @142", "42"},
      {setting::kImageGamma, "2.5", "2.5 @250", "2.50 @250", "2.5"},
      {setting::kImageGamma, "0", "0 @1", "0.01 @1", "0.01"},
      {setting::kImageGamma, "12", "12 @999", "9.99 @999", "9.99"},
      {setting::kSolidOpacity, "", " @255", "1 @1", "1"},
      {setting::kOutFoldersNumber, "75", "50 @50", "50 @50", "50"},
      {setting::kTextRotation, "361", "360 @360", "360 @360", "360"},
  };
  for (const Case& c : cases) {
    ResetSettings(settings, false);
    Open();
    const PreferencesRow& row = R(c.setting);
    Retype(row.spinner, c.typed);
    EXPECT_EQ(Shown(row), c.whileTyping) << c.setting.key() << " typed " << c.typed.toStdString();
    // interpretText is what a focus loss would trigger, and the "afterEdit" texts are measured
    // after it.
    row.spinner->interpretText();  // as when the field loses the focus
    EXPECT_EQ(Shown(row), c.afterEdit) << c.setting.key() << " typed " << c.typed.toStdString();
    dialog->Apply();
    EXPECT_EQ(SettingText(settings, c.setting), c.stored)
        << c.setting.key() << " typed " << c.typed.toStdString();
  }
}

TEST_F(PreferencesDialogTest, GammaSliderAndArrows) {
  settings.SetFloat(setting::kImageGamma, 2.2f);
  Open();
  const PreferencesRow& gamma = R(setting::kImageGamma);
  // Slider 150 is gamma 1.50. One arrow step adds one hundredth, giving 1.51 and slider 151.
  gamma.slider->setValue(150);
  EXPECT_EQ(Shown(gamma), "1.50 @150");
  gamma.spinner->stepBy(1);
  EXPECT_EQ(Shown(gamma), "1.51 @151");
  // 5000 clamps to 9.99 and slider 999, and Up at the top leaves both unchanged.
  gamma.spinner->setValue(5000);
  EXPECT_EQ(Shown(gamma), "9.99 @999");
  PressKey(gamma.spinner, Qt::Key_Up);  // at the top already
  EXPECT_EQ(Shown(gamma), "9.99 @999");
  dialog->Apply();
  EXPECT_FLOAT_EQ(settings.Float(setting::kImageGamma), 9.99f);
}

TEST_F(PreferencesDialogTest, ColourListPicking) {
  // The font colour palette is put back before each case, so an addition in one case does not leak
  // into the next.
  const std::string palette = settings.Text(setting::kFontColors);
  struct Case {
    std::optional<QColor> picked;
    std::string selected;
    std::string paletteAdded;
  } cases[] = {
      {QColor(0xFF, 0x80, 0x00), "Orange", ""},
      {QColor(0xC0, 0xC0, 0xC0), "Silver", ",C0C0C0"},
      {QColor(0x12, 0xAB, 0x34), "Color #12AB34", ",12AB34"},
      {std::nullopt, "White", ""},
  };
  for (const Case& c : cases) {
    settings.SetText(setting::kFontColors, palette);
    Open();
    const PreferencesRow& row = R(setting::kFontColor);
    const int entries = row.list->count();
    colorPresets.clear();
    nextColor = c.picked;
    row.button->click();
    ASSERT_EQ(colorPresets.size(), 1u);
    EXPECT_EQ(colorPresets[0], "#FFFFFF");  // the selected entry, "Font Color" FFFFFF
    EXPECT_EQ(row.list->currentText().toStdString(), c.selected);
    // The palette is written to the store at the moment of picking, before any OK.
    EXPECT_EQ(settings.Text(setting::kFontColors), palette + c.paletteAdded);
    EXPECT_EQ(row.list->count(), entries + (c.paletteAdded.empty() ? 0 : 1));
    if (!c.paletteAdded.empty()) {
      // An added entry's icon is filled with the picked colour, which is checked at the centre of
      // a 16×16 pixmap.
      EXPECT_EQ(row.list->itemIcon(row.list->count() - 1).pixmap(16, 16).toImage().pixelColor(8, 8),
                *c.picked);
    }
  }
  // The background colour list has its own palette.
  Open();
  nextColor = QColor(0x12, 0x34, 0x56);
  R(setting::kBackColor).button->click();
  // A pick in the background list extends only the background palette. The font colour palette
  // stays as it was.
  EXPECT_EQ(settings.Text(setting::kBackColors), palette + ",123456");
  EXPECT_EQ(settings.Text(setting::kFontColors), palette);
  dialog->Apply();
  EXPECT_EQ(settings.Text(setting::kBackColor), "123456");
}

TEST_F(PreferencesDialogTest, ColourButtonPicking) {
  settings.SetText(setting::kSolidTopColor, "102030");
  struct Case {
    std::optional<QColor> picked;
    std::string field;
  } cases[] = {
      {QColor(0xAB, 0xCD, 0xEF), "ABCDEF"},
      {QColor(0x10, 0x20, 0x30), "102030"},  // the same colour changes nothing
      {std::nullopt, "102030"},
  };
  for (const Case& c : cases) {
    Open();
    const PreferencesRow& row = R(setting::kSolidTopColor);
    colorPresets.clear();
    nextColor = c.picked;
    row.button->click();
    ASSERT_EQ(colorPresets.size(), 1u);
    EXPECT_EQ(colorPresets[0], "#102030");
    EXPECT_EQ(row.field->text().toStdString(), c.field);
    dialog->Apply();
    EXPECT_EQ(settings.Text(setting::kSolidTopColor), c.field);
    settings.SetText(setting::kSolidTopColor, "102030");
  }
}

// An empty font list takes the current font as its only entry while the dialog is being built,
// before any OK.
TEST_F(PreferencesDialogTest, FontListRules) {
  // An empty "Fonts" takes "Font" at once.
  settings.SetText(setting::kFonts, "");
  settings.SetText(setting::kFont, "Georgia");
  Open();
  EXPECT_EQ(settings.Text(setting::kFonts), "Georgia");
  EXPECT_EQ(Shown(R(setting::kFont)), "Georgia");

  // A "Font" not among "Fonts" leaves the first selected, and OK stores it.
  settings.SetText(setting::kFonts, "Arial,Tahoma,Verdana");
  settings.SetText(setting::kFont, "Courier");
  Open();
  // When the current font is not in the list, the first entry is selected, and OK then stores it
  // in place of the old font.
  EXPECT_EQ(Shown(R(setting::kFont)), "Arial");
  dialog->Apply();
  EXPECT_EQ(settings.Text(setting::kFont), "Arial");
}

TEST_F(PreferencesDialogTest, FontPicking) {
  struct Case {
    std::string fonts;  // "Fonts" before
    PickedFont picked;
    std::string fontsAfter;
    std::string selected;
    std::string style;  // "Font Style" after; it starts at "Italic"
  } cases[] = {
      {" Arial,Tahoma", {"Arial", 12, 400}, " Arial,Tahoma", "Arial", "Regular"},
      {"Arial,Tahoma", {"arial", 12, 700}, "Arial,Tahoma,arial", "arial", "Bold"},
      {"Arial,Tahoma",
       {"My, Font", 20, 700, true},
       "Arial,Tahoma,My Font",
       "My Font",
       "Bold Italic"},
      {"Arial,Tahoma", {"Tahoma", 9, 600}, "Arial,Tahoma", "Tahoma", "Regular"},
      {"Arial,Tahoma", {"Tahoma", 9, 400, false, true}, "Arial,Tahoma", "Tahoma", "Italic"},
      {"Arial,Tahoma", {"Tahoma", 9, 700, false, false, true}, "Arial,Tahoma", "Tahoma", "Italic"},
  };
  for (const Case& c : cases) {
    settings.SetText(setting::kFonts, c.fonts);
    // Each case starts at Tahoma 14 with style 2. The preset then reads "Tahoma 14 400 italic", so
    // style 2 is italic at normal weight.
    settings.SetText(setting::kFont, "Tahoma");
    settings.SetInt(setting::kFontSize, 14);
    settings.SetInt(setting::kFontStyle, 2);
    Open();
    fontPresets.clear();
    nextFont = c.picked;
    R(setting::kFont).button->click();
    ASSERT_EQ(fontPresets.size(), 1u);
    EXPECT_EQ(fontPresets[0], "Tahoma 14 400 italic");  // the current family, size and style
    EXPECT_EQ(settings.Text(setting::kFonts), c.fontsAfter) << c.picked.family.toStdString();
    EXPECT_EQ(Shown(R(setting::kFont)), c.selected);
    EXPECT_EQ(Shown(R(setting::kFontSize)), std::to_string(c.picked.points) + " points");
    EXPECT_EQ(Shown(R(setting::kFontStyle)), c.style) << c.picked.family.toStdString();
    // The list holds exactly the entries FontEntries finds in the new Fonts text.
    EXPECT_EQ(R(setting::kFont).list->count(), static_cast<int>(FontEntries(c.fontsAfter).size()));
  }

  // Cancelled: nothing changes.
  settings.SetText(setting::kFonts, "Arial,Tahoma");
  // With style 1 the preset weight is 700 and carries no italic, so style 1 is bold. A cancelled
  // pick then leaves both the list and the size as they were.
  settings.SetInt(setting::kFontStyle, 1);
  Open();
  nextFont.reset();
  fontPresets.clear();
  R(setting::kFont).button->click();
  EXPECT_EQ(fontPresets, std::vector<std::string>{"Tahoma 14 700"});
  EXPECT_EQ(settings.Text(setting::kFonts), "Arial,Tahoma");
  EXPECT_EQ(Shown(R(setting::kFontSize)), "14 points");
}

TEST_F(PreferencesDialogTest, WatermarkImagePicker) {
  // The field keeps its spaces as loaded. The picker gets the trimmed path as its preset.
  settings.SetText(setting::kWatermarkImage, "  /old/logo.png ");
  Open();
  const PreferencesRow& image = R(setting::kWatermarkImage);
  nextFile = QString();
  image.button->click();
  EXPECT_EQ(fileTitle, "Select Watermark Image");
  EXPECT_EQ(filePreset, "/old/logo.png");
  EXPECT_EQ(fileFilters,
            QStringList({
                "All Supported Files (*.png *.bmp *.rle *.dib *.jpg *.jpeg *.jpe *.jif)",
                "Portable Network Graphics (*.png)",
                "Windows or OS/2 Bitmap (*.bmp *.rle *.dib)",
                "JPEG File (*.jpg *.jpeg *.jpe *.jif)",
                "All Files (*)",
            }));
  // An empty result counts as a cancel, and the untrimmed text stays in the field.
  EXPECT_EQ(image.field->text(), "  /old/logo.png ");  // cancelled: unchanged

  nextFile = QStringLiteral("/new/mark.jpg");
  image.button->click();
  EXPECT_EQ(image.field->text(), "/new/mark.jpg");
  dialog->Apply();
  EXPECT_EQ(settings.Text(setting::kWatermarkImage), "/new/mark.jpg");
}

TEST_F(PreferencesDialogTest, DefaultsAnsweredNoChangesNothing) {
  settings.SetInt(setting::kJpgQuality, 50);
  const std::vector<SettingValue> before = AllValues();
  Open();
  // The changed size is only shown. Answering No must leave it unstored, with no file, no refresh
  // and a dialog that is still open.
  R(setting::kUiSize).list->setCurrentIndex(0);
  answerYes = false;
  dialog->defaultsButton()->click();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0],
            "Reset to Defaults | Are you sure you want to reset all your settings to the default "
            "values?");
  EXPECT_EQ(AllValues(), before);
  EXPECT_EQ(dialog->outcome(), PreferencesOutcome::Cancelled);
  // result() 0 shows the dialog was not closed by the No answer, and the later Apply still stores
  // what it shows.
  EXPECT_EQ(dialog->result(), 0);
  EXPECT_FALSE(ConfigWritten());
  EXPECT_TRUE(refreshes.empty());
  // Still open: OK afterwards works as usual.
  dialog->Apply();
  EXPECT_EQ(settings.Int(setting::kUiSize), 0);
}

TEST_F(PreferencesDialogTest, DefaultsAnsweredYesResetsEverything) {
  settings.SetInt(setting::kJpgQuality, 50);
  settings.SetInt(setting::kKeepAspectRatio, 0);
  settings.SetText(setting::kFont, "Tahoma");
  Open();
  // Edits made before Defaults are dropped. After Yes the store holds the defaults: quality 95,
  // aspect ratio kept, Arial and size 2.
  R(setting::kUiSize).list->setCurrentIndex(0);  // shown, never stored
  R(setting::kJpgQuality).spinner->setValue(20);
  answerYes = true;
  dialog->defaultsButton()->click();
  EXPECT_EQ(dialog->outcome(), PreferencesOutcome::ResetToDefaults);
  EXPECT_EQ(settings.Int(setting::kJpgQuality), 95);
  EXPECT_EQ(settings.Int(setting::kKeepAspectRatio), 1);
  EXPECT_EQ(settings.Text(setting::kFont), "Arial");
  EXPECT_EQ(settings.Int(setting::kUiSize), 2);
  EXPECT_TRUE(ConfigWritten());
  ASSERT_EQ(refreshes.size(), 1u);
  // The request is computed against the shown size 0 rather than the stored one. The defaults'
  // size 2 counts as a change, so the request is 2.
  EXPECT_EQ(refreshes[0].request, 2);  // the dialog showed size 0, the defaults say 2
  EXPECT_EQ(refreshes[0].position, 0);
}

TEST_F(PreferencesDialogTest, CancelStoresNothingButKeepsPickerAdditions) {
  const std::string fontColors = settings.Text(setting::kFontColors);
  // The first pass cancels with the button and the second with Escape, and both must end the same
  // way.
  for (int way = 0; way < 2; ++way) {
    settings.SetText(setting::kFonts, "Arial");
    settings.SetText(setting::kFontColors, fontColors);
    settings.SetInt(setting::kPngCompression, 2);
    Open();
    nextFont = PickedFont{"Liberation Serif", 11, 400};
    R(setting::kFont).button->click();
    nextColor = QColor(0x12, 0xAB, 0x34);
    R(setting::kFontColor).button->click();
    R(setting::kPngCompression).list->setCurrentIndex(0);
    if (way == 0) {
      dialog->cancelButton()->click();
    } else {
      PressKey(dialog.get(), Qt::Key_Escape);
    }
    EXPECT_EQ(dialog->outcome(), PreferencesOutcome::Cancelled);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    // Font and colour additions from the pickers are already in the store, but the selections that
    // used them and the changed compression are not.
    EXPECT_EQ(settings.Text(setting::kFonts), "Arial,Liberation Serif");
    EXPECT_EQ(settings.Text(setting::kFontColors), fontColors + ",12AB34");
    EXPECT_EQ(settings.Text(setting::kFont), "Arial");
    EXPECT_EQ(settings.Text(setting::kFontColor), "FFFFFF");
    EXPECT_EQ(settings.Int(setting::kPngCompression), 2);
    EXPECT_FALSE(ConfigWritten());
    EXPECT_TRUE(refreshes.empty());
  }
}

TEST_F(PreferencesDialogTest, StartPageIsUsedOnceAndSwitchingPages) {
  // The start page is read once at construction and then set back to 0. A second opening therefore
  // starts on General.
  project.preferencesStartPage = kOutputPageIndex;  // as Output Format Options sets it
  Open();
  EXPECT_EQ(dialog->currentPage(), 3);
  EXPECT_EQ(dialog->pageTitle()->text(), "Output");
  EXPECT_EQ(dialog->categoryList()->currentRow(), 3);
  EXPECT_EQ(project.preferencesStartPage, 0);
  Open();
  EXPECT_EQ(dialog->currentPage(), 0);
  EXPECT_EQ(dialog->pageTitle()->text(), "General");

  // Choosing a row in the category list switches the page and its title together.
  dialog->categoryList()->setCurrentRow(7);
  EXPECT_EQ(dialog->currentPage(), 7);
  EXPECT_EQ(dialog->pageTitle()->text(), "Watermark");

  // An index past the last page falls back to page 0, and it is still reset.
  project.preferencesStartPage = 42;
  Open();
  EXPECT_EQ(dialog->currentPage(), 0);
  EXPECT_EQ(project.preferencesStartPage, 0);
}

TEST_F(PreferencesDialogTest, RefreshRequestAfterOk) {
  struct Case {
    int theme;  // list position; the store says "handdrawn" (1)
    int size;   // the store says 2
    int32_t request;
  } cases[] = {{1, 2, 0}, {1, 0, 2}, {0, 2, 1}, {0, 1, 1}};
  for (const Case& c : cases) {
    settings.SetText(setting::kUiTheme, "handdrawn");
    settings.SetInt(setting::kUiSize, 2);
    refreshes.clear();
    Open();
    EXPECT_EQ(R(setting::kUiTheme).list->count(), 2);  // the unnamed theme is not offered
    R(setting::kUiTheme).list->setCurrentIndex(c.theme);
    R(setting::kUiSize).list->setCurrentIndex(c.size);
    dialog->Apply();
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].request, c.request) << c.theme << " " << c.size;
    EXPECT_EQ(refreshes[0].position, 0);
    EXPECT_EQ(settings.Int(setting::kUiSize), c.size);
  }

  // Without a main window to refresh, the request stays for whoever comes next.
  ctx.refreshMainWindow = nullptr;
  settings.SetInt(setting::kUiSize, 2);
  Open();
  R(setting::kUiSize).list->setCurrentIndex(1);
  dialog->Apply();
  EXPECT_EQ(project.uiRefreshRequest, 2);

  // No theme at all: "None", stored as an empty key.
  project.uiRefreshRequest = 0;
  // With no themes at all the list shows "None". OK stores an empty key, and as that counts as a
  // theme change the request is 1.
  ctx.themes.clear();
  Open();
  EXPECT_EQ(Shown(R(setting::kUiTheme)), "None");
  dialog->Apply();
  EXPECT_EQ(settings.Text(setting::kUiTheme), "");
  EXPECT_EQ(project.uiRefreshRequest, 1);
}

// Values edited by hand into config.ini open in a defined state, and OK stores sane ones.
TEST_F(PreferencesDialogTest, OutOfRangeValuesFromTheFile) {
  struct Case {
    SettingName setting;
    SettingValue value;
    std::string shown;
    std::string stored;
  };
  // Out-of-range list values select nothing and store 0. Malformed colours show and store
  // "000000". Numbers clamp. An unknown output format falls back to the one listed entry, an
  // upper-case input format is lowered, and an unknown theme falls back to the first listed one.
  const Case cases[] = {
      {setting::kPngBpp, 16, "", "0"},
      {setting::kPcxBpp, 8, "", "0"},
      {setting::kUiSize, 7, "", "0"},
      {setting::kImageResizeAlgorithm, -3, "", "0"},
      {setting::kTextSize, 1, "", "0"},
      {setting::kImageRotationBackColor, std::string("12AB3"), "000000", "000000"},
      {setting::kSolidLeftColor, std::string("zz zz zz"), "000000", "000000"},
      {setting::kJpgQuality, 500, "100 @100", "100"},
      {setting::kImageBrightness, -1000, "-100 @0", "-100"},
      {setting::kImageGamma, 50.0f, "9.99 @999", "9.99"},
      {setting::kImageGamma, -1.0f, "0.01 @1", "0.01"},
      {setting::kOutFoldersNumber, -5, "1 @1", "1"},
      {setting::kOutputFormat, std::string("jpg"), "PNG", "png"},
      {setting::kInputFormat, std::string("TGA"), "TGA", "tga"},
      {setting::kUiTheme, std::string("missing"), "Alpha", "alpha"},
      {setting::kFontColor, std::string("abcdefgh"), "Black", "000000"},
  };
  for (const Case& c : cases) {
    ResetSettings(settings, false);
    settings.SetValue(c.setting.index(), c.value);
    Open();
    EXPECT_EQ(Shown(R(c.setting)), c.shown) << c.setting.key();
    dialog->Apply();
    EXPECT_EQ(SettingText(settings, c.setting), c.stored) << c.setting.key();
  }

  // A palette with an entry that is no colour shows it as black, without failing.
  ResetSettings(settings, false);
  // The trailing comma still yields an entry: "zz", "FF0000" and the empty tail make three.
  // Entries that are not colours show as black.
  settings.SetText(setting::kBackColors, "zz,FF0000,");
  settings.SetText(setting::kBackColor, "FF0000");
  Open();
  const PreferencesRow& back = R(setting::kBackColor);
  EXPECT_EQ(back.list->count(), 3);
  EXPECT_EQ(back.list->itemText(0), "Black");
  EXPECT_EQ(Shown(back), "Red");

  // Number fields store their leading integer; no number at all stores 0.
  Open();
  R(setting::kSolidLeft).field->setText("12abc");
  R(setting::kSolidTop).field->setText("");
  // The value overflows int32 and is stored as 2147483647, the largest int32.
  R(setting::kSolidBottom).field->setText("99999999999");
  dialog->Apply();
  EXPECT_EQ(settings.Int(setting::kSolidLeft), 12);
  EXPECT_EQ(settings.Int(setting::kSolidTop), 0);
  EXPECT_EQ(settings.Int(setting::kSolidBottom), 2147483647);

  // Typing letters into a number field is refused.
  Open();
  QLineEdit* field = R(setting::kSolidRight).field;
  field->selectAll();
  // The letter and the minus sign are refused as they are typed, leaving "42".
  TypeInto(field, "4a-2");
  EXPECT_EQ(field->text(), "42");
}

TEST_F(PreferencesDialogTest, WorkersAreAutomaticOrOneToTheProcessorsKeptByOkAndDefaults) {
  settings.workers = 2;
  Open();
  auto* list = dialog->findChild<QComboBox*>(QStringLiteral("Workers"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Workers/label"))->text(), "Workers:");
  // The list holds "Automatic" and then 1 to the processor count, but never fewer than 2 numbers,
  // so the stored value 2 always has an entry.
  ASSERT_EQ(list->count(), 1 + std::max(OnlineProcessors(kMaxDesktopWorkers), 2));
  EXPECT_EQ(list->itemText(0), "Automatic");
  EXPECT_EQ(list->itemText(1), "1");
  EXPECT_EQ(list->currentText(), "2");

  list->setCurrentIndex(1);
  dialog->Apply();
  EXPECT_EQ(settings.workers, 1);
  std::ifstream in(settings.settingsPath, std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  // config.ini lines end in CR LF, and the worker count is written even though it is not a row on
  // any page.
  EXPECT_NE(written.find("Workers = 1\r\n"), std::string::npos);

  Open();
  dialog->findChild<QComboBox*>(QStringLiteral("Workers"))->setCurrentIndex(0);
  dialog->Apply();
  // Position 0, "Automatic", is stored as 0, which is also what Defaults sets.
  EXPECT_EQ(settings.workers, 0);

  settings.workers = 3;
  answerYes = true;
  Open().defaultsButton()->click();
  EXPECT_EQ(settings.workers, 0);
}

// The row is built and stored but hidden, so both values must come back from OK unchanged.
TEST_F(PreferencesDialogTest, KeepSubfoldersIsHiddenButKept) {
  for (int value : {0, 1}) {
    settings.SetInt(setting::kKeepSubfolders, value);
    Open();
    const PreferencesRow& row = R(setting::kKeepSubfolders);
    EXPECT_TRUE(row.label->isHidden());
    EXPECT_TRUE(row.check->isHidden());
    dialog->Apply();
    EXPECT_EQ(settings.Int(setting::kKeepSubfolders), value);
  }
}

// A wheel turned on the way down a scrolling page scrolls it; OK then stores nothing new.
TEST_F(PreferencesDialogTest, WheelOverAnUnfocusedDropDownLeavesItsValue) {
  settings.SetInt(setting::kDoImageResize, 1);
  settings.SetInt(setting::kImageResizeAlgorithm, 2);
  // Page 4 is Transform, and resizing is on so that its list is enabled. The dialog must be shown
  // and active for real focus and scrolling.
  project.preferencesStartPage = 4;
  PreferencesDialog& d = Open();
  d.show();
  QApplication::setActiveWindow(&d);
  QComboBox* list = R(setting::kImageResizeAlgorithm).list;
  ASSERT_FALSE(list->hasFocus());
  QScrollArea* page = nullptr;
  // Walks up from the list to the nearest scroll area holding the page.
  for (QWidget* w = list->parentWidget(); w != nullptr && page == nullptr; w = w->parentWidget())
    page = qobject_cast<QScrollArea*>(w);
  ASSERT_NE(page, nullptr);

  const QPointF at(list->width() / 2.0, list->height() / 2.0);
  // A wheel step of -120 downward over the list's centre, marked spontaneous, reaches the list as
  // if it came from the window system.
  QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);  // as the window system delivers it
  QApplication::sendEvent(list, &wheel);
  // The list keeps position 2 while the page moves. OK then stores the unchanged 2.
  EXPECT_EQ(list->currentIndex(), 2);
  EXPECT_GT(page->verticalScrollBar()->value(), 0);
  d.Apply();
  EXPECT_EQ(settings.Int(setting::kImageResizeAlgorithm), 2);
}

// The whole round: the dialog runs modally, OK is pressed, config.ini is written.
TEST_F(PreferencesDialogTest, RunPreferencesDialogEndToEnd) {
  QWidget parent;
  parent.show();
  // The callback does nothing until a modal dialog is active. It then goes to Interface, sets size
  // 0 and presses OK, ending the modal run from inside.
  fixture::Repeater pressOk([] {
    auto* open = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
    if (open == nullptr) return false;
    open->categoryList()->setCurrentRow(1);
    open->Row(setting::kUiSize)->list->setCurrentIndex(0);
    open->okButton()->click();
    return true;
  });
  EXPECT_EQ(RunPreferencesDialog(&parent, ctx), PreferencesOutcome::Applied);
  EXPECT_EQ(settings.Int(setting::kUiSize), 0);
  EXPECT_TRUE(ConfigWritten());
  ASSERT_EQ(refreshes.size(), 1u);
  // Size went from the stored 2 to 0 without a theme change, so the request is 2.
  EXPECT_EQ(refreshes[0].request, 2);

  // Escape on the modal dialog ends the second run with Cancelled.
  fixture::Repeater pressEscape([] {
    QWidget* open = QApplication::activeModalWidget();
    if (open == nullptr) return false;
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(open, &escape);
    return true;
  });
  EXPECT_EQ(RunPreferencesDialog(&parent, ctx), PreferencesOutcome::Cancelled);
}

}  // namespace
}  // namespace rondix
