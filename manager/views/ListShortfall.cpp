/*
 * Restyles the negative numbers in one column of the compliance list, testing the text that Qt has
 * already put into the cell's draw options.
 */
#include "manager/views/ListShortfall.h"

#include <QApplication>
#include <QStyle>

#include "manager/views/ListView.h"
#include "manager/views/Views.h"

namespace trevlo {

bool IsShortfall(int mode, int column, const QString& text) {
  if (mode != NodeLicenceCompliance || column != kComplianceColumn) return false;
  bool ok = false;
  // "-3" counts; "0" does not, nor does an empty cell or other text, where ok turns false.
  const long long value = text.trimmed().toLongLong(&ok);
  return ok && value < 0;
}

CShortfallDelegate::CShortfallDelegate(CTrevloInventoryManagerListView& list)
    : QStyledItemDelegate(&list), m_list(list) {}

void CShortfallDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  // Comes first: it fills option->text, which the test reads, and the font and palette changed
  // below.
  QStyledItemDelegate::initStyleOption(option, index);
  if (!IsShortfall(m_list.Mode(), index.column(), option->text)) return;
  option->font.setBold(true);
  const QColor red(0xc0, 0x00, 0x00);
  option->palette.setColor(QPalette::Text, red);
  option->palette.setColor(QPalette::HighlightedText, QColor(0xff, 0xd0, 0xd0));
  option->icon = m_list.style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, &m_list);
  option->features |= QStyleOptionViewItem::HasDecoration;
  option->decorationSize = QSize(16, 16);
}

}  // namespace trevlo
