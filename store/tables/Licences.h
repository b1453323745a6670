// Licences: the licences bought for an application of the catalog.
#pragma once

#include "store/TableDescription.h"

namespace trevlo {

inline const CTable& LicencesTable() {
  using enum ColumnType;
  static const CTable table{
      .name = "Licences",
      .columns =
          {
              Unmapped("LicenceID", Counter),
              Unmapped("AppID", Long),
              Unmapped("BuyDate", Date),
              Unmapped("Copies", Long),
              // Counted as bought when yes.
              Unmapped("Required", YesNo),
              Unmapped("Comments", Text),
          },
      .indexes = {{"LicencesApp", {"AppID"}}},
  };
  return table;
}

}  // namespace trevlo
