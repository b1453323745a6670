// The import of the CSV results tree into the database (834, and at start-up),
// by the import tool's routine: what it reads, stores and removes is the
// tool's; the manager shows its progress and warnings.
#pragma once

#include <string>
#include <vector>

#include "manager/ui/Prompter.h"

class QWidget;

namespace trevlo {

class IDatabase;

// Imports the CSV results of folder (ending in a separator) into the open
// database, behind the working window over mainWindow; reports every failure
// itself.
void ImportCsvResults(const CManagerContext& context, IDatabase& database, const std::string& folder,
                      QWidget* mainWindow);

}  // namespace trevlo
