// Licence compliance at a glance: a negative compliance (fewer licences
// bought than copies found) is drawn in bold red with a warning sign, so
// it stands out on the screen, and the sign and the minus still read in
// black and white.
#pragma once

#include <QStyledItemDelegate>

namespace trevlo {

class CTrevloInventoryManagerListView;

// The compliance column of the licence compliance list.
constexpr int kComplianceColumn = 5;

// True for the cell of a shortfall: the compliance column of that list
// holding a number below zero.
bool IsShortfall(int mode, int column, const QString& text);

class CShortfallDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CShortfallDelegate(CTrevloInventoryManagerListView& list);

  // How the cell of index is drawn (public for the tests).
  void Describe(QStyleOptionViewItem* option, const QModelIndex& index) const { initStyleOption(option, index); }

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  CTrevloInventoryManagerListView& m_list;
};

}  // namespace trevlo
