/*
 * Builds, fills and stores the widgets of one preferences row from its RowSpec. BuildRow places a
 * label and the controls for the row's kind on a 30-pixel grid and records them in a
 * PreferencesRow. FillRow then loads them from the SettingsStore, and StoreRow writes them back,
 * each switching on the same RowKind. Lists whose entries come from settings or sources (themes,
 * formats, bit depths, colours, fonts, workers) are filled by FillRow rather than BuildRow. The
 * row keeps a pointer to its RowSpec, so the spec must outlive it.
 */
#include "ui/preferences_rows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTimeZone>

#include <algorithm>
#include <limits>

#include "core/formats.h"
#include "core/text.h"
#include "image/color_parse.h"
#include "platform/processors.h"
#include "ui/preferences_controls.h"
#include "ui/preferences_values.h"

namespace rondix {
namespace {

// Row grid: rows every 30 pixels from y 10; labels at x 10, 3 pixels lower than the control.
constexpr int kRowTop = 10;
// For example, the row at position 2 sits at y 10 + 2 * 30 = 70, and its label at y 73.
constexpr int kRowStep = 30;
constexpr QRect kLabel(10, 3, 160, 20);
constexpr int kControlX = 170;
constexpr QSize kDropDown(240, 21);
constexpr QSize kCheckBox(240, 20);
constexpr QSize kNumberField(160, 20);
// Every rect's y is an offset from the row top, which Place adds; -1 lifts a taller control one
// pixel. The unit list starts at x 340, 10 pixels after the 160-wide number field that begins at
// 170.
constexpr QRect kUnitList(340, -1, 70, 21);
constexpr QSize kSlider(170, 20);
constexpr QRect kSpinner(340, 0, 70, 20);
constexpr QRect kColorButton(170, -1, 44, 22);
constexpr QSize kButtonSwatch(34, 12);
constexpr QRect kColorField(220, 0, 190, 20);
constexpr QSize kPickerList(214, 21);
// The browse button starts at x 389, just right of the 214-wide picker list (170 + 214 = 384).
constexpr QRect kBrowseButton(389, -1, 22, 22);
constexpr QSize kWideText(240, 20);
constexpr QSize kNarrowText(214, 20);
constexpr QSize kDateTime(240, 21);
constexpr QSize kListSwatch(16, 16);
constexpr int kMaxNumberChars = 11;  // a sign and ten digits

// Building from data and size means the view need not end in a null character.
QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Always looks up the "Preferences" group. Row labels go through RowTextGroup instead, so Workers
// rows read theirs from "Desktop".
QString Text(const StringTable& strings, std::string_view key) {
  return Qs(strings.GetText("Preferences", key));
}

// Creates a child of `parent`, shifts the row-relative box down to the row's y, and names it for
// lookup.
template <typename W>
W* Place(QWidget* parent, int y, QRect box, const std::string& name) {
  auto* widget = new W(parent);
  widget->setGeometry(box.translated(0, y));
  widget->setObjectName(QString::fromStdString(name));
  return widget;
}

// A box at x whose y is the row top itself.
QRect At(int x, QSize size) { return QRect(QPoint(x, 0), size); }

// The list also joins row.parts, so enabling and showing the row cover it.
QComboBox* AddList(PreferencesRow& row, QWidget* parent, int y, QSize size,
                   const std::string& name) {
  row.list = Place<QComboBox>(parent, y, At(kControlX, size), name);
  row.parts.push_back(row.list);
  return row.list;
}

void AddEntries(QComboBox* list, std::span<const std::string_view> keys,
                const StringTable& strings) {
  for (std::string_view key : keys) list->addItem(Text(strings, key));
}

// Always adds a unit list as well, even for Number rows: they get at most one fixed entry, or an
// empty list.
void AddNumberField(PreferencesRow& row, QWidget* parent, int y, const std::string& name) {
  row.field = Place<QLineEdit>(parent, y, At(kControlX, kNumberField), name);
  // Digits, and a leading minus so offsets set on the command line can still be edited.
  row.field->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), row.field));
  row.field->setMaxLength(kMaxNumberChars);
  row.parts.push_back(row.field);
  row.unit = Place<QComboBox>(parent, y, kUnitList, name + "/unit");
  row.parts.push_back(row.unit);
}

