// Writes the two files that agents in CSV mode read: Config.csv in Name order
// and Apps.csv (the rows marked for checking) in Filename, then Version order.
#pragma once

#include <string>
#include <vector>

#include "platform/FileException.h"
#include "store/Application.h"
#include "store/DefaultSettings.h"

namespace trevlo {

bool WriteConfigCsv(const std::string& path, std::vector<CConfigRow> rows, CFileException* error = nullptr);
bool WriteAppsCsv(const std::string& path, std::vector<CApplication> apps, CFileException* error = nullptr);

}  // namespace trevlo
