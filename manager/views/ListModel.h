// The list's model: the headings of the mode's columns over the lines of one
// fill, whose cell texts are made from their records when shown.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

#include "manager/views/ListRows.h"

namespace trevlo {

class CListModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Replaces the headings and the lines; firstColumn is the record column
  // the first heading shows (1 where the list leaves the device out).
  void Reset(QStringList headings, std::unique_ptr<IListRows> rows, int firstColumn);
  void Clear() { Reset({}, nullptr, 0); }
  // Sorts the lines by a shown column; selections and other persistent
  // indexes follow their lines.
  void Sort(int column, bool ascending);

  const IListRows* Rows() const { return m_rows.get(); }
  QString Cell(int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList m_headings;
  std::unique_ptr<IListRows> m_rows;
  int m_firstColumn = 0;
};

}  // namespace trevlo
