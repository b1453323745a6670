/*
 * Installs or removes the driver in a fixed order of steps, each failure ending in a message and
 * exit code 1 unless noted below. Run picks the operation from the options; Install and Remove
 * both ask Platform first, which checks what they share and decides which of the two driver files
 * is meant. Messages go through Say, which follows the m_silent set by the operation last begun.
 */
#include "DriverInstaller.h"

#include <filesystem>

#include "platform/FileName.h"
#include "platform/TextUtil.h"
#include "smbios/ToolOptions.h"

namespace trevlo {

namespace {

constexpr const char* kNtDriver = "WinIO.sys";
constexpr const char* k9xDriver = "WinIO.VxD";

std::string InFolder(const std::string& folder, const char* file) { return folder + kPathSeparator + file; }

}  // namespace

CInstallerOptions InstallerOptions(const std::string& programPath, const std::string& arguments) {
  // Lowering both texts first makes "/Silent" and "-S" reach the lookup as "/silent" and "-s".
  const std::string path = ToLowerAscii(programPath);
  const std::string rest = ToLowerAscii(arguments);
  // The short forms are found in the long ones too.
  return {HasToolOption(path, rest, "h"), HasToolOption(path, rest, "s"), HasToolOption(path, rest, "r")};
}

std::string ExecutionFolder(const std::string& programPath) {
  // The separator is kept: "C:\Tools\DriverInstaller.exe" is cut at index 8 and gives "C:\Tools\".
  // A bare file name gives an empty folder, which leaves the driver's path relative to the current
  // directory.
  const size_t cut = programPath.find_last_of(std::string("\\:") + kPathSeparator);
  return cut == std::string::npos ? std::string() : programPath.substr(0, cut + 1);
}

void CDriverInstaller::Say(const std::string& text) const {
  if (!m_silent) m_print(text);
}

int CDriverInstaller::Run(const CInstallerOptions& options) {
  // Help wins over the other options and prints through m_print directly, so it appears even
  // together with -silent.
  if (options.help) {
    m_print(Format("DriverInstaller copy and register WinIO driver on a computer.\n\n%s\n%s\n%s\n%s",
                   "Usage:", "\t-silent or /silent or -s or /s force the program to run in silent mode.",
                   "\t-remove or /remove or -r or /r force the program to unregister WinIO driver.",
                   "\t-help or /help or -h or /h show the program  usage.\n\n"));
    return 0;
  }
  if (options.remove) return Remove(options.silent);
  // The result is dropped because on a first installation there is nothing to remove and Remove
  // returns 1. It also leaves m_silent true, which Install sets anew.
  Remove(true);
  return Install(options.silent);
}

// The system folder, the version and a platform of the two families, as
// both operations need them; nothing, after its message, when one fails.
std::optional<uint32_t> CDriverInstaller::Platform() const {
  if (!m_services.systemFolder) {
    Say("Fatal Error: Unable to get System Directory !\n\n");
    return std::nullopt;
  }
  const std::optional<COsVersionInfo> version = m_services.version.GetVersion(false);
  if (!version) {
    Say("Fatal Error: Failed in call to <GetVersionEx> function !\n\n");
    return std::nullopt;
  }
  if (version->platformId != kPlatformWindows9x && version->platformId != kPlatformWindowsNT) {
    Say("Fatal Error: Failed because unsupported Operating System !\n\n");
    return std::nullopt;
  }
  return version->platformId;
}

int CDriverInstaller::Install(bool silent) {
  m_silent = silent;
  Say("Setting up WinIO driver...\n");
  if (!m_services.programPath) {
    Say("Fatal Error: Unable to get Execution Folder !\n\n");
    return 1;
  }
  const std::string folder = ExecutionFolder(*m_services.programPath);
  const std::optional<uint32_t> platform = Platform();
  if (!platform) return 1;
  // A failed copy is reported and the installation goes on: on the NT family
  // the driver may already be in place.
  const char* file = *platform == kPlatformWindowsNT ? kNtDriver : k9xDriver;
  // Platform returns a value only when systemFolder is set, so it can be dereferenced from here
  // on; Remove relies on the same.
  const std::string& systemFolder = *m_services.systemFolder;
  // No separator is added here because ExecutionFolder keeps its own, while the system folder
  // comes without one and needs InFolder.
  const std::string source = folder + file;
  const std::string target = InFolder(systemFolder, file);
  std::error_code error;
  if (!std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error))
    Say(Format("Fatal Error: Failed to copy driver <%s> in <%s> directory !\n\n", source.c_str(),
               systemFolder.c_str()));
  // Only the NT family registers the driver, by its path in the system folder, hence after the
  // copy.
  if (*platform == kPlatformWindowsNT && !m_services.driver.InstallWinIoDriver(target, false)) {
    Say("Fatal Error: Unable to register WinIO Driver !\n\n");
    return 1;
  }
  Say("WinIO driver successfully installed !\n\n");
  return 0;
}

int CDriverInstaller::Remove(bool silent) {
  m_silent = silent;
  Say("Removing WinIO driver...\n");
  const std::optional<uint32_t> platform = Platform();
  if (!platform) return 1;
  // Unregistering comes before deleting, and a failure returns here with the file still in place.
  if (*platform == kPlatformWindowsNT && !m_services.driver.RemoveWinIoDriver()) {
    Say("Fatal Error: Unable to unregister WinIO Driver !\n\n");
    return 1;
  }
  const std::string file =
      InFolder(*m_services.systemFolder, *platform == kPlatformWindowsNT ? kNtDriver : k9xDriver);
  std::error_code error;
  // remove also gives false without an error when the file does not exist, so a missing file
  // counts as a failure too.
  if (!std::filesystem::remove(file, error)) {
    Say(Format("WinIO Driver successfully unregistered, but file <%s> cannot be removed !\n\n",
               file.c_str()));
    return 1;
  }
  Say("WinIO driver successfully removed !\n\n");
  return 0;
}

}  // namespace trevlo
