// The manager's import from another inventory database (832) once dialog 508
// is answered: the import of import/DatabaseImport.h behind the working
// window, its warnings and failures in message boxes.
#pragma once

#include <string>

#include "import/DatabaseImport.h"
#include "manager/ui/Prompter.h"

class QWidget;

namespace trevlo {

// Opens the database at sourcePath and runs the parts of selection
// (ImportPart bits) behind the working window. False when the database could
// not be opened (reported); configChanged tells whether the catalog or the
// settings were imported.
bool ImportFromDatabaseFile(const CManagerContext& context, const std::string& sourcePath, int selection,
                            IDatabase& target, QWidget* mainWindow, bool& configChanged);

}  // namespace trevlo
