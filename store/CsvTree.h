// The layout of the CSV tree: its folders, the name of a device's file in
// each, the files an import or a deletion removes, and the names the import
// gives an access log it takes aside. Every program that works in the tree
// takes these from here.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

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
// All eight, in the order a new installation makes them.
inline constexpr const char* kAll[] = {kHardware, kBios,     kResults,  kLogicalDrives,
                                       kNetwork,  kPrinters, kGraphics, kAccessLogs};

// The folder whose file lists a device for the import: an update holds it
// under its writer's lock from its turn to its end and replaces it last.
inline constexpr const char* kListing = kLogicalDrives;

// A device's inventory files, in the order they are removed: all of them
// when the device is deleted (its access log stays), all but the first,
// its Hardware file, once an import has stored them (the Hardware file
// carries the last check date for agents).
inline constexpr const char* kInventory[] = {kHardware, kLogicalDrives, kGraphics, kPrinters,
                                             kNetwork,  kResults,       kBios};
inline constexpr std::span<const char* const> kImported(std::begin(kInventory) + 1, std::end(kInventory));
}  // namespace csv_folder

// A folder's name without its separator ("Hardware").
constexpr std::string_view CsvFolderName(std::string_view folder) {
  return folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder;
}

// The settings and the catalog, at the top of the tree.
inline constexpr const char* kConfigCsv = "Config.csv";
inline constexpr const char* kAppsCsv = "Apps.csv";

// The name the store writes a device's file under, in every folder:
// "<device>.csv".
std::string CsvDeviceFileName(std::string_view device);

// Lines of a device's access log that are no entry, set aside by the import
// beside it: "<device>.csv.bad".
std::string CsvAsideFileName(std::string_view device);

// A device's access log taken aside by the import (a claim):
// "<device>.csv.<token>.ingest". CsvClaimOfFileName gives the device and the
// token of such a name (false for any other name; the token may be empty).
std::string CsvClaimFileName(std::string_view device, std::string_view token);
bool CsvClaimOfFileName(std::string_view name, std::string& device, std::string& token);

}  // namespace trevlo
