// The store that needs no database: a folder tree of semicolon-separated
// files, one per computer and table, and the two settings files.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileException.h"
#include "platform/TreePath.h"
#include "store/CsvTree.h"
#include "store/Interact.h"

namespace trevlo {

// The device a file of the tree stands for: its name without ".csv" (in any
// letter case), as UTF-8 (a name that is not UTF-8 was written by Windows
// and is read as Windows-1252). Empty for a name without ".csv".
std::string CsvDeviceOfFileName(std::string_view fileName);

// The regular files of a folder of the tree (names as they are; only those
// ending in ".csv", any letter case, can be a device's file: the writers'
// temporary files "<name>.<random>.tmp" and the import tool's claims never
// are). refused, when given, gets why an entry named *.csv that is no
// regular file, or the folder itself, was left out; a missing folder is
// empty.
std::vector<std::string> CsvFilesIn(const CTreePath& folder, std::vector<CFileException>* refused = nullptr);

// The devices of a tree: those of root's LogicalDrives/*.csv (regular files
// only), each once, names that differ only in letter case being one device
// (as the database compares them), in name order with letter case ignored.
// refused, when given, gets why an entry named *.csv that is no regular file
// (or the folder itself) was left out.
std::vector<std::string> CsvDevicesIn(const std::string& root, std::vector<CFileException>* refused = nullptr);

// A device of a tree as the import finds it.
struct CCsvDevice {
  std::string name;
  bool listed;  // it has a LogicalDrives file, else only an access log
};

// The devices of a tree to import: those of CsvDevicesIn and those that
// have only an access log (AccessLogs/<device>.csv), each once, in name
// order with letter case ignored. refused as for CsvDevicesIn, both
// folders'.
std::vector<CCsvDevice> CsvImportDevicesIn(const std::string& root, std::vector<CFileException>* refused = nullptr);

class CCsvInteract : public CInteract {
 public:
  using CInteract::CInteract;

  bool Open(const std::string& folder) override;
  bool IsOpen() const override { return true; }
  void Close() override {}
  bool UpdateComputer(const CComputer& computer) override;
  bool AddAccessLog(const CAccessLog& entry) override;
  int GetKind() const override { return kStoreCsv; }
  bool LoadSettings() override;
  Date GetLastInventoryDate(const std::string& machineID) override;
  bool LoadApplications(CApplicationList& list) override;

  // Reads the computer whose MachineID the caller has set, then deletes its
  // list and BIOS files (the Hardware file stays for later agent runs).
  bool LoadComputer(CComputer& computer);
  // The two halves of LoadComputer, for a caller that deletes the files only
  // once it has stored what they held.
  bool ReadComputer(CComputer& computer);
  void DeleteComputerFiles(const std::string& machineID);

  // A device deleted from the inventory: its inventory files (not its access
  // log), each under the name the store writes, up to the first that is not
  // there or cannot be removed.
  void DeleteDeviceFiles(const std::string& machineID);
  // A device whose next agent run takes its inventory: its Hardware file
  // replaced by a line with nothing but the device and the never date as its
  // last check date. False when it cannot be written.
  bool ForceInventory(const std::string& machineID);

  // Reads a BIOS line file into the block; the last good line wins. failed,
  // when given, tells a file that is there but could not be read (a missing
  // file or a bad line is no such failure).
  bool ReadBiosFile(const CTreePath& path, CBiosData& bios, bool* failed = nullptr);

  // The device's file in folder, for reading and removing: the file it is
  // written to, unless only another spelling of it is there (".CSV", other
  // letter case, the name in Windows-1252), which is then the device's file.
  // Every path is inside the tree (the folder given to Open).
  CTreePath ComputerFilePath(const char* folder, const std::string& machineID) const;
  // The file the store writes: folder + MachineID + ".csv" in the tree.
  CTreePath WrittenFilePath(const char* folder, const std::string& machineID) const;

 private:
  bool RefuseMachineID(const std::string& machineID);
  bool WriteFile(const char* folder, const std::string& machineID, const std::string& text);
  template <typename Entry>
  bool ReadList(const char* what, const char* folder, const std::string& machineID,
                std::vector<Entry>& list, bool required);
  bool ReadHardware(CComputer& computer);

  // Per folder, the files by device, letter case ignored; made at the first
  // device whose file is not under its own spelling.
  mutable std::map<std::string, std::map<std::string, std::string>> m_spellings;
};

}  // namespace trevlo
