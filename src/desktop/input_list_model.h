// The input list as a table for the main window: one row per file of the InputList (folders
// already expanded), with its subfolder, size and the status the last run gave it.
#pragma once
#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/project.h"
#include "storage/string_table.h"

namespace rondix {

enum class InputStatus : uint8_t { Waiting, Converting, Converted, UpToDate, Failed };

class InputListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kName, kSubfolder, kSize, kStatus, kColumns };

  // The headings and statuses come from `strings`' "Desktop" group.
  explicit InputListModel(const StringTable& strings, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // Rows for the entries of `inputs`, in the current sort; a file already listed keeps its
  // status, a new one is waiting.
  void Refresh(const InputList& inputs);
  // Every row waiting again, as a run starts.
  void ResetStatuses();
  // The status of the file keyed `key` (or shown as `key`); the reason shows as the tooltip of a
  // failed file.
  void SetStatus(const std::string& key, InputStatus status, const std::string& reason = {});

  const std::string& KeyAt(int row) const { return rows_[static_cast<size_t>(row)].key; }
  InputStatus StatusAt(int row) const { return rows_[static_cast<size_t>(row)].status; }
  // The keys of the failed files, in list order.
  std::vector<std::string> FailedKeys() const;
  // "PATH: reason" for every failed file, one a line.
  std::string FailureText() const;

 private:
  struct Row {
    std::string key;
    std::string shown;
    std::string subfolder;
    int64_t size = 0;
    InputStatus status = InputStatus::Waiting;
    std::string reason;
  };
  void SortRows();

  std::array<QString, kColumns> headers_;
  std::array<QString, 5> statusTexts_;  // by InputStatus
  std::vector<Row> rows_;
  std::map<std::string, size_t> byKey_;  // keys and shown paths to rows
  int sortColumn_ = kName;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// The status a run's outcome gives a file.
InputStatus StatusOfOutcome(bool written, bool upToDate);

}  // namespace rondix
