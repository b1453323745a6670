// Config: the central settings, one row per name, with the explanation the
// settings editor shows.
#pragma once

#include "store/TableDescription.h"

namespace trevlo {

inline const CTable& ConfigTable() {
  using enum ColumnType;
  static const CTable table{
      .name = "Config",
      .columns =
          {
              Unmapped("Name", Text).NotNull().Unique(),
              Unmapped("intValue", Long),
              Unmapped("textValue", Text),
              Unmapped("Notes", Text),
          },
  };
  return table;
}

}  // namespace trevlo