void AddBrowseButton(PreferencesRow& row, QWidget* parent, int y, const std::string& name) {
  row.button = Place<QPushButton>(parent, y, kBrowseButton, name + "/button");
  row.button->setText(QStringLiteral("..."));
  // Not auto-default, so the button does not become the dialog's default button when it takes
  // focus.
  row.button->setAutoDefault(false);
  row.parts.push_back(row.button);
}

// Every format gets the same "New" menu icon, or no icon when there is no image source or the
// image is missing.
QIcon FormatIcon(const RowSources& sources) {
  if (sources.images == nullptr) return {};
  const QImage image = MenuIcon(*sources.images, "New");
  return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QColor ToQColor(const std::string& hex) {
  const RGBQUAD c = ParseColor(hex);
  return QColor(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

int32_t Setting(const SettingsStore& settings, const RowSpec& desc) {
  return settings.Int(desc.setting);
}

// Selects position `value` when the list has it, else nothing.
void SelectPosition(QComboBox* list, int32_t value) {
  // A negative or too-large value clears the selection (-1) rather than selecting a wrong entry.
  list->setCurrentIndex(value >= 0 && value < list->count() ? value : -1);
}

void FillFormatList(PreferencesRow& row, const SettingsStore& settings, const RowSources& sources) {
  const auto formats =
      row.desc->setting.group() == "Input" ? InputFormatList() : OutputFormatList();
  const QIcon icon = FormatIcon(sources);
  const std::string& current = settings.Text(row.desc->setting);
  int selected = -1;
  // Empty table entries are skipped, so list positions can differ from table indices. Each item
  // therefore keeps its table index as data, which StoreRow reads back. If entry 1 is empty, table
  // entry 2 shows at position 1 with data 2.
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i].empty()) continue;
    // The current count is the position this entry is about to get.
    if (formats[i] == current) selected = row.list->count();
    row.list->addItem(icon, Qs(AsciiUpper(formats[i])), static_cast<int>(i));
  }
  // A format the lists do not hold falls back to the first, the one the program converts to.
  row.list->setCurrentIndex(selected >= 0 ? selected : (row.list->count() > 0 ? 0 : -1));
}

// Each item keeps its theme key as data. An unknown current key leaves the first theme selected.
// With no themes at all, a single "None" entry with an empty key is added.
void FillThemeList(PreferencesRow& row, const SettingsStore& settings, const RowSources& sources) {
  const std::string& current = settings.Text(row.desc->setting);
  int selected = 0;
  for (const ThemeEntry& theme : sources.themes) {
    if (theme.key == current) selected = row.list->count();
    row.list->addItem(Qs(theme.name), Qs(theme.key));
  }
  if (row.list->count() == 0) row.list->addItem(Text(sources.strings, "None"), QString());
  row.list->setCurrentIndex(selected);
}

// Position 0 is "Auto"; then come the comma-separated depths of the format named by `extra`. With
// depths "8, 16", a stored 16 selects position 2 and a stored 0 selects "Auto". A depth not listed
// leaves nothing selected (-1), which StoreRow turns back into 0.
void FillBitDepths(PreferencesRow& row, const SettingsStore& settings, const RowSources& sources) {
  row.list->addItem(Text(sources.strings, "Auto"));
  if (const OutputFormat* format = FindOutputFormat(row.desc->extra)) {
    for (const std::string& depth : Split(format->bitDepths, ',')) {
      row.list->addItem(Qs(TrimBlanks(depth)));
    }
  }
  const int32_t value = Setting(settings, *row.desc);
  row.list->setCurrentIndex(value == 0 ? 0 : row.list->findText(QString::number(value)));
}

