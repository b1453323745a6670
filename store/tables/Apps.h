// Apps: the catalog of applications to look for, each under its vendor.
#pragma once

#include <cstdint>
#include <string>

#include "store/TableDescription.h"

namespace trevlo {

// VendorID and CheckForThisApp are columns without a member here, so a record read from the table
// does not carry them.
struct CApplication {
  int32_t AppID = 0;
  std::string Name;
  std::string Version;
  std::string Filename;
  int32_t Filesize = 0;  // 0: any size

  // An empty version still leaves the space: "Perl 5", but "LibreOffice " with a trailing blank.
  std::string DisplayKey() const { return Name + " " + Version; }
};

// Column order is also the read order of ReadRecordAt, which skips unmapped columns: AppID is at
// position 0, Name at 1 and Filesize at 4.
inline const CTableOf<CApplication>& AppsTable() {
  using enum ColumnType;
  static const CTableOf<CApplication> table{{
      .name = "Apps",
      .columns =
          {
              Mapped<&CApplication::AppID>("AppID", Counter),
              Unmapped("VendorID", Long),
              Mapped<&CApplication::Name>("Name", Text),
              Mapped<&CApplication::Version>("Version", Text),
              Mapped<&CApplication::Filename>("Filename", Text),
              Mapped<&CApplication::Filesize>("Filesize", Long),
              // Agents look for it.
              Unmapped("CheckForThisApp", YesNo),
          },
      .indexes = {{"AppsFile", {"Filename", "Version"}}, {"AppsVendor", {"VendorID"}}},
  }};
  return table;
}

}  // namespace trevlo
