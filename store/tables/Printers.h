// Printers: one row per printer of a computer.
#pragma once

#include <string>

#include "store/TableDescription.h"

namespace trevlo {

// Holds one printer of a computer and maps its three texts to a row. The record does not name its
// computer, so MachineID is Unmapped, and the index on it serves reading the printers of one
// device.
struct CPrinterEntry {
  std::string PrinterDesc;
  std::string Driver;
  std::string Port;

  void Set(std::string printerDesc, std::string driver, std::string port);
};

inline const CTableOf<CPrinterEntry>& PrintersTable() {
  using enum ColumnType;
  static const CTableOf<CPrinterEntry> table{{
      .name = "Printers",
      .columns =
          {
              Unmapped("MachineID", Text, kDeviceKey).NotNull(),
              Mapped<&CPrinterEntry::PrinterDesc>("PrinterDesc", Text),
              Mapped<&CPrinterEntry::Driver>("Driver", Text),
              Mapped<&CPrinterEntry::Port>("Port", Text),
          },
      .indexes = {{"PrintersMachine", {"MachineID"}}},
  }};
  return table;
}

}  // namespace trevlo
