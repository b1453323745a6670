#include "manager/print/ListPrintPage.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <algorithm>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/print/ListPrintSource.h"
#include "manager/ui/DateText.h"
#include "manager/views/ListShortfall.h"

namespace trevlo {
namespace {

constexpr int kTitleBandLines = 2;
constexpr int kHeadingLine = 3;
constexpr int kFooterInset = 100;  // device units left and right of the footer's texts
const QColor kHeadingBand(192, 192, 192);

// The moment printed in the footer, as the module's language writes it.
QString PrintedAt(const QDateTime& now) {
  return ShownDate(now.date()) + QLatin1Char(' ') + QLocale().toString(now.time(), QLocale::ShortFormat);
}

}  // namespace

CListPrintPages::CListPrintPages(const IListPrintSource& source, const CLanguageModule& module)
    : m_source(source),
      m_layout(ListPrintLayout(source.Mode())),
      m_title(QStringLiteral("%1 - %2").arg(source.Company(), source.Title())),
      m_productTitle(module.String(kStringAppTitle)),
      m_printedAt(PrintedAt(QDateTime::currentDateTime())),
      m_pages(ListPrintPageCount(source.Mode(), source.RowCount())) {
  if (!m_layout) return;
  for (const QString& heading : module.String(m_layout->headingString).split(','))
    m_headings << heading.trimmed();
}

void CListPrintPages::Begin(QPainter& painter) {
  m_width = painter.device()->width();
  m_height = painter.device()->height();
  m_lineHeight = m_height / kPrintLinesPerPage;
  m_unit = m_width / kPrintColumnUnits;

  m_previousFont = painter.font();
  QFont font = m_previousFont;
  font.setPixelSize(std::max(1, m_height / 60));
  // Qt sizes a font by its height; the width comes from stretching it.
  const qreal average = QFontMetricsF(font, painter.device()).averageCharWidth();
  if (average > 0) font.setStretch(std::clamp(qRound(100.0 * (m_width / 300) / average), 1, 4000));
  painter.setFont(font);
}

void CListPrintPages::End(QPainter& painter) const { painter.setFont(m_previousFont); }

void CListPrintPages::PaintPage(QPainter& painter, int page) const {
  painter.setBackgroundMode(Qt::TransparentMode);
  const QRect titleBand(0, 1, m_width, kTitleBandLines * m_lineHeight - 1);
  painter.drawText(titleBand, Qt::AlignCenter | Qt::TextSingleLine, m_title);
  // A list without a layout prints its title alone, with the footer only when empty.
  if (!m_layout) {
    if (m_source.RowCount() == 0) PaintFooter(painter, page);
    return;
  }
  PaintHeadings(painter);
  const int perPage = ListPrintRowsPerPage(m_source.Mode());
  const int first = (page - 1) * perPage;
  const int end = std::min(m_source.RowCount(), first + perPage);
  for (int row = first; row < end; ++row)
    PaintRow(painter, row, kPrintFirstRowLine + (row - first) * m_layout->linesPerRow);
  PaintFooter(painter, page);
}

int CListPrintPages::ColumnX(int column) const { return m_layout->columnStarts[column] * m_unit; }

void CListPrintPages::PaintHeadings(QPainter& painter) const {
  const int top = kHeadingLine * m_lineHeight;
  painter.fillRect(QRect(0, top, m_width, m_lineHeight), kHeadingBand);
  const int columns = m_layout->Columns();
  for (int column = 0; column < columns && column < m_headings.size(); ++column) {
    const int right = column == columns - 1 ? m_width : ColumnX(column + 1);
    painter.drawText(QRect(ColumnX(column), top, right - ColumnX(column), m_lineHeight),
                     Qt::AlignCenter | Qt::TextSingleLine, m_headings[column]);
  }
  const int bottom = m_height - 2 * m_lineHeight;
  for (int column = 0; column < columns; ++column)
    painter.drawRect(QRect(ColumnX(column), top + m_lineHeight, ColumnX(column + 1) - ColumnX(column),
                           bottom - top - m_lineHeight));
}

void CListPrintPages::PaintRow(QPainter& painter, int row, int line) const {
  const QStringList cells = PrintedCells(*m_layout, m_source, row);
  for (int column = 0; column < m_layout->Columns(); ++column) {
    const int left = (m_layout->columnStarts[column] + 1) * m_unit;
    const QRect cell(left, line * m_lineHeight, ColumnX(column + 1) - left, 2 * m_lineHeight);
    // A licence shortfall prints in bold: it stands out in black and white too.
    const bool shortfall = IsShortfall(m_source.Mode(), column, cells.value(column));
    if (shortfall) {
      painter.save();
      QFont bold = painter.font();
      bold.setBold(true);
      painter.setFont(bold);
    }
    PaintCell(painter, cell, cells.value(column), m_layout->Fit(column));
    if (shortfall) painter.restore();
  }
}

void CListPrintPages::PaintCell(QPainter& painter, const QRect& cell, const QString& text, CellFit fit) const {
  constexpr int kOneLine = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  switch (fit) {
    case CellFit::Clip: painter.drawText(cell, kOneLine, text); break;
    case CellFit::Ellipsis: {
      // Measured as it is drawn: on one line, line breaks as blanks.
      QString line = text;
      line.replace('\n', ' ').replace('\r', ' ');
      painter.drawText(cell, kOneLine, painter.fontMetrics().elidedText(line, Qt::ElideRight, cell.width()));
      break;
    }
    case CellFit::Wrap: {
      // Only whole lines: a third line of a long cell would show its top half.
      const int spacing = std::max(1, painter.fontMetrics().lineSpacing());
      if (text.contains('\n')) {
        // A text of its own lines ("Memory: ...\nSwap: ...") keeps each on a
        // line of the row, ending in "…" when too long: breaking one between
        // words, as the glyphs' widths at fine resolutions may ask, would push
        // the next out of the row.
        const QStringList parts = text.split('\n');
        for (int index = 0; index < parts.size() && (index + 1) * spacing <= cell.height(); ++index) {
          const QRect line(cell.left(), cell.top() + index * spacing, cell.width(), spacing);
          painter.drawText(line, kOneLine, painter.fontMetrics().elidedText(parts[index], Qt::ElideRight, line.width()));
        }
        break;
      }
      QRect lines = cell;
      lines.setHeight(std::min(cell.height(), std::max(1, cell.height() / spacing) * spacing));
      painter.drawText(lines, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
      break;
    }
  }
}

void CListPrintPages::PaintFooter(QPainter& painter, int page) const {
  const QRect band =
      QRect(0, m_height - m_lineHeight, m_width, m_lineHeight).adjusted(kFooterInset, 0, -kFooterInset, 0);
  constexpr int kOneLine = Qt::AlignVCenter | Qt::TextSingleLine;
  painter.drawText(band, Qt::AlignLeft | kOneLine, m_printedAt);
  painter.drawText(band, Qt::AlignHCenter | kOneLine, m_productTitle);
  painter.drawText(band, Qt::AlignRight | kOneLine, QString::asprintf("Page %d/%d", page, m_pages));
}

}  // namespace trevlo
