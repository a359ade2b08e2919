/*
 * Builds and runs a fixed-size modal preferences dialog in which a category list on the left
 * switches a stack of pages. Rows are built from page, sub-page and area specs, filled from the
 * context's settings, and written back when OK is pressed. Every built row goes into one flat
 * vector, rows_, and rowIndex_ maps a "group/key" name to a position in it; lookups, dependency
 * wiring and storing all walk that same vector. The constructor's order matters: rows must exist
 * before they are filled, and dependencies are applied after filling so that visibility matches
 * the loaded values. OK and Defaults save the settings, report a main-window refresh and accept
 * the dialog, while Cancel rejects it.
 */
#include "ui/preferences_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>

#include "core/formats.h"
#include "core/text.h"
#include "desktop/dialogs.h"
#include "image/color_parse.h"
#include "storage/config_file.h"
#include "ui/preferences_controls.h"
#include "ui/preferences_values.h"
#include "ui/preferences_watch.h"
#include "ui/wheel_guard.h"

namespace rondix {
namespace {

// All geometry is absolute and in pixels: the list, title strip and page area sit side by side in
// the 600x350 window, and the buttons share the bottom row at y 315.
constexpr QSize kWindowSize(600, 350);
constexpr QRect kCategoryList(10, 10, 120, 295);
constexpr QRect kTitleStrip(140, 10, 450, 30);
constexpr QRect kPageTitle(10, 7, 330, 20);  // (150, 17) in the window
constexpr QRect kPageArea(140, 50, 450, 255);
constexpr QRect kDefaultsButton(10, 315, 80, 25);
constexpr QRect kOkButton(420, 315, 80, 25);
constexpr QRect kCancelButton(510, 315, 80, 25);
// These two are in page coordinates: kWholePage fills the 450x255 page area, and kBelowSelector
// leaves the top 40 pixels free for the selector rows built above it.
constexpr QRect kWholePage(0, 0, 450, 255);
constexpr QRect kBelowSelector(0, 40, 450, 215);  // sub-pages and scrolling areas
// Scrolled content is fixed at 420 wide, 30 less than the 450-wide areas it sits in, whose
// horizontal bar is always off.
constexpr int kContentWidth = 420;
constexpr int kScrollStep = 10;
constexpr int kTitlePoints = 10;

struct ImageFilter {
  std::string_view label;  // fixed English
  std::string_view patterns;
};

// Patterns are separated by semicolons; WatermarkImageFilters joins all of them for the first
// filter, and QtFilter turns each into Qt's space-separated form.
constexpr ImageFilter kWatermarkImageFilters[] = {
    {"Portable Network Graphics", "*.png"},
    {"Windows or OS/2 Bitmap", "*.bmp;*.rle;*.dib"},
    {"JPEG File", "*.jpg;*.jpeg;*.jpe;*.jif"},
};

QString Qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// For example ("JPEG File", "*.jpg;*.jpeg") gives "JPEG File (*.jpg *.jpeg)", the "label
// (patterns)" form that a Qt file dialog reads.
QString QtFilter(std::string_view label, std::string_view patterns) {
  return Qs(label) + QStringLiteral(" (") + Qs(ReplaceAll(patterns, ";", " ")) +
         QStringLiteral(")");
}

// All supported files first, then each format, then every file.
QStringList WatermarkImageFilters(const StringTable& strings) {
  // Joins every pattern list with ";", so the first filter becomes "All Supported Files (*.png
  // *.bmp ... *.jif)" once QtFilter has swapped in spaces.
  std::string all;
  for (const ImageFilter& filter : kWatermarkImageFilters) {
    all += (all.empty() ? "" : ";") + std::string(filter.patterns);
  }
  QStringList filters{QtFilter(strings.GetText("Dialog", "All Supported Files"), all)};
  for (const ImageFilter& filter : kWatermarkImageFilters)
    filters << QtFilter(filter.label, filter.patterns);
  // "*" rather than "*.*": on Linux a file needs no extension.
  filters << QtFilter(strings.GetText("Dialog", "All Files"), "*");
  return filters;
}

// Only the red, green and blue bytes of the parsed colour are used, so the QColor is always fully
// opaque.
QColor ToQColor(std::string_view hex) {
  const RGBQUAD c = ParseColor(hex);
  return QColor(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// This is the inverse of ToQColor; alpha is dropped, and because the RGBQUAD is zero-initialised
// its reserved byte stays 0.
std::string HexOf(const QColor& color) {
  RGBQUAD c{};
  c.rgbRed = static_cast<BYTE>(color.red());
  c.rgbGreen = static_cast<BYTE>(color.green());
  c.rgbBlue = static_cast<BYTE>(color.blue());
  return ColorHex(c);
}

// Builds the "group/key" string that keys rowIndex_ and subPages_; for example ("a", "b") gives
// "a/b".
std::string Name(std::string_view group, std::string_view key) {
  return std::string(group) + "/" + std::string(key);
}

// Creates a frameless, vertical-only scroll area at box in parent and returns through content a
// new widget of kContentWidth x contentHeight, which the area takes over. Rows are then built into
// content, so contentHeight decides how far the page scrolls.
QScrollArea* ScrollingArea(QWidget* parent, QRect box, int contentHeight, QWidget** content) {
  auto* area = new QScrollArea(parent);
  area->setGeometry(box);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->verticalScrollBar()->setSingleStep(kScrollStep);
  *content = new QWidget;
  (*content)->setFixedSize(kContentWidth, contentHeight);
  area->setWidget(*content);
  return area;
}

}  // namespace

// The dialog lives in an inner block, so it is destroyed before the parent is activated again; its
// outcome is copied out before that.
PreferencesOutcome RunPreferencesDialog(QWidget* parent, PreferencesContext& ctx) {
  PreferencesOutcome outcome;
  {
    PreferencesDialog dialog(ctx, parent);
    dialog.exec();
    outcome = dialog.outcome();
  }
  if (parent != nullptr) parent->activateWindow();
  return outcome;
}

PreferencesDialog::PreferencesDialog(PreferencesContext& ctx, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), ctx_(ctx), listedThemes_(ListedThemes(ctx.themes)) {
  setWindowTitle(Qs(ctx_.strings.GetText("Preferences", "Title")));
  setFixedSize(kWindowSize);
  setModal(true);

  categories_ = new QListWidget(this);
  categories_->setGeometry(kCategoryList);
  // The selection stays as visible when the list loses the focus.
  QPalette listPalette = categories_->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    listPalette.setColor(QPalette::Inactive, role, listPalette.color(QPalette::Active, role));
  }
  categories_->setPalette(listPalette);

  auto* strip = new QFrame(this);
  strip->setGeometry(kTitleStrip);
  strip->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  strip->setLineWidth(1);
  strip->setAutoFillBackground(true);
  // The strip and its title label share one white-on-black palette, and both fill their
  // background, so the title reads as one white band whatever the style's window colour is.
  QPalette white = strip->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  strip->setPalette(white);
  title_ = new QLabel(strip);
  title_->setGeometry(kPageTitle);
  title_->setAutoFillBackground(true);
  title_->setPalette(white);
  // The title font starts from the dialog's font, so only its size and bold weight differ.
  QFont titleFont = font();
  titleFont.setPointSize(kTitlePoints);
  titleFont.setBold(true);
  title_->setFont(titleFont);

  pages_ = new QStackedWidget(this);
  pages_->setGeometry(kPageArea);

  defaults_ = new QPushButton(Qs(ctx_.strings.GetText("Dialog", "Defaults")), this);
  defaults_->setGeometry(kDefaultsButton);
  // Only OK is the default button, so Enter presses OK; the other buttons have autoDefault turned
  // off so that gaining focus does not make them take Enter.
  defaults_->setAutoDefault(false);
  ok_ = new QPushButton(Qs(ctx_.strings.GetText("Dialog", "OK")), this);
  ok_->setGeometry(kOkButton);
  ok_->setDefault(true);
  cancel_ = new QPushButton(Qs(ctx_.strings.GetText("Dialog", "Cancel")), this);
  cancel_->setGeometry(kCancelButton);
  cancel_->setAutoDefault(false);

  // The steps run in this order because BuildPages fills rows_ and the lookup maps that every
  // later step needs. Dependencies are wired after FillAll so that their first apply() sees the
  // loaded values.
  BuildPages();
  TakeWheelOnlyWhenFocused(pages_);
  FillAll();
  ConnectDependencies();
  ConnectPickers();
  // This callback is optional; when it is set, each row change sends a copy of the settings
  // overlaid with the shown values.
  if (ctx_.valuesShown) {
    WatchRowChanges(rows_, this, [this] { ctx_.valuesShown(ShownSettings()); });
  }

  connect(categories_, &QListWidget::currentRowChanged, this, [this](int row) { ShowPage(row); });
  connect(ok_, &QPushButton::clicked, this, [this] { Apply(); });
  connect(defaults_, &QPushButton::clicked, this, [this] { AskDefaults(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);  // also Escape, close box

  // An out-of-range start page falls back to page 0 inside ShowPage.
  ShowPage(ctx_.project.preferencesStartPage);
  // The next opening shows "General" unless the caller asks for another page again.
  ctx_.project.preferencesStartPage = 0;
}

PreferencesDialog::~PreferencesDialog() = default;

// Adds a category entry and a stacked page in the same order, so list row i and stack index i are
// the same page. After each page, pageEnds_ records how many rows exist so far, and StoreAll uses
// these counts as page boundaries over rows_.
void PreferencesDialog::BuildPages() {
  for (const PageSpec& page : PreferencesPages()) {
    categories_->addItem(Qs(ctx_.strings.GetText("Preferences", page.title)));
    auto* widget = new QWidget;
    widget->setObjectName(Qs(page.title));
    pages_->addWidget(widget);
    switch (page.shape) {
      case PageShape::Plain: BuildRows(widget, page.rows); break;
      case PageShape::Scrolling: {
        QWidget* content = nullptr;
        ScrollingArea(widget, kWholePage, page.contentHeight, &content);
        BuildRows(content, page.rows);
        break;
      }
      // The page's first row is the format selector: its group names the sub-pages, and comparing
      // it with kInputFormat picks input or output sub-page specs. front() needs the page to have
      // at least one row.
      case PageShape::Formats:
        BuildRows(widget, page.rows);
        BuildSubPages(widget, page.rows.front().setting.group(),
                      page.rows.front().setting == setting::kInputFormat ? InputSubPages()
                                                                         : OutputSubPages());
        break;
      // Each area gets its own scroll area in the same place below the selector rows, so the areas
      // overlap; dependencies toggle them by id.
      case PageShape::Selector:
        BuildRows(widget, page.rows);
        for (const AreaSpec& area : page.areas) {
          QWidget* content = nullptr;
          QScrollArea* scroll = ScrollingArea(widget, kBelowSelector, area.contentHeight, &content);
          scroll->setObjectName(Qs(area.id));
          areas_.emplace(std::string(area.id), scroll);
          BuildRows(content, area.rows);
        }
        break;
    }
    pageEnds_.push_back(rows_.size());
  }
}

// Each row is registered under RowName(desc) with the index it is about to take in rows_. position
// counts vertical slots within parent, starting at first.
void PreferencesDialog::BuildRows(QWidget* parent, std::span<const RowSpec> rows, int first) {
  int position = first;
  for (const RowSpec& desc : rows) {
    rowIndex_.emplace(RowName(desc), rows_.size());
    rows_.push_back(BuildRow(parent, position++, desc, ctx_.strings));
  }
}

// Each sub-page is a widget over kBelowSelector, named and keyed "group/format". When the spec has
// a bit-depth label, that row takes slot 0 and the other rows start at slot 1.
void PreferencesDialog::BuildSubPages(QWidget* page, std::string_view group,
                                      std::span<const SubPageSpec> subPages) {
  for (const SubPageSpec& subPage : subPages) {
    auto* widget = new QWidget(page);
    widget->setGeometry(kBelowSelector);
    widget->setObjectName(Qs(Name(group, subPage.format)));
    subPages_.emplace(Name(group, subPage.format), widget);
    const bool hasBitDepth = !subPage.bitDepth.label.empty();
    if (hasBitDepth) BuildRows(widget, std::span(&subPage.bitDepth, 1));
    BuildRows(widget, subPage.rows, hasBitDepth ? 1 : 0);
  }
}

// Only rows with a setting are filled, plus fixed drop-downs and the workers row, which fill
// without one; all other rows keep their built state.
void PreferencesDialog::FillAll() {
  const RowSources sources{ctx_.strings, listedThemes_, ctx_.images};
  for (PreferencesRow& row : rows_) {
    if (!row.desc->setting.empty() || row.desc->kind == RowKind::FixedDropDown ||
        row.desc->kind == RowKind::Workers) {
      FillRow(row, ctx_.settings, sources);
    }
  }
}

// Each steering row is wired once, even when several dependencies share it, because
// ApplyDependencies handles all of one row's dependencies in a single pass. Checkboxes trigger on
// toggle and lists on index change; a steering row that has no built row is skipped.
void PreferencesDialog::ConnectDependencies() {
  std::vector<SettingName> done;
  for (const DependencySpec& dependency : PreferencesDependencies()) {
    if (std::find(done.begin(), done.end(), dependency.steering) != done.end()) continue;
    done.push_back(dependency.steering);
    PreferencesRow* steering = FindRow(dependency.steering);
    if (steering == nullptr) continue;
    auto apply = [this, name = dependency.steering] { ApplyDependencies(name); };
    if (steering->check != nullptr) connect(steering->check, &QCheckBox::toggled, this, apply);
    if (steering->list != nullptr)
      connect(steering->list, &QComboBox::currentIndexChanged, this, apply);
    apply();  // the dialog opens consistent with the filled values
  }
}

void PreferencesDialog::ApplyDependencies(SettingName steering) {
  for (const DependencySpec& dependency : PreferencesDependencies()) {
    if (dependency.steering != steering) continue;
    if (dependency.effect == Effect::SubPage) {
      ShowSubPage(steering);
      continue;
    }
    // Dereferencing is only reached for steering rows that ConnectDependencies found and wired.
    const int value = SteeringValue(*FindRow(steering));
    // when is a bit mask over steering values: with when 5 (binary 101), value 2 gives (5 >> 2) &
    // 1 = 1, so on, and value 1 gives 0, so off. Values outside 0..31 count as off, which also
    // keeps the shift in range.
    const bool on = value >= 0 && value < 32 && ((dependency.when >> value) & 1u) != 0;
    // A dependency without a target shows or hides a whole area by id; Enable greys a row, and any
    // other effect hides or shows it.
    if (dependency.target.empty()) {
      if (QWidget* area = Area(dependency.area)) area->setVisible(on);
    } else if (PreferencesRow* target = FindRow(dependency.target)) {
      if (dependency.effect == Effect::Enable) {
        SetRowEnabled(*target, on);
      } else {
        SetRowShown(*target, on);
      }
    }
  }
}

// The list's item data holds a position in the input or output format list, not the list index.
// Only the sub-page named "group/format" for that format is shown, and every other sub-page of the
// group is hidden; with no selection or an out-of-range position, all of them are hidden.
void PreferencesDialog::ShowSubPage(SettingName formatSetting) {
  const std::string_view group = formatSetting.group();
  const PreferencesRow* list = FindRow(formatSetting);
  const auto formats =
      formatSetting == setting::kInputFormat ? InputFormatList() : OutputFormatList();
  std::string shown;
  if (list != nullptr && list->list->currentIndex() >= 0) {
    const int position = list->list->currentData().toInt();
    if (position >= 0 && position < static_cast<int>(formats.size())) {
      shown = Name(group, formats[static_cast<size_t>(position)]);
    }
  }
  // The trailing "/" stops a group from matching another group whose name merely starts the same
  // way.
  const std::string prefix = std::string(group) + "/";
  for (const auto& [name, widget] : subPages_) {
    if (name.starts_with(prefix)) widget->setVisible(name == shown);
  }
}

// The colour pickers capture their row's index and look the row up in rows_ when clicked; the font
// and image pickers find their rows by setting name.
void PreferencesDialog::ConnectPickers() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    PreferencesRow& row = rows_[i];
    switch (row.desc->kind) {
      case RowKind::ColorButton:
        connect(row.button, &QPushButton::clicked, this, [this, i] { PickButtonColor(rows_[i]); });
        break;
      case RowKind::ColorList:
        connect(row.button, &QPushButton::clicked, this, [this, i] { PickListColor(rows_[i]); });
        break;
      case RowKind::FontList:
        connect(row.button, &QPushButton::clicked, this, [this] { PickFont(); });
        break;
      case RowKind::ImagePath:
        connect(row.button, &QPushButton::clicked, this, [this] { PickWatermarkImage(); });
        break;
      default: break;
    }
  }
}

// The picker starts from the hex in the row's text field. A cancelled, invalid or unchanged pick
// leaves the row as it is.
void PreferencesDialog::PickButtonColor(PreferencesRow& row) {
  if (!ctx_.pickers.pickColor) return;
  const QColor preset = ToQColor(row.field->text().toStdString());
  const std::optional<QColor> picked = ctx_.pickers.pickColor(this, preset);
  if (!picked || !picked->isValid() || picked->rgb() == preset.rgb()) return;
  ShowRowColor(row, HexOf(*picked));
}

// The list's item data is each entry's hex. A picked colour that is already listed is just
// selected, while a new one is added as an entry and appended to the palette setting named by
// desc.second.
void PreferencesDialog::PickListColor(PreferencesRow& row) {
  if (!ctx_.pickers.pickColor) return;
  const QColor preset = ToQColor(row.list->currentData().toString().toStdString());
  const std::optional<QColor> picked = ctx_.pickers.pickColor(this, preset);
  if (!picked || !picked->isValid()) return;
  const std::string hex = HexOf(*picked);
  int position = FindColorEntry(row.list, hex);
  if (position < 0) {
    position = AddColorEntry(row.list, hex, ctx_.strings);
    // The palette keeps the new colour even if the dialog is cancelled.
    const RowSpec& desc = *row.desc;
    ctx_.settings.SetText(desc.second, ctx_.settings.Text(desc.second) + "," + hex);
  }
  row.list->setCurrentIndex(position);
}

// Does nothing without a font picker or without all three of the font, size and style rows.
void PreferencesDialog::PickFont() {
  PreferencesRow* fonts = FindRow(setting::kFont);
  PreferencesRow* size = FindRow(setting::kFontSize);
  PreferencesRow* style = FindRow(setting::kFontStyle);
  if (!ctx_.pickers.pickFont || fonts == nullptr || size == nullptr || style == nullptr) return;
  PickedFont current;
  current.family = fonts->list->currentText();
  current.points = LeadingInteger(size->field->text().toStdString());
  const int shownStyle = style->list->currentIndex();  // Regular, Bold, Italic, Bold Italic
  // Style positions 1 and 3 are bold (weight 700), and 2 and 3 are italic; position 3 therefore
  // gives weight 700 with italic.
  current.weight = shownStyle == 1 || shownStyle == 3 ? 700 : 400;
  current.italic = shownStyle >= 2;
  const std::optional<PickedFont> picked = ctx_.pickers.pickFont(this, current);
  if (!picked) return;

  // Commas would split the name in "Fonts"; line breaks would break config.ini.
  const std::string name = CleanText(ReplaceAll(picked->family.toStdString(), ",", ""));
  if (name.empty()) return;
  // A new name is written into the font list setting at once, so, like a new palette colour, it
  // stays in the settings even if the dialog is cancelled.
  const std::vector<std::string> known = FontEntries(ctx_.settings.Text(setting::kFonts));
  if (std::find(known.begin(), known.end(), name) == known.end()) {
    ctx_.settings.SetText(setting::kFonts,
                          AppendListEntry(ctx_.settings.Text(setting::kFonts), name));
  }
  // The match is exact and case-sensitive, so only an identical name is reused; otherwise the name
  // is appended and selected.
  int position = fonts->list->findText(Qs(name), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (position < 0) {
    fonts->list->addItem(Qs(name));
    position = fonts->list->count() - 1;
  }
  fonts->list->setCurrentIndex(position);
  size->field->setText(QString::number(picked->points));

  // An underlined or struck-out pick matches no style and leaves the style as it was.
  const int stylePosition = FontStylePosition(
      FontStyleValue(picked->weight, picked->italic, picked->underline, picked->strikeOut));
  if (stylePosition >= 0) style->list->setCurrentIndex(stylePosition);
}

// The file dialog starts from the path in the field with its blanks trimmed; an empty result, as
// from a cancel, leaves the field unchanged.
void PreferencesDialog::PickWatermarkImage() {
  PreferencesRow* image = FindRow(setting::kWatermarkImage);
  if (!ctx_.pickers.openFile || image == nullptr) return;
  const QString chosen = ctx_.pickers.openFile(
      this, Qs(ctx_.strings.GetText("Dialog", "Select Watermark Image")),
      Qs(TrimBlanks(image->field->text().toStdString())), WatermarkImageFilters(ctx_.strings));
  if (!chosen.isEmpty()) image->field->setText(chosen);
}

// Walks rows_ page by page, using pageEnds_ as each page's end, so the derived colour-correction
// flag is computed right after the Adjustment page's rows land in the same store. With
// finishedOnly set, a spinner still holding a partial number is skipped, and its previous value in
// into stays.
void PreferencesDialog::StoreAll(SettingsStore& into, bool finishedOnly) {
  const auto pages = PreferencesPages();
  size_t next = 0;
  for (size_t page = 0; page < pages.size(); ++page) {
    for (; next < pageEnds_[page]; ++next) {
      const PreferencesRow& row = rows_[next];
      // Storing a spinner interprets its text, which must not happen under the user's typing.
      if (finishedOnly && row.spinner != nullptr &&
          IsUnfinishedNumber(row.spinner->text().toStdString(), row.spinner->minimum() < 0)) {
        continue;
      }
      StoreRow(row, into);
    }
    if (pages[page].title == "Adjustment") {
      // Derived from the page just stored; it has no control of its own.
      const SettingsStore& s = into;
      // The flag is recomputed from the stored brightness, contrast, gamma and invert, so it
      // always matches them.
      const bool correct =
          NeedsColorCorrection(s.Int(setting::kImageBrightness), s.Int(setting::kImageContrast),
                               s.Float(setting::kImageGamma), s.Int(setting::kImageInvert));
      into.SetInt(setting::kDoImageColorCorrection, correct ? 1 : 0);
    }
  }
}

SettingsStore PreferencesDialog::ShownSettings() {
  SettingsStore shown = ctx_.settings;
  StoreAll(shown, true);
  return shown;
}

// Compares the UI size and theme still held in the settings with the ones given; a nonzero request
// is written to the project, while zero leaves any earlier request in place.
void PreferencesDialog::SetRefreshRequest(int32_t iconSize, const std::string& themeKey) {
  const int32_t request = RefreshRequestFor(ctx_.settings.Int(setting::kUiSize), iconSize,
                                            ctx_.settings.Text(setting::kUiTheme), themeKey);
  if (request != 0) ctx_.project.uiRefreshRequest = request;
}

void PreferencesDialog::Apply() {
  // This runs before StoreAll, so the settings still hold the old size and theme to compare the
  // selections against.
  SetRefreshRequest(SelectedPosition(*FindRow(setting::kUiSize)),
                    SelectedThemeKey(*FindRow(setting::kUiTheme)));
  StoreAll(ctx_.settings, false);
  SaveSettings(ctx_.settings);
  Finish(PreferencesOutcome::Applied);
}

void PreferencesDialog::AskDefaults() {
  if (!ctx_.pickers.askYesNo) return;
  if (!ctx_.pickers.askYesNo(this, Qs(ctx_.strings.GetText("Msg", "Reset to Defaults")),
                             Qs(ctx_.strings.GetText("Msg", "Ask reset to defaults")))) {
    return;
  }
  // The shown size and theme are read before the reset, so SetRefreshRequest compares the default
  // values against what was on screen.
  const int32_t iconSize = SelectedPosition(*FindRow(setting::kUiSize));
  const std::string themeKey = SelectedThemeKey(*FindRow(setting::kUiTheme));
  ResetSettings(ctx_.settings, false);
  ctx_.settings.workers = 0;  // a row of these pages too, though no table setting
  SetRefreshRequest(iconSize, themeKey);
  SaveSettings(ctx_.settings);
  Finish(PreferencesOutcome::ResetToDefaults);
}

// FindRow must find the output-format row here, since its result is dereferenced. The outcome is
// set before accept(), so RunPreferencesDialog reads it afterwards.
void PreferencesDialog::Finish(PreferencesOutcome outcome) {
  if (ctx_.refreshMainWindow)
    ctx_.refreshMainWindow(FindRow(setting::kOutputFormat)->list->currentIndex());
  outcome_ = outcome;
  accept();
}

void PreferencesDialog::ShowPage(int index) {
  if (index < 0 || index >= pages_->count()) index = 0;
  pages_->setCurrentIndex(index);
  title_->setText(categories_->item(index)->text());
  // Setting the row fires currentRowChanged, which calls ShowPage again with the same index; that
  // second call stops here because the row already matches.
  if (categories_->currentRow() != index) categories_->setCurrentRow(index);
}

int PreferencesDialog::currentPage() const { return pages_->currentIndex(); }

// Focus goes to the category list on every show, and then the optional dialogShown callback
// receives the dialog.
void PreferencesDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  categories_->setFocus();
  if (ctx_.dialogShown) ctx_.dialogShown(this);
}

// Looks the row up by the same "group/key" form that BuildRows registered, and returns null for a
// setting that has no row.
const PreferencesRow* PreferencesDialog::Row(SettingName name) const {
  const auto it = rowIndex_.find(Name(name.group(), name.key()));
  return it == rowIndex_.end() ? nullptr : &rows_[it->second];
}

PreferencesRow* PreferencesDialog::FindRow(SettingName name) {
  return const_cast<PreferencesRow*>(Row(name));
}

// Returns null when no area has that id.
QWidget* PreferencesDialog::Area(std::string_view id) const {
  const auto it = areas_.find(id);
  return it == areas_.end() ? nullptr : it->second;
}

// Returns null when no sub-page has that group and format.
QWidget* PreferencesDialog::SubPage(std::string_view group, std::string_view format) const {
  const auto it = subPages_.find(Name(group, format));
  return it == subPages_.end() ? nullptr : it->second;
}

}  // namespace rondix
