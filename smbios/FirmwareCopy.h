// The copy of the firmware facts that TrevloFirmware makes at boot, as root,
// for the agents that run as ordinary users: the kernel's SMBIOS entry point
// and table (sys/firmware/dmi/tables/) and its dmi/id values
// (sys/class/dmi/id/), some of which only root may read, side by side in one
// folder below the readers' root. Readers take it only where the kernel's own
// file cannot be read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevlo {

// Below a root folder ("/" on a live system); each ends in a separator.
inline constexpr const char* kFirmwareCopyFolder = "run/trevlo-inventory/firmware/";
inline constexpr const char* kKernelTablesFolder = "sys/firmware/dmi/tables/";
inline constexpr const char* kKernelDmiIdFolder = "sys/class/dmi/id/";

// The two files of the kernel's tables folder, copied under the same names.
inline constexpr const char* kEntryPointFile = "smbios_entry_point";
inline constexpr const char* kTableFile = "DMI";

// The value files of the kernel's dmi/id folder that the copy holds.
const std::vector<std::string>& DmiIdValueNames();

// One file of the copy below root, or nothing when it cannot be read. The
// copy's folders are entered and the file opened without following a
// symbolic link; only a regular file is read (a FIFO or device is never
// waited on).
std::optional<std::string> ReadFirmwareCopyFile(const std::string& root, std::string_view name);

}  // namespace trevlo
