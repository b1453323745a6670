/*
 * Moves the application catalog to and from a text file, one line for an application, while a
 * working window covers the main window. Export walks the catalog's entries, formats each as a
 * line and commits the file at the end. Import reads the whole file into memory, then looks up or
 * adds the vendor and application of each line inside one database transaction. Failures are
 * reported to the user here and come back to the caller as false or as a result with imported
 * unset.
 */
#include "manager/transfer/VendorFileTransfer.h"

#include <vector>

#include "manager/document/CatalogData.h"
#include "manager/transfer/VendorFile.h"
#include "manager/ui/ReportException.h"
#include "manager/ui/WaitDlg.h"
#include "platform/TextFile.h"
#include "store/Database.h"

namespace trevlo {
namespace {

enum : int {
  kImportingVendorFile = 1235,
  kExportingVendorFile = 1236,
  kCannotOpenVendorFile = 1118,
  kInvalidVendorLine = 1119,
  kVendorFileImported = 1120,
  kCannotCreateVendorFile = 1121,
  kVendorFileExported = 1122,
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The working window is closed before the closing message on each way out, so the user answers
// with nothing lying over the main window.
bool ExportCatalogToVendorFile(const CManagerContext& context, IDatabase& database, const std::string& path,
                               QWidget* mainWindow) {
  CWaitDlg wait(context.module, mainWindow);
  wait.Show(kExportingVendorFile);
  try {
    CTextFileWriter file;
    if (!file.Open(path)) {
      wait.Close();
      context.Message(mainWindow, kCannotCreateVendorFile, MessageIcon::Error, MessageButtons::Ok, {Q(path)});
      return false;
    }
    // Counts the lines written, for the success message; an empty catalog still gives a file and
    // reports 0.
    long lines = 0;
    for (const CCatalogEntry& entry : CCatalogData(database).Entries()) {
      file.WriteString(FormatVendorFileLine({entry.name, entry.version, entry.fileName, entry.fileSize, entry.vendor}));
      ++lines;
    }
    file.Commit();
    wait.Close();
    context.Message(mainWindow, kVendorFileExported, MessageIcon::Information, MessageButtons::Ok,
                    {QString::number(lines), Q(path)});
    return true;
  } catch (...) {
    wait.Close();
    ReportCurrentException(context, mainWindow);
    return false;
  }
}

CVendorFileImport ImportCatalogFromVendorFile(const CManagerContext& context, IDatabase& database,
                                              const std::string& path, QWidget* mainWindow) {
  CVendorFileImport result;
  CWaitDlg wait(context.module, mainWindow);
  wait.Show(kImportingVendorFile);
  // Stays false when BeginTrans itself throws, so the handler below does not roll back a
  // transaction that was never opened.
  bool begun = false;
  CCatalogData catalog(database);
  try {
    database.BeginTrans();
    begun = true;
    std::vector<std::string> lines;
    if (!ReadVendorFile(path, lines)) {
      wait.Close();
      context.Message(mainWindow, kCannotOpenVendorFile, MessageIcon::Error, MessageButtons::Ok, {Q(path)});
      database.Rollback();
      return result;
    }
    for (const std::string& text : lines) {
      CVendorFileLine line;
      // A line that cannot be parsed costs only itself: its text is shown and the loop goes on, so
      // the other lines are still committed.
      if (!ParseVendorFileLine(text, line)) {
        context.Message(mainWindow, kInvalidVendorLine, MessageIcon::Warning, MessageButtons::Ok, {Q(text)});
        continue;
      }
      // An id of 0 means the vendor is unknown; it is then added, and the new id is used for the
      // application.
      long vendorId = catalog.FindVendor(line.vendor, std::nullopt);
      if (!vendorId) vendorId = catalog.AddVendor(line.vendor, std::nullopt);
      // An application already present is switched on for searching.
      bool switchedOn = false;
      if (catalog.FindApplication(vendorId, line.name, line.version, line.fileName, line.fileSize, true, &switchedOn)) {
        result.configChanged |= switchedOn;
        continue;
      }
      catalog.AddApplication(vendorId, line.name, line.version, line.fileName, line.fileSize, true);
      ++result.added;
    }
    database.CommitTrans();
  } catch (...) {
    wait.Close();
    ReportCurrentException(context, mainWindow);
    // A failing Rollback is swallowed because the first error has already been shown, and nothing
    // may be thrown out of this handler.
    if (begun) {
      try {
        database.Rollback();
      } catch (...) {
      }
    }
    // A fresh result, since what was counted so far belongs to rows that were not committed.
    return {};
  }
  wait.Close();
  result.imported = true;
  // Additions count as a change too. Two lines already switched on and one new line give added 1
  // and configChanged true; a single line that was only switched on gives added 0 and
  // configChanged true from the loop.
  result.configChanged |= result.added > 0;
  context.Message(mainWindow, kVendorFileImported, MessageIcon::Information, MessageButtons::Ok,
                  {Q(path), QString::number(result.added)});
  return result;
}

}  // namespace trevlo
