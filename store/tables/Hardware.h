// Hardware: one row per device, computers inventoried by agents and devices
// entered in the manager. Its record, CComputer, is the inventory of one
// computer: the Hardware fields in column order, the five lists and the BIOS
// block. Plain data; the setters named by the record's rules replace each
// double quote of their texts by an apostrophe, everything else is assigned
// as delivered.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "store/RecordText.h"
#include "store/TableDescription.h"
#include "store/tables/BIOS.h"
#include "store/tables/Comments.h"
#include "store/tables/Graphics.h"
#include "store/tables/LogicalDrives.h"
#include "store/tables/Network.h"
#include "store/tables/Printers.h"
#include "store/tables/Results.h"

namespace trevlo {

struct CComputer {
  std::string MachineID;
  std::string OSName;
  std::string OSVersion;
  std::string OSComment;
  std::string ProcessorType;
  std::string ProcessorSpeed;
  uint32_t NumberOfProcessor = 0;
  int32_t PhysicalMemory = -1;  // MB
  int32_t PageFileSize = -1;    // MB
  std::string IPAddress;
  std::string ExecutionTime = "00:00:00";
  std::string LastCheckDate = "1900-01-01";
  std::string UserName;
  uint32_t Type = 1000;
  std::string Description;

  std::vector<CAppResult> Results;
  std::vector<CLogicalDrive> LogicalDrives;
  std::vector<CGraphicAdapter> Graphics;
  std::vector<CNetworkAdapter> Network;
  std::vector<CPrinterEntry> Printers;
  CBiosData BIOS;

  // Entered in the manager only; agents leave them at their reset values.
  std::string Manufacturer;
  std::string Model;
  std::string SerialNumber;
  std::string LinkedTo;  // MachineID of the device this one hangs from in the network map
  CCommentsData Comments;

  CComputer() { Comments.Reset(); }
  void Reset() { *this = CComputer(); }
  void SetMachineID(std::string id) { MachineID = ReplaceQuotes(std::move(id)); }
  void SetLastCheckDate(std::string date) { LastCheckDate = ReplaceQuotes(std::move(date)); }
  void SetUserName(std::string name) { UserName = ReplaceQuotes(std::move(name)); }
  void SetType(uint32_t type) { Type = type; }
  void SetManufacturer(std::string text) { Manufacturer = ReplaceQuotes(std::move(text)); }
  void SetModel(std::string text) { Model = ReplaceQuotes(std::move(text)); }
  void SetSerialNumber(std::string text) { SerialNumber = ReplaceQuotes(std::move(text)); }
  void SetLinkedTo(std::string id) { LinkedTo = ReplaceQuotes(std::move(id)); }
  // Duration between two calendar times as "%.02d:%.02d:%.02d", hours taken
  // modulo 24.
  void SetExecutionTime(std::time_t start, std::time_t end);
};

inline const CTableOf<CComputer>& HardwareTable() {
  using enum ColumnType;
  static const CTableOf<CComputer> table{{
      .name = "Hardware",
      .columns =
          {
              Mapped<&CComputer::MachineID>("MachineID", Text, kDeviceKey).NotNull().Unique(),
              Mapped<&CComputer::OSName>("OSName", Text),
              Mapped<&CComputer::OSVersion>("OSVersion", Text),
              Mapped<&CComputer::OSComment>("OSComment", Text),
              Mapped<&CComputer::ProcessorType>("ProcessorType", Text),
              Mapped<&CComputer::ProcessorSpeed>("ProcessorSpeed", Text),
              Mapped<&CComputer::NumberOfProcessor>("NumberOfProcessor", Long),
              Mapped<&CComputer::PhysicalMemory>("PhysicalMemory", Long),
              Mapped<&CComputer::PageFileSize>("PageFileSize", Long),
              Mapped<&CComputer::Manufacturer>("Manufacturer", Text, kManagerOnly),
              Mapped<&CComputer::Model>("Model", Text, kManagerOnly),
              Mapped<&CComputer::SerialNumber>("SerialNumber", Text, kManagerOnly),
              Mapped<&CComputer::IPAddress>("IPAddress", Text),
              Mapped<&CComputer::ExecutionTime>("ExecutionTime", Text, kInventoryOnly),
              Mapped<&CComputer::LastCheckDate>("LastCheckDate", Text),
              Mapped<&CComputer::UserName>("UserName", Text),
              Mapped<&CComputer::Type>("Type", Long),
              Mapped<&CComputer::LinkedTo>("LinkedTo", Text, kManagerOnly),
              Mapped<&CComputer::Description>("Description", Text),
          },
      // Lines of older writers end after UserName: no device kind.
      .line = {{}, 13, CLineRule::Short::Dropped},
  }};
  return table;
}

}  // namespace trevlo
