// Vendors: the makers the catalog's applications come from.
#pragma once

#include "store/TableDescription.h"

namespace trevlo {

inline const CTable& VendorsTable() {
  using enum ColumnType;
  static const CTable table{
      .name = "Vendors",
      .columns =
          {
              Unmapped("VendorID", Counter),
              Unmapped("Name", Text),
              Unmapped("Comments", Text),
          },
  };
  return table;
}

}  // namespace trevlo
