// LogicalDrives: one row per drive of a computer.
#pragma once

#include <cstdint>
#include <string>

#include "store/TableDescription.h"

namespace trevlo {

// Holds one drive of a computer and describes how it is stored. A scanner fills the record through
// Set and appends it to CComputer::LogicalDrives, and the Mapped columns tie its fields to the
// row. The record does not know its computer, so MachineID is Unmapped and its value has to come
// from outside the record.
struct CLogicalDrive {
  std::string DriveLetter;  // root folder of the drive
  std::string Type;
  int32_t TotalSize = -1;  // MB
  int32_t FreeSpace = -1;  // MB
  std::string VolumName;
  std::string FileSystem;
  int32_t NumberOfFiles = -1;  // -1: not searched

  void Set(std::string driveLetter, std::string type, int32_t totalSize, int32_t freeSpace,
           std::string volumName, std::string fileSystem, int32_t numberOfFiles);
};

inline const CTableOf<CLogicalDrive>& LogicalDrivesTable() {
  using enum ColumnType;
  // Built on the first call and shared by later ones. The column order is also the field order of
  // a drive's CSV line.
  static const CTableOf<CLogicalDrive> table{{
      .name = "LogicalDrives",
      .columns =
          {
              Unmapped("MachineID", Text, kDeviceKey).NotNull(),
              Mapped<&CLogicalDrive::DriveLetter>("DriveLetter", Text),
              Mapped<&CLogicalDrive::Type>("Type", Text),
              Mapped<&CLogicalDrive::TotalSize>("TotalSize", Long),
              Mapped<&CLogicalDrive::FreeSpace>("FreeSpace", Long),
              Mapped<&CLogicalDrive::VolumName>("VolumName", Text),
              Mapped<&CLogicalDrive::FileSystem>("FileSystem", Text),
              Mapped<&CLogicalDrive::NumberOfFiles>("NumberOfFiles", Long),
          },
      .indexes = {{"LogicalDrivesMachine", {"MachineID"}}},
  }};
  return table;
}

}  // namespace trevlo
