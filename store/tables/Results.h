// Results: one row per application file an inventory found.
#pragma once

#include <cstdint>
#include <string>

#include "store/TableDescription.h"

namespace trevlo {

// Holds one found application file and maps it to a row. AppID links the file to its catalog
// entry, while ResultID and MachineID are Unmapped because the record knows neither. The two
// indexes serve the two ways in, by computer and by application.
struct CAppResult {
  int32_t AppID = 0;
  std::string Filepath;  // folder of the file, ending in a separator
  std::string Filename;
  uint32_t Filesize = 0;
  std::string Fileversion;  // "Company;Product;Description;Version", "N/A" or empty

  // Compares all five fields, so the same file with a new size or version counts as a different
  // result.
  bool operator==(const CAppResult&) const = default;
  void Set(int32_t appID, std::string filepath, std::string filename, uint32_t filesize,
           std::string fileversion);
};

inline const CTableOf<CAppResult>& ResultsTable() {
  using enum ColumnType;
  static const CTableOf<CAppResult> table{{
      .name = "Results",
      .columns =
          {
              Unmapped("ResultID", Counter),
              Unmapped("MachineID", Text, kDeviceKey).NotNull(),
              Mapped<&CAppResult::AppID>("AppID", Long),
              Mapped<&CAppResult::Filepath>("Filepath", Text).AtMost(4096),
              Mapped<&CAppResult::Filename>("Filename", Text).AtMost(255),
              Mapped<&CAppResult::Filesize>("Filesize", Long),
              Mapped<&CAppResult::Fileversion>("Fileversion", Text).AtMost(4096),
          },
      .indexes = {{"ResultsMachine", {"MachineID"}}, {"ResultsApp", {"AppID"}}},
      .comment = "Found files: a name is at most 255 bytes and a path at most 4096, as on every file system the "
                 "agents walk; longer values are refused.",
  }};
  return table;
}

}  // namespace trevlo
