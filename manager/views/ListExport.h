// The list as text for others: the selected lines for the clipboard, and the
// whole list as a CSV file of the columns it prints.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace trevlo {

class CLanguageModule;
class CTrevloInventoryManagerDoc;
class CTrevloInventoryManagerListView;
class IListPrintSource;

// The export's strings: the file dialog's caption and filter, the report of
// a file that cannot be written (%1 the file, %2 the reason).
enum ListExportString : int { kExportListCaption = 1280, kExportListFilter = 1281, kExportListFailed = 1282 };

// The shown cells of rows, one line each, separated by tabs; a tab or a line
// break inside a cell becomes a blank so that every line stays one line.
QString ListLinesText(const CTrevloInventoryManagerListView& list, const std::vector<int>& rows);
// Puts the selected lines on the clipboard; false when none is selected.
bool CopySelectedLines(const CTrevloInventoryManagerListView& list);

// One CSV record (RFC 4180): fields separated by commas, quoted where they
// hold a comma, a quote or a line break, ending in CR LF.
QByteArray CsvRecord(const QStringList& fields);
// The list as CSV in UTF-8: the printed headings, then one record per line
// with the printed cells; a mode that does not print gives its shown columns.
QByteArray ListCsv(const IListPrintSource& source, const CTrevloInventoryManagerListView& list,
                   const CLanguageModule& module);

// Writes data to path whole or not at all: an existing file is replaced
// only when the new one is complete. False with the reason in error.
bool WriteWholeFile(const QString& path, const QByteArray& data, QString& error);

// File > Export List: asks for the file, then ExportListTo.
void RunExportList(CTrevloInventoryManagerDoc& document, const CTrevloInventoryManagerListView& list,
                   QWidget* parent);
// Writes the list to path as CSV and reports a failure, the file then left
// as it was; false on a failure.
bool ExportListTo(const CTrevloInventoryManagerDoc& document, const CTrevloInventoryManagerListView& list,
                  const QString& path, QWidget* parent);

// The file name the dialog proposes: the list's title with the characters
// that file systems refuse replaced, and ".csv".
QString ProposedCsvName(const QString& title);

}  // namespace trevlo
