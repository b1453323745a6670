// The catalog written to and read from the shared vendor file, behind the
// working window; every message and failure is shown here.
#pragma once

#include <string>

#include "manager/ui/Prompter.h"

class QWidget;

namespace trevlo {

class IDatabase;

// Writes every application of every vendor, in vendor, name and version
// order, then tells how many; false after a failure (shown).
bool ExportCatalogToVendorFile(const CManagerContext& context, IDatabase& database, const std::string& path,
                               QWidget* mainWindow);

struct CVendorFileImport {
  bool imported = false;       // the file was read and its lines committed
  long added = 0;              // applications added
  bool configChanged = false;  // applications added or switched on for searching
};

// Adds the file's vendors and applications that the catalog lacks and marks
// the applications already present to be searched for, in one transaction.
CVendorFileImport ImportCatalogFromVendorFile(const CManagerContext& context, IDatabase& database,
                                              const std::string& path, QWidget* mainWindow);

}  // namespace trevlo
