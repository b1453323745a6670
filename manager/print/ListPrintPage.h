// The pages of one printing of a list. A page is a fixed grid of 40 lines:
// the title band "company - title", the grey band of column headings on
// line 3, rows from line 4 to line 37 in framed columns, and the footer on
// the last line with the date and time, the product title and "Page n/m".
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include "manager/print/ListPrintLayout.h"

class QPainter;
class QRect;

namespace trevlo {

class CLanguageModule;
class IListPrintSource;

class CListPrintPages {
 public:
  // The texts are taken now: the headings and product title from module,
  // the date and time of the footer from the clock.
  CListPrintPages(const IListPrintSource& source, const CLanguageModule& module);

  int PageCount() const { return m_pages; }

  // Before the first page: selects a font sized to painter's page (a line
  // of 1/60 of its height, characters of 1/300 of its width on average).
  void Begin(QPainter& painter);
  // Draws page (1 to PageCount()) onto painter's page.
  void PaintPage(QPainter& painter, int page) const;
  // After the last page: the font Begin replaced.
  void End(QPainter& painter) const;

 private:
  void PaintHeadings(QPainter& painter) const;
  void PaintRow(QPainter& painter, int row, int line) const;
  void PaintCell(QPainter& painter, const QRect& cell, const QString& text, CellFit fit) const;
  void PaintFooter(QPainter& painter, int page) const;
  int ColumnX(int column) const;

  const IListPrintSource& m_source;
  const CListPrintLayout* m_layout;
  QString m_title;
  QStringList m_headings;
  QString m_productTitle;
  QString m_printedAt;
  int m_pages;
  // Of the page Begin measured, in device units.
  int m_width = 0;
  int m_height = 0;
  int m_lineHeight = 0;
  int m_unit = 0;
  QFont m_previousFont;
};

}  // namespace trevlo