// The entries come from the palette setting `second`, each normalised. The first entry is selected
// unless the row's normalised colour matches an entry's hex data.
void FillColorList(PreferencesRow& row, const SettingsStore& settings, const RowSources& sources) {
  for (const std::string& entry : ListEntries(settings.Text(row.desc->second))) {
    AddColorEntry(row.list, NormalizedColor(entry), sources.strings);
  }
  row.list->setCurrentIndex(0);
  const int match = FindColorEntry(row.list, NormalizedColor(settings.Text(row.desc->setting)));
  if (match >= 0) row.list->setCurrentIndex(match);
}

void FillFontList(PreferencesRow& row, SettingsStore& settings) {
  const std::string& font = settings.Text(row.desc->setting);
  // When "Fonts" is empty it is seeded with the row's own font before the list is built. This is
  // the only fill that changes settings, which is why FillRow takes a non-const store.
  if (settings.Text(setting::kFonts).empty()) settings.SetText(setting::kFonts, font);
  for (const std::string& name : FontEntries(settings.Text(setting::kFonts))) {
    row.list->addItem(Qs(name));
  }
  if (row.list->count() == 0) return;
  row.list->setCurrentIndex(0);
  // The match is exact and case-sensitive; otherwise the first font stays selected.
  const int match = row.list->findText(Qs(font), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (match >= 0) row.list->setCurrentIndex(match);
}

// The spinner takes min..max and the slider the same range shifted by the offset. With 0..100 and
// offset 10, the slider spans 10..110, and a stored 150 shows as 100 and 110.
void FillSliderSpinner(PreferencesRow& row, int value) {
  const RowSpec& desc = *row.desc;
  row.spinner->setRange(desc.min, desc.max);
  row.slider->setRange(desc.min + desc.sliderOffset, desc.max + desc.sliderOffset);
  const int clamped = std::clamp(value, desc.min, desc.max);
  row.spinner->setValue(clamped);
  row.slider->setValue(clamped + desc.sliderOffset);
}

// Local seconds are kept as if they were UTC, so the field shows them unshifted.
QDateTime FromLocalSeconds(int32_t seconds) {
  return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

// Clamps to the int32 range the setting holds before narrowing, the same bounds BuildRow gives the
// field.
int32_t ToLocalSeconds(const QDateTime& time) {
  return static_cast<int32_t>(std::clamp<qint64>(time.toSecsSinceEpoch(),
                                                 std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max()));
}

}  // namespace

// A bound row is named "group/key", an unbound one by its label key. Widget names add "/label",
// "/unit", "/button" or "/slider" to this.
std::string RowName(const RowSpec& desc) {
  if (desc.setting.empty()) return std::string(desc.label);
  return std::string(desc.setting.group()) + "/" + std::string(desc.setting.key());
}

PreferencesRow BuildRow(QWidget* parent, int position, const RowSpec& desc,
                        const StringTable& strings) {
  PreferencesRow row;
  row.desc = &desc;
  const int y = kRowTop + position * kRowStep;
  const std::string name = RowName(desc);
  row.label = Place<QLabel>(parent, y, kLabel, name + "/label");
  // The label reads from RowTextGroup, unlike entry texts, which always come from "Preferences".
  row.label->setText(Qs(strings.GetText(RowTextGroup(desc), desc.label)));
  row.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  switch (desc.kind) {
    case RowKind::DropDown:
    case RowKind::FixedDropDown:
      AddEntries(AddList(row, parent, y, kDropDown, name), desc.entries, strings);
      break;
    case RowKind::Language:
      AddList(row, parent, y, kDropDown, name)->addItem(QStringLiteral("English"));
      break;
    case RowKind::Theme:
    case RowKind::FormatList:
    case RowKind::BitDepth:
    // Left empty here; FillRow adds their entries from settings and sources.
    case RowKind::Workers: AddList(row, parent, y, kDropDown, name); break;
    case RowKind::CheckBox:
      row.check = Place<QCheckBox>(parent, y, At(kControlX, kCheckBox), name);
      row.parts.push_back(row.check);
      break;
    case RowKind::Number:
      AddNumberField(row, parent, y, name);
      if (!desc.extra.empty()) row.unit->addItem(Text(strings, desc.extra));
      row.unit->setCurrentIndex(0);
      break;
    case RowKind::NumberAndUnit:
      AddNumberField(row, parent, y, name);
      AddEntries(row.unit, desc.entries, strings);
      break;
    case RowKind::SliderSpinner:
    case RowKind::Gamma:
      row.slider = Place<QSlider>(parent, y, At(kControlX, kSlider), name + "/slider");
      row.slider->setOrientation(Qt::Horizontal);
      // Gamma rows get a GammaSpinner, others a NumberSpinner. StoreRow reads CommittedValue from
      // either.
      row.spinner = desc.kind == RowKind::Gamma ? Place<GammaSpinner>(parent, y, kSpinner, name)
                                                : Place<NumberSpinner>(parent, y, kSpinner, name);
      // Assigned rather than appended, since nothing was added to parts yet and the label is kept
      // apart from them.
      row.parts = {row.slider, row.spinner};
      // Keeps the slider at the spinner's value plus sliderOffset as either one moves.
      PairSliderWithSpinner(row.slider, row.spinner, desc.sliderOffset);
      break;
    case RowKind::ColorButton:
      row.button = Place<QPushButton>(parent, y, kColorButton, name + "/button");
      row.button->setIconSize(kButtonSwatch);
      row.button->setAutoDefault(false);
      row.field = Place<QLineEdit>(parent, y, kColorField, name);
      // Read-only, so no colour can be typed; the text is set together with the swatch by
      // ShowRowColor.
      row.field->setReadOnly(true);
      row.parts = {row.button, row.field};
      break;
    case RowKind::ColorList:
      AddList(row, parent, y, kPickerList, name)->setIconSize(kListSwatch);
      AddBrowseButton(row, parent, y, name);
      break;
    case RowKind::FontList:
      AddList(row, parent, y, kPickerList, name);
      AddBrowseButton(row, parent, y, name);
      break;
    case RowKind::Text:
      row.field = Place<QLineEdit>(parent, y, At(kControlX, kWideText), name);
      row.parts.push_back(row.field);
      break;
    case RowKind::ImagePath:
      row.field = Place<QLineEdit>(parent, y, At(kControlX, kNarrowText), name);
      row.parts.push_back(row.field);
      AddBrowseButton(row, parent, y, name);
      break;
    case RowKind::DateTime:
      row.dateTime = Place<QDateTimeEdit>(parent, y, At(kControlX, kDateTime), name);
      // UTC so that local seconds, stored as if UTC, show unshifted; the range is every value an
      // int32 setting can hold.
      row.dateTime->setTimeSpec(Qt::UTC);
      row.dateTime->setDisplayFormat(QStringLiteral("yyyy/MM/dd hh:mm"));
      row.dateTime->setCalendarPopup(true);
      row.dateTime->setDateTimeRange(FromLocalSeconds(std::numeric_limits<int32_t>::min()),
                                     FromLocalSeconds(std::numeric_limits<int32_t>::max()));
      row.parts.push_back(row.dateTime);
      break;
  }
  // Hidden rows are still built, filled and stored, just never shown.
  if (desc.hidden) SetRowShown(row, false);
  return row;
}

namespace {

// "Automatic", then 1 to the processors there are (and the stored number, from another
// machine, if it is more).
void FillWorkers(PreferencesRow& row, const SettingsStore& settings, const RowSources& sources) {
  // Cleared first, so filling again does not duplicate entries.
  row.list->clear();
  row.list->addItem(Qs(sources.strings.GetText(RowTextGroup(*row.desc), "Workers Automatic")));
  // The list goes up to the processors online or the stored count, whichever is larger. With 4
  // processors and a stored 6, it offers "Automatic" and 1 to 6.
  const int32_t most = std::max(OnlineProcessors(kMaxDesktopWorkers), settings.workers);
  for (int32_t n = 1; n <= most; ++n) row.list->addItem(QString::number(n));
  // "Automatic" at position 0 makes each position equal its worker count; a negative count selects
  // "Automatic".
  row.list->setCurrentIndex(std::clamp<int32_t>(settings.workers, 0, most));
}

}  // namespace

void FillRow(PreferencesRow& row, SettingsStore& settings, const RowSources& sources) {
  const RowSpec& desc = *row.desc;
  switch (desc.kind) {
    case RowKind::DropDown: SelectPosition(row.list, Setting(settings, desc)); break;
    case RowKind::FixedDropDown:
    // Both always show their first entry; neither reads a setting.
    case RowKind::Language: row.list->setCurrentIndex(0); break;
    case RowKind::Theme: FillThemeList(row, settings, sources); break;
    case RowKind::FormatList: FillFormatList(row, settings, sources); break;
    case RowKind::BitDepth: FillBitDepths(row, settings, sources); break;
    case RowKind::CheckBox: row.check->setChecked(Setting(settings, desc) != 0); break;
    case RowKind::Number: row.field->setText(QString::number(Setting(settings, desc))); break;
    case RowKind::NumberAndUnit:
      row.field->setText(QString::number(Setting(settings, desc)));
      SelectPosition(row.unit, settings.Int(desc.second));
      break;
    case RowKind::SliderSpinner: FillSliderSpinner(row, Setting(settings, desc)); break;
    case RowKind::Gamma:
      // Gamma is stored as a float and shown in hundredths.
      FillSliderSpinner(row, GammaHundredths(settings.Float(desc.setting)));
      break;
    case RowKind::ColorButton:
      ShowRowColor(row, NormalizedColor(settings.Text(desc.setting)));
      break;
    case RowKind::ColorList: FillColorList(row, settings, sources); break;
    case RowKind::FontList: FillFontList(row, settings); break;
    case RowKind::Text:
    case RowKind::ImagePath: row.field->setText(Qs(settings.Text(desc.setting))); break;
    case RowKind::DateTime:
      row.dateTime->setDateTime(FromLocalSeconds(Setting(settings, desc)));
      break;
    case RowKind::Workers: FillWorkers(row, settings, sources); break;
  }
}

// Does the reverse of FillRow. FixedDropDown writes nothing. Format, colour and font lists with
// nothing selected leave their setting unchanged.
void StoreRow(const PreferencesRow& row, SettingsStore& settings) {
  const RowSpec& desc = *row.desc;
  switch (desc.kind) {
    case RowKind::DropDown: settings.SetInt(desc.setting, SelectedPosition(row)); break;
    case RowKind::FixedDropDown: break;
    case RowKind::Language:
      settings.SetText(desc.setting, "en");  // the only language there is
      break;
    case RowKind::Theme: settings.SetText(desc.setting, SelectedThemeKey(row)); break;
    case RowKind::FormatList: {
      const auto formats = desc.setting.group() == "Input" ? InputFormatList() : OutputFormatList();
      // Reads the table index kept as item data, not the list position, because FillFormatList
      // skips empty entries.
      const int position = row.list->currentIndex() < 0 ? -1 : row.list->currentData().toInt();
      if (position >= 0 && position < static_cast<int>(formats.size())) {
        settings.SetText(desc.setting, std::string(formats[static_cast<size_t>(position)]));
      }
      break;
    }
    case RowKind::BitDepth:
      // "Auto" and an empty selection both store 0; otherwise the leading integer of the text is
      // stored, so "16" stores 16.
      settings.SetInt(desc.setting, row.list->currentIndex() <= 0
                                        ? 0
                                        : LeadingInteger(row.list->currentText().toStdString()));
      break;
    case RowKind::CheckBox: settings.SetInt(desc.setting, row.check->isChecked() ? 1 : 0); break;
    case RowKind::Number:
      settings.SetInt(desc.setting, LeadingInteger(row.field->text().toStdString()));
      break;
    case RowKind::NumberAndUnit:
      settings.SetInt(desc.setting, LeadingInteger(row.field->text().toStdString()));
      // No unit selected stores position 0.
      settings.SetInt(desc.second, std::max(row.unit->currentIndex(), 0));
      break;
    case RowKind::SliderSpinner:
      settings.SetInt(desc.setting, row.spinner->CommittedValue());
      break;
    case RowKind::Gamma:
      // Hundredths back to the gamma: a spinner at 220 stores 2.2.
      settings.SetFloat(desc.setting, static_cast<float>(row.spinner->CommittedValue() / 100.0));
      break;
    case RowKind::ColorButton:
      settings.SetText(desc.setting, NormalizedColor(row.field->text().toStdString()));
      break;
    case RowKind::ColorList:
      if (row.list->currentIndex() >= 0) {
        settings.SetText(desc.setting,
                         NormalizedColor(row.list->currentData().toString().toStdString()));
      }
      break;
    case RowKind::FontList:
      if (row.list->currentIndex() >= 0) {
        settings.SetText(desc.setting, row.list->currentText().toStdString());
      }
      break;
    case RowKind::Text:
    case RowKind::ImagePath:
      settings.SetText(desc.setting, CleanText(row.field->text().toStdString()));
      break;
    case RowKind::DateTime:
      settings.SetInt(desc.setting, ToLocalSeconds(row.dateTime->dateTime()));
      break;
    // The position is the worker count, with 0 meaning "Automatic".
    case RowKind::Workers: settings.workers = std::max(row.list->currentIndex(), 0); break;
  }
}

// A check box gives 0 or 1 and a list its position, taking the check box first when both are set.
// A row with neither gives -1.
int SteeringValue(const PreferencesRow& row) {
  if (row.check != nullptr) return row.check->isChecked() ? 1 : 0;
  if (row.list != nullptr) return row.list->currentIndex();
  return -1;
}

// The label follows its controls, so a disabled row is greyed as a whole.
void SetRowEnabled(PreferencesRow& row, bool enabled) {
  row.label->setEnabled(enabled);
  for (QWidget* part : row.parts) part->setEnabled(enabled);
}

void SetRowShown(PreferencesRow& row, bool shown) {
  row.label->setVisible(shown);
  for (QWidget* part : row.parts) part->setVisible(shown);
}

void ShowRowColor(PreferencesRow& row, const std::string& hex) {
  row.button->setIcon(ColorSwatch(ToQColor(hex), kButtonSwatch));
  row.field->setText(Qs(hex));
}

// The item's data holds the hex text that FindColorEntry and StoreRow read. Returns the new
// entry's position.
int AddColorEntry(QComboBox* list, const std::string& hex, const StringTable& strings) {
  list->addItem(ColorSwatch(ToQColor(hex), kListSwatch), Qs(ColorLabel(hex, strings)), Qs(hex));
  return list->count() - 1;
}

int FindColorEntry(const QComboBox* list, const std::string& hex) {
  return list->findData(Qs(hex));
}

// Nothing selected counts as position 0.
int SelectedPosition(const PreferencesRow& row) { return std::max(row.list->currentIndex(), 0); }

// Nothing selected gives an empty key, the same key the "None" entry holds.
std::string SelectedThemeKey(const PreferencesRow& row) {
  return row.list->currentIndex() < 0 ? std::string()
                                      : row.list->currentData().toString().toStdString();
}

}  // namespace rondix
