// The import of the CSV results tree into the database (834, and at start-up):
// every device with a file in the folder's LogicalDrives sub-folder is read
// through the CSV store and written through the database store, then its
// access-log lines are added.
#pragma once

#include <string>
#include <vector>

#include "manager/Prompter.h"

class QWidget;

namespace trevlo {

class IDatabase;

// Imports the CSV results of folder (ending in a separator) into the open
// database, behind the working window over mainWindow; reports every failure
// itself.
void ImportCsvResults(const CManagerContext& context, IDatabase& database, const std::string& folder,
                      QWidget* mainWindow);

}  // namespace trevlo
