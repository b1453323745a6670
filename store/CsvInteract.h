// The store that needs no database: a folder tree of semicolon-separated
// files, one per computer and table, and the two settings files.
#pragma once

#include <string>
#include <vector>

#include "store/Interact.h"

namespace trevlo {

// The folders of the tree, each with its trailing separator.
namespace csv_folder {
inline constexpr const char* kHardware = "Hardware/";
inline constexpr const char* kLogicalDrives = "LogicalDrives/";
inline constexpr const char* kResults = "Results/";
inline constexpr const char* kGraphics = "Graphics/";
inline constexpr const char* kPrinters = "Printers/";
inline constexpr const char* kNetwork = "Network/";
inline constexpr const char* kBios = "BIOS/";
inline constexpr const char* kAccessLogs = "AccessLogs/";
}  // namespace csv_folder

// The devices of a tree: the names of root's LogicalDrives/*.csv (".csv" in
// any letter case, regular files only), in name order with letter case ignored.
std::vector<std::string> CsvDevicesIn(const std::string& root);

inline constexpr const char* kConfigCsv = "Config.csv";
inline constexpr const char* kAppsCsv = "Apps.csv";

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

  // Reads a BIOS line file into the block; the last good line wins. failed,
  // when given, tells a file that is there but could not be read (a missing
  // file or a bad line is no such failure).
  bool ReadBiosFile(const std::string& path, CBiosData& bios, bool* failed = nullptr);

  // R + folder + MachineID + ".csv".
  std::string ComputerFilePath(const char* folder, const std::string& machineID) const;

 private:
  bool RefuseMachineID(const std::string& machineID);
  bool WriteFile(const char* folder, const std::string& machineID, const std::string& text);
  template <typename Entry>
  bool ReadList(const char* what, const char* folder, const std::string& machineID,
                std::vector<Entry>& list, bool required);
  bool ReadHardware(CComputer& computer);
};

}  // namespace trevlo
