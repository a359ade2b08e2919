/*
 * Presents the input files as a four-column Qt table. Refresh rebuilds the rows from an InputList
 * and keeps the row of any file already listed; ResetStatuses and SetStatus then update statuses
 * as a run goes on. Rows live in rows_ in the current sort order. byKey_ maps each file's key and
 * its shown path to an index there, so SortRows must rebuild it after every reorder. Headings and
 * status words are looked up once, at construction, so data() only indexes arrays, and every
 * change reaches views through a model reset or dataChanged.
 */
#include "desktop/input_list_model.h"

#include <sys/stat.h>

#include <algorithm>

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QStyle>

#include "desktop/workspace.h"

namespace rondix {
namespace {

// Indexed by Column, so the order must match kName, kSubfolder, kSize, kStatus.
constexpr std::string_view kHeaderKeys[] = {"Column File", "Column Subfolder", "Column Size",
                                            "Column Status"};
// Indexed by the InputStatus value, so the order must match the enum: Waiting, Converting,
// Converted, UpToDate, Failed.
constexpr std::string_view kStatusKeys[] = {"Status Waiting", "Status Converting",
                                            "Status Converted", "Status Up to date",
                                            "Status Failed"};

// Size in bytes of the file at path; a file stat cannot read, such as a missing one, counts as 0
// and shows as "0 B".
int64_t FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

// Whole bytes under 1 KB, rounded whole kilobytes under 1 MB, else megabytes to one decimal: 1536
// gives (1536 + 512) / 1024 = 2, "2 KB", and 1572864 gives "1.5 MB".
QString SizeText(int64_t bytes) {
  if (bytes < 1024) return QString::number(bytes) + QStringLiteral(" B");
  if (bytes < 1024 * 1024) return QString::number((bytes + 512) / 1024) + QStringLiteral(" KB");
  return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 1) +
         QStringLiteral(" MB");
}

}  // namespace

InputListModel::InputListModel(const StringTable& strings, QObject* parent)
    : QAbstractTableModel(parent) {
  // headers_ has kColumns slots, one per key in kHeaderKeys; statusTexts_ below has one per
  // InputStatus value.
  for (size_t i = 0; i < headers_.size(); ++i) {
    headers_[i] = QStr(strings.GetText("Desktop", kHeaderKeys[i]));
  }
  for (size_t i = 0; i < statusTexts_.size(); ++i) {
    statusTexts_[i] = QStr(strings.GetText("Desktop", kStatusKeys[i]));
  }
}

// A written file counts as converted whatever upToDate says; only when nothing was written does
// upToDate choose between up to date and failed.
InputStatus StatusOfOutcome(bool written, bool upToDate) {
  if (written) return InputStatus::Converted;
  return upToDate ? InputStatus::UpToDate : InputStatus::Failed;
}

int InputListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int InputListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant InputListModel::data(const QModelIndex& index, int role) const {
  // An index past the last row yields an empty value rather than reading beyond rows_.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Row& row = rows_[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case kName: return QStr(row.shown);
      case kSubfolder: return QStr(row.subfolder);
      case kSize: return SizeText(row.size);
      // statusTexts_ is indexed by the enum's underlying value.
      case kStatus: return statusTexts_[static_cast<size_t>(row.status)];
      default: return {};
    }
  }
  if (role == Qt::ToolTipRole) {
    // The reason is offered only on the status cell of a failed row; the name cell's tooltip
    // repeats the shown path in full.
    if (index.column() == kStatus && row.status == InputStatus::Failed) return QStr(row.reason);
    if (index.column() == kName) return QStr(row.shown);
  }
  // A failed row is seen at a glance, not only read: the style's error icon and a red word.
  if (row.status == InputStatus::Failed && index.column() == kStatus) {
    if (role == Qt::DecorationRole) {
      return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    }
    if (role == Qt::ForegroundRole) return QBrush(QColor(176, 0, 0));
  }
  // Sizes are right-aligned so their digits line up.
  if (role == Qt::TextAlignmentRole && index.column() == kSize) {
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  }
  return {};
}

// Other sections, other roles and the vertical header fall back to the base class.
QVariant InputListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumns) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return headers_[static_cast<size_t>(section)];
}

