// DriverInstaller: puts the physical-memory driver in place, or takes it away.
// On the NT family the driver file is copied from the program's folder into
// the system folder and registered; on the 9x family copying is all there is.
// Any other platform (Linux among them, which needs no driver) is refused.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/OsVersion.h"
#include "smbios/PhysicalMemory.h"

namespace trevlo {

// The application title (string 57344).
inline constexpr const char* kDriverInstallerTitle = "Doduv EveRE Driver for Trevlo Inventory";

struct CInstallerOptions {
  bool help = false;    // "-help", "/help", "-h", "/h"
  bool silent = false;  // "-silent", "/silent", "-s", "/s": nothing is printed
  bool remove = false;  // "-remove", "/remove", "-r", "/r": remove only
};

// In any letter case; programPath as the program was started.
CInstallerOptions InstallerOptions(const std::string& programPath, const std::string& arguments);

// The folder part of the program's path: up to its last "\", ":" or "/".
std::string ExecutionFolder(const std::string& programPath);

struct CInstallerServices {
  std::optional<std::string> programPath;   // the program file's full path
  std::optional<std::string> systemFolder;  // without a final separator
  IOsVersion& version;
  IPhysicalMemory& driver;  // its two driver operations
};

class CDriverInstaller {
 public:
  CDriverInstaller(const CInstallerServices& services, std::function<void(const std::string&)> print)
      : m_services(services), m_print(std::move(print)) {}

  // The usage text; or the removal alone; or a silent removal (its result
  // ignored) and the installation. The exit code: 0 success, 1 failure.
  int Run(const CInstallerOptions& options);
  int Install(bool silent);
  int Remove(bool silent);

 private:
  std::optional<uint32_t> Platform() const;
  void Say(const std::string& text) const;

  CInstallerServices m_services;
  std::function<void(const std::string&)> m_print;
  bool m_silent = false;
};

}  // namespace trevlo
