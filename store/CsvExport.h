// Writes the two files that agents in CSV mode read: Config.csv in Name order
// and Apps.csv (the rows marked for checking) in Filename, then Version order.
// The values are texts already (a database's values through FieldToText).
#pragma once

#include <string>
#include <vector>

#include "platform/FileException.h"
#include "store/Database.h"

namespace trevlo {

struct CConfigCsvRow {
  std::string name, intValue, textValue;
};

struct CAppsCsvRow {
  std::string appID, name, version, filename, filesize;
};

bool WriteConfigCsv(const std::string& path, std::vector<CConfigCsvRow> rows, CFileException* error = nullptr);
bool WriteAppsCsv(const std::string& path, std::vector<CAppsCsvRow> rows, CFileException* error = nullptr);

// The rows of the database's Config table and of its Apps marked for checking.
std::vector<CConfigCsvRow> ConfigRowsOf(IDatabase& database);
std::vector<CAppsCsvRow> AppsRowsOf(IDatabase& database);

}  // namespace trevlo
