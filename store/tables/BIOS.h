// BIOS: at most one row per computer, the system and BIOS identification.
#pragma once

#include <string>

#include "store/TableDescription.h"

namespace trevlo {

struct CBiosData {
  std::string SystemManufacturer;
  std::string SystemModel;
  std::string SerialNumber;
  std::string MachineType;
  std::string BIOSManufacturer;
  std::string BIOSVersion;
  std::string BIOSDate;

  void Set(std::string systemManufacturer, std::string systemModel, std::string serialNumber,
           std::string machineType, std::string biosManufacturer, std::string biosVersion,
           std::string biosDate);
  void Reset() { *this = CBiosData(); }
};

inline const CTableOf<CBiosData>& BiosTable() {
  using enum ColumnType;
  static const CTableOf<CBiosData> table{{
      .name = "BIOS",
      .columns =
          {
              Unmapped("MachineID", Text, kDeviceKey).NotNull().Unique(),
              Mapped<&CBiosData::SystemManufacturer>("SystemManufacturer", Text, kQuotesReplaced),
              Mapped<&CBiosData::SystemModel>("SystemModel", Text, kQuotesReplaced),
              Mapped<&CBiosData::SerialNumber>("SerialNumber", Text, kQuotesReplaced),
              Mapped<&CBiosData::MachineType>("MachineType", Text, kQuotesReplaced),
              Mapped<&CBiosData::BIOSManufacturer>("BIOSManufacturer", Text, kQuotesReplaced),
              Mapped<&CBiosData::BIOSVersion>("BIOSVersion", Text, kQuotesReplaced),
              Mapped<&CBiosData::BIOSDate>("BIOSDate", Text, kQuotesReplaced),
          },
      // The BIOS line puts serial, model, version and date first; older
      // writers stop after the version or a later field.
      .line = {{"MachineID", "SerialNumber", "SystemModel", "BIOSVersion", "BIOSDate", "SystemManufacturer",
                "BIOSManufacturer", "MachineType"},
               4,
               CLineRule::Short::NotAvailable},
  }};
  return table;
}

}  // namespace trevlo
