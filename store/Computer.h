// The inventory record of one computer: the Hardware fields in column order,
// the five lists and the BIOS block. Plain data; the setters named by the
// record's rules replace each double quote of their texts by an apostrophe,
// everything else is assigned as delivered.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace trevlo {

// Replaces every '"' by '\''.
std::string ReplaceQuotes(std::string text);

// "N/A" fills a value that could not be read.
inline constexpr const char* kNotAvailable = "N/A";

struct CAppResult {
  int32_t AppID = 0;
  std::string Filepath;  // folder of the file, ending in a separator
  std::string Filename;
  uint32_t Filesize = 0;
  std::string Fileversion;  // "Company;Product;Description;Version", "N/A" or empty

  void Set(int32_t appID, std::string filepath, std::string filename, uint32_t filesize,
           std::string fileversion);
};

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

struct CGraphicAdapter {
  std::string AdapterDesc;
  std::string Chipset;
  std::string Memory;  // "%lu MB" or "N/A"
  std::string Resolution;

  // memoryMB -1 means the size is not known.
  void Set(std::string adapterDesc, std::string chipset, int32_t memoryMB, std::string resolution);
};

struct CPrinterEntry {
  std::string PrinterDesc;
  std::string Driver;
  std::string Port;

  void Set(std::string printerDesc, std::string driver, std::string port);
};

struct CNetworkAdapter {
  int32_t Index = 0;  // attaches IP addresses to the interface; never stored
  std::string Description;
  std::string Type;
  std::string TypeMIB;
  std::string Speed;
  std::string HWAddr;
  std::string Status;
  std::string IPAddr = kNotAvailable;
  std::string IPNetMask = kNotAvailable;

  void Set(int32_t index, std::string description, std::string type, std::string typeMIB,
           std::string speed, std::string hwAddr, std::string status);
  void SetAddress(std::string ipAddr, std::string ipNetMask);
};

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

// The Comments row of a device: purchase, warranty, owner, place and notes,
// entered in the manager.
struct CCommentsData {
  std::optional<Date> BuyDate;  // nothing when the date is not valid
  std::string WarantyProvider;
  int32_t WarantyLength = 0;
  std::string WarantyComments;
  std::string PrimaryUser;
  std::string Location;
  std::string Comments;

  // Today as purchase date, everything else empty.
  void Reset();
  void SetBuyDate(std::optional<Date> date) { BuyDate = date; }
  void SetWarantyProvider(std::string text) { WarantyProvider = ReplaceQuotes(std::move(text)); }
  void SetWarantyLength(int32_t length) { WarantyLength = length; }
  void SetWarantyComments(std::string text) { WarantyComments = ReplaceQuotes(std::move(text)); }
  void SetPrimaryUser(std::string text) { PrimaryUser = ReplaceQuotes(std::move(text)); }
  void SetLocation(std::string text) { Location = ReplaceQuotes(std::move(text)); }
  void SetComments(std::string text) { Comments = ReplaceQuotes(std::move(text)); }
  // The purchase date for the database: "%Y-%m-%d", or "1900-1-1" when not valid.
  std::string BuyDateText() const;
};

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

// Device kinds the agents write.
enum DeviceKind : uint32_t { kWorkstation = 0, kServer = 1, kPortable = 2 };

}  // namespace trevlo