// Orders rows_ by sortColumn_ and sortOrder_, then rebuilds byKey_, since every stored index
// changes with the order.
void InputListModel::SortRows() {
  const int column = sortColumn_;
  const bool down = sortOrder_ == Qt::DescendingOrder;
  // Ties on the chosen column fall back to the shown path; any column outside the enum sorts by
  // shown path alone.
  auto less = [column](const Row& a, const Row& b) {
    switch (column) {
      case kSubfolder:
        return a.subfolder != b.subfolder ? a.subfolder < b.subfolder : a.shown < b.shown;
      case kSize: return a.size != b.size ? a.size < b.size : a.shown < b.shown;
      case kStatus: return a.status != b.status ? a.status < b.status : a.shown < b.shown;
      default: return a.shown < b.shown;
    }
  };
  // Descending swaps the arguments of less rather than negating it, which keeps a strict weak
  // ordering; stable_sort leaves rows equal in every compared field in their earlier order.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [&](const Row& a, const Row& b) { return down ? less(b, a) : less(a, b); });
  byKey_.clear();
  // A run names each file as it was shown; both names find the row.
  for (size_t i = 0; i < rows_.size(); ++i) {
    // operator[] lets a key always claim its entry, while emplace leaves an existing entry alone,
    // so a shown path equal to another row's key never takes that key over, and a shown path equal
    // to its own key adds nothing.
    byKey_[rows_[i].key] = i;
    byKey_.emplace(rows_[i].shown, i);
  }
}

void InputListModel::sort(int column, Qt::SortOrder order) {
  // Stored so that a later Refresh sorts the same way.
  sortColumn_ = column;
  sortOrder_ = order;
  // A reorder can move every row, so the whole model is reset rather than rows moved one by one.
  beginResetModel();
  SortRows();
  endResetModel();
}

void InputListModel::Refresh(const InputList& inputs) {
  std::map<std::string, Row> old;
  // Rows are moved out by key before the reset; rows_ then holds moved-from rows, which the clear
  // below discards.
  for (Row& row : rows_) old.emplace(row.key, std::move(row));
  beginResetModel();
  rows_.clear();
  // Iteration order does not matter: SortRows orders the rows afterwards.
  for (const auto& [key, entry] : inputs) {
    auto found = old.find(key);
    if (found != old.end()) {
      // A listed file keeps its whole row: status, reason, shown path, subfolder and size alike.
      // Rows whose keys are no longer in inputs are dropped with old.
      rows_.push_back(std::move(found->second));
      continue;
    }
    Row row;
    row.key = key;
    row.shown = entry.ShownPath(key);
    row.subfolder = entry.relativeSubfolder;
    // Read once here; after this only an outcome in SetStatus reads it again.
    row.size = FileSize(key);
    rows_.push_back(std::move(row));
  }
  SortRows();
  endResetModel();
}

void InputListModel::ResetStatuses() {
  for (Row& row : rows_) {
    row.status = InputStatus::Waiting;
    row.reason.clear();
  }
  // Only the status column changes, its tooltip reason included; an empty list is skipped because
  // index(-1, kStatus) would be invalid.
  if (!rows_.empty()) emit dataChanged(index(0, kStatus), index(rowCount() - 1, kStatus));
}

void InputListModel::SetStatus(const std::string& key, InputStatus status,
                               const std::string& reason) {
  // byKey_ holds shown paths too, so a run that names the file as shown still finds its row; an
  // unknown name is ignored.
  auto found = byKey_.find(key);
  if (found == byKey_.end()) return;
  Row& row = rows_[found->second];
  // A start is told from its worker and the outcome from the settler: the start never
  // overrides the outcome.
  if (status == InputStatus::Converting && row.status != InputStatus::Waiting) return;
  row.status = status;
  row.reason = reason;
  // An outcome may follow a file mended since it was listed (Retry Failed): its size too.
  if (status != InputStatus::Converting) row.size = FileSize(row.key);
  const int at = static_cast<int>(found->second);
  emit dataChanged(index(at, kSize), index(at, kStatus));
}

// In the table's current sort order.
std::vector<std::string> InputListModel::FailedKeys() const {
  std::vector<std::string> keys;
  for (const Row& row : rows_) {
    if (row.status == InputStatus::Failed) keys.push_back(row.key);
  }
  return keys;
}

// Uses the shown path, not the key, since the text is for the user; empty when nothing failed.
std::string InputListModel::FailureText() const {
  std::string text;
  for (const Row& row : rows_) {
    if (row.status == InputStatus::Failed) text += row.shown + ": " + row.reason + "\n";
  }
  return text;
}

}  // namespace rondix
