// Operators: the manager's users and their access levels.
#pragma once

#include "store/TableDescription.h"

namespace trevlo {

inline const CTable& OperatorsTable() {
  using enum ColumnType;
  static const CTable table{
      .name = "Operators",
      .columns =
          {
              Unmapped("OperatorID", Text).NotNull().Unique(),
              // A salted hash, compared exactly.
              Unmapped("OperatorPassword", Text).CaseSensitive(),
              Unmapped("OperatorFirstName", Text),
              Unmapped("OperatorLastName", Text),
              Unmapped("OperatorAccess", Long),
              Unmapped("OperatorComments", Text),
          },
      .comment = "Passwords are kept as salted hashes, never as typed.",
  };
  return table;
}

}  // namespace trevlo
