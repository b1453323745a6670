// What printing reads of a list: its mode, its title, the company the
// database names, and its cells as shown. Printing never reads the database.
#pragma once

#include <QString>

namespace trevlo {

class CTrevloInventoryManagerDoc;
class CTrevloInventoryManagerListView;

class IListPrintSource {
 public:
  virtual ~IListPrintSource() = default;
  // The NodeKind the lines belong to.
  virtual int Mode() const = 0;
  virtual QString Title() const = 0;
  virtual QString Company() const = 0;
  virtual int RowCount() const = 0;
  // A cell, counting the columns of the mode's whole heading list: the lists
  // of one device's software and access log count their device column too.
  // Empty past the last column.
  virtual QString CellText(int row, int column) const = 0;
};

// The list view as printing reads it.
class CListViewPrintSource final : public IListPrintSource {
 public:
  CListViewPrintSource(const CTrevloInventoryManagerDoc& document, const CTrevloInventoryManagerListView& list)
      : m_document(document), m_list(list) {}

  int Mode() const override;
  QString Title() const override;
  QString Company() const override;
  int RowCount() const override;
  QString CellText(int row, int column) const override;

 private:
  const CTrevloInventoryManagerDoc& m_document;
  const CTrevloInventoryManagerListView& m_list;
};

}  // namespace trevlo
