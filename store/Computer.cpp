/*
 * Fills the entries of a computer's inventory record and forms the few texts that are derived from
 * numbers or dates. The setters pass every text through ReplaceQuotes before storing it, so a new
 * text field should take the same way, while numbers are stored as given. A network adapter takes
 * two calls, one for its description and one for its address.
 */
#include "Computer.h"

#include <cstdio>

namespace trevlo {

void CAppResult::Set(int32_t appID, std::string filepath, std::string filename, uint32_t filesize,
                     std::string fileversion) {
  AppID = appID;
  Filepath = ReplaceQuotes(std::move(filepath));
  Filename = ReplaceQuotes(std::move(filename));
  Filesize = filesize;
  Fileversion = ReplaceQuotes(std::move(fileversion));
}

void CLogicalDrive::Set(std::string driveLetter, std::string type, int32_t totalSize,
                        int32_t freeSpace, std::string volumName, std::string fileSystem,
                        int32_t numberOfFiles) {
  DriveLetter = ReplaceQuotes(std::move(driveLetter));
  Type = ReplaceQuotes(std::move(type));
  TotalSize = totalSize;
  FreeSpace = freeSpace;
  VolumName = ReplaceQuotes(std::move(volumName));
  FileSystem = ReplaceQuotes(std::move(fileSystem));
  NumberOfFiles = numberOfFiles;
}

void CGraphicAdapter::Set(std::string adapterDesc, std::string chipset, int32_t memoryMB,
                          std::string resolution) {
  AdapterDesc = ReplaceQuotes(std::move(adapterDesc));
  Chipset = ReplaceQuotes(std::move(chipset));
  // Only -1 means that the size is unknown; 0 is written as "0 MB".
  if (memoryMB == -1) {
    Memory = kNotAvailable;
  } else {
    char text[32];
    // The cast to 32 bits comes first so that a negative value is not widened with its sign: -2
    // prints as 4294967294 on every platform.
    std::snprintf(text, sizeof text, "%lu MB", static_cast<unsigned long>(static_cast<uint32_t>(memoryMB)));
    Memory = text;
  }
  Resolution = ReplaceQuotes(std::move(resolution));
}

void CPrinterEntry::Set(std::string printerDesc, std::string driver, std::string port) {
  PrinterDesc = ReplaceQuotes(std::move(printerDesc));
  Driver = ReplaceQuotes(std::move(driver));
  Port = ReplaceQuotes(std::move(port));
}

void CNetworkAdapter::Set(int32_t index, std::string description, std::string type,
                          std::string typeMIB, std::string speed, std::string hwAddr,
                          std::string status) {
  Index = index;
  Description = ReplaceQuotes(std::move(description));
  Type = ReplaceQuotes(std::move(type));
  TypeMIB = ReplaceQuotes(std::move(typeMIB));
  Speed = ReplaceQuotes(std::move(speed));
  HWAddr = ReplaceQuotes(std::move(hwAddr));
  Status = ReplaceQuotes(std::move(status));
}

// Set does not touch these two fields, so an adapter that is filled again keeps its old address
// until this is called.
void CNetworkAdapter::SetAddress(std::string ipAddr, std::string ipNetMask) {
  IPAddr = ReplaceQuotes(std::move(ipAddr));
  IPNetMask = ReplaceQuotes(std::move(ipNetMask));
}

void CBiosData::Set(std::string systemManufacturer, std::string systemModel,
                    std::string serialNumber, std::string machineType,
                    std::string biosManufacturer, std::string biosVersion, std::string biosDate) {
  SystemManufacturer = ReplaceQuotes(std::move(systemManufacturer));
  SystemModel = ReplaceQuotes(std::move(systemModel));
  SerialNumber = ReplaceQuotes(std::move(serialNumber));
  MachineType = ReplaceQuotes(std::move(machineType));
  BIOSManufacturer = ReplaceQuotes(std::move(biosManufacturer));
  BIOSVersion = ReplaceQuotes(std::move(biosVersion));
  BIOSDate = ReplaceQuotes(std::move(biosDate));
}

void CComputer::SetExecutionTime(std::time_t start, std::time_t end) {
  const long s = static_cast<long>(end - start);
  // Whole days are dropped from the hours. For 90061 seconds this is 25 - 1 * 24 = 1, the minutes
  // are 1501 - 25 * 60 = 1 and the seconds 1, giving "01:01:01".
  const long hours = s / 3600 - (s / 86400) * 24;
  const long minutes = s / 60 - (s / 3600) * 60;
  const long seconds = s % 60;
  char text[64];
  std::snprintf(text, sizeof text, "%.02ld:%.02ld:%.02ld", hours, minutes, seconds);
  ExecutionTime = text;
}

void CCommentsData::Reset() {
  *this = CCommentsData();
  // The date must be set after the assignment above, which would overwrite it. A reset entry thus
  // starts with today as its purchase date.
  BuyDate = LocalDate(std::time(nullptr));
}

// A missing date gives this fixed text, not an empty one.
std::string CCommentsData::BuyDateText() const { return BuyDate ? FormatDate(*BuyDate) : "1900-1-1"; }

}  // namespace trevlo
