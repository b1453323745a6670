// The list's model: the headings of the mode's columns over the lines of one
// fill, whose cell texts are made from their records when shown, and the
// filter that shows only the lines with a text in any shown column.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "manager/views/ListRows.h"

namespace trevlo {

class CListModel final : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Replaces the headings and the lines; firstColumn is the record column
  // the first heading shows (1 where the list leaves the device out). The
  // lines of the former fill are freed and their memory given back to the
  // system. The filter stays and applies to the new lines.
  void Reset(QStringList headings, std::unique_ptr<IListRows> rows, int firstColumn);
  void Clear() { Reset({}, nullptr, 0); }
  // The lines changed in number or order behind the model (lines read as
  // shown): the view starts anew.
  void Reload() {
    beginResetModel();
    endResetModel();
  }
  // Sorts the lines by a shown column; selections and other persistent
  // indexes follow their lines, except in lines read as shown, where the
  // view starts anew. Raises the database's error of such lines.
  void Sort(int column, bool ascending);
  // Shows only the lines where some shown cell holds text, without regard to
  // case; an empty text shows every line. Lines read as shown filter
  // themselves (IListRows::FiltersItself) and may raise the database's error.
  void SetFilter(const QString& text);
  const QString& Filter() const { return m_filter; }

  const IListRows* Rows() const { return m_rows.get(); }
  // A shown line's cell and keys; row counts the lines shown.
  QString Cell(int row, int column) const;
  CListLineKeys Keys(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  bool SelfFiltered() const;
  // The record line behind a shown row, none when out of range.
  std::optional<size_t> Line(int row) const;
  // The lines the filter lets through, in the lines' order.
  std::vector<size_t> Matching() const;

  QStringList m_headings;
  std::unique_ptr<IListRows> m_rows;
  int m_firstColumn = 0;
  QString m_filter;
  std::vector<size_t> m_shown;  // the record lines shown while a filter is set
};

}  // namespace trevlo
