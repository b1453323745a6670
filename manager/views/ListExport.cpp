/*
 * Turns the list's lines into text in two ways: tab-separated shown cells for the clipboard, and
 * CSV for a file. An export runs from RunExportList, which asks for the path, to ExportListTo,
 * which wraps document and list in a print source, has ListCsv build the CSV in memory and passes
 * the bytes to WriteWholeFile. The mode's print layout decides the columns, and a mode without one
 * uses the shown columns. The reason for a failed write comes back through the error parameter,
 * and ExportListTo shows it.
 */
#include "manager/views/ListExport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "manager/document/ManagerDoc.h"
#include "manager/print/ListPrintLayout.h"
#include "manager/print/ListPrintSource.h"
#include "manager/ui/LanguageModule.h"
#include "manager/views/ListView.h"

namespace trevlo {
namespace {

// Works on its own copy of the cell. Each character is replaced by itself, so a CR LF pair becomes
// two blanks.
QString OneLine(QString cell) {
  for (QChar& c : cell)
    if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
  return cell;
}

}  // namespace

QString ListLinesText(const CTrevloInventoryManagerListView& list, const std::vector<int>& rows) {
  QString text;
  for (int row : rows) {
    QStringList cells;
    for (int column = 0; column < list.ColumnCount(); ++column) cells.append(OneLine(list.CellText(row, column)));
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

bool CopySelectedLines(const CTrevloInventoryManagerListView& list) {
  const std::vector<int> rows = list.SelectedRows();
  // With nothing selected the clipboard keeps what it held.
  if (rows.empty()) return false;
  QApplication::clipboard()->setText(ListLinesText(list, rows));
  return true;
}

QByteArray CsvRecord(const QStringList& fields) {
  QByteArray record;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    const QByteArray field = fields[i].toUtf8();
    if (field.contains(',') || field.contains('"') || field.contains('\n') || field.contains('\r')) {
      QByteArray quoted = field;
      // Quotes inside the field are doubled before the outer pair is added: a"b,c becomes
      // "a""b,c".
      quoted.replace("\"", "\"\"");
      record += '"' + quoted + '"';
    } else {
      record += field;
    }
  }
  return record + "\r\n";
}

QByteArray ListCsv(const IListPrintSource& source, const CTrevloInventoryManagerListView& list,
                   const CLanguageModule& module) {
  QByteArray csv;
  const CListPrintLayout* layout = ListPrintLayout(source.Mode());
  QStringList headings;
  if (layout) {
    // The layout's headings are one string with commas between them, so a single heading cannot
    // hold a comma.
    for (const QString& heading : module.String(layout->headingString).split(QLatin1Char(',')))
      headings.append(heading.trimmed());
  } else {
    for (int column = 0; column < list.ColumnCount(); ++column) headings.append(list.Heading(column).trimmed());
  }
  csv += CsvRecord(headings);
  // The row number serves both the source and, without a layout, the list, so the two must
  // describe the same lines in the same order.
  for (int row = 0; row < source.RowCount(); ++row) {
    QStringList cells;
    if (layout) {
      cells = PrintedCells(*layout, source, row);
    } else {
      // Unlike the clipboard text, the cells keep their tabs and line breaks; CsvRecord quotes a
      // field with a line break.
      for (int column = 0; column < list.ColumnCount(); ++column) cells.append(list.CellText(row, column));
    }
    csv += CsvRecord(cells);
  }
  return csv;
}

bool WriteWholeFile(const QString& path, const QByteArray& data, QString& error) {
  // A directory is turned away before QSaveFile is tried, with the system's own text as the
  // reason.
  if (QFileInfo(path).isDir()) {
    error = qt_error_string(EISDIR);
    return false;
  }
  QSaveFile file(path);
  // QSaveFile writes to a temporary file, and only commit puts it in place of path. A short write
  // counts as a failure and stops before the commit.
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
    // Read before cancelWriting, which can set an error text of its own.
    error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

QString ProposedCsvName(const QString& title) {
  QString name = title.trimmed();
  // Control characters are replaced as well: "A/B: C" is proposed as "A_B_ C.csv".
  for (QChar& c : name)
    if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c)) c = QLatin1Char('_');
  // An empty title gives "List.csv", and ".x" gives "List.x.csv", so the name never starts with a
  // dot.
  if (name.isEmpty() || name.startsWith(QLatin1Char('.'))) name.prepend(QStringLiteral("List"));
  return name + QStringLiteral(".csv");
}

void RunExportList(CTrevloInventoryManagerDoc& document, const CTrevloInventoryManagerListView& list,
                   QWidget* parent) {
  const CManagerContext& context = document.Context();
  QFileDialog dialog(parent, context.module.String(kExportListCaption), QDir::homePath(),
                     context.module.String(kExportListFilter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  dialog.selectFile(ProposedCsvName(document.Title()));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  ExportListTo(document, list, dialog.selectedFiles().constFirst(), parent);
}

bool ExportListTo(const CTrevloInventoryManagerDoc& document, const CTrevloInventoryManagerListView& list,
                  const QString& path, QWidget* parent) {
  const CManagerContext& context = document.Context();
  const CListViewPrintSource source(document, list);
  QString error;
  if (WriteWholeFile(path, ListCsv(source, list, context.module), error)) return true;
  context.Message(parent, kExportListFailed, MessageIcon::Error, MessageButtons::Ok,
                  {QDir::toNativeSeparators(path), error});
  return false;
}

}  // namespace trevlo
