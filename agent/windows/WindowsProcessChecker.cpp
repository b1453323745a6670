/*
 * Tells whether a running process has a module whose path contains a given name. IsProcessRunning
 * lower-cases the name once and passes it to the walk for the platform, which lists the processes,
 * then the modules of each, and stops at the first match. A false result means either no match or
 * a failed check; only the log tells them apart.
 */
#include "WindowsProcessChecker.h"

#include "platform/TextUtil.h"

namespace trevlo {

namespace {

// 500 bytes of 32-bit ids: the first buffer's size. A busy computer runs more
// processes, and a large program loads more modules, so a short buffer is
// grown until the whole list fits (up to a bound no system reaches).
constexpr size_t kFirstCapacity = 125;
constexpr size_t kMostEntries = 1 << 20;

template <typename Enumerate, typename Entry>
bool EnumerateAll(Enumerate enumerate, std::vector<Entry>& entries) {
  // The capacity goes 125, 500, 2000 and so on up to 512000, the last step within the bound. For a
  // list of 300 entries the first call falls short and the second one fits. needed must count
  // entries, like capacity, not bytes.
  for (size_t capacity = kFirstCapacity; capacity <= kMostEntries; capacity *= 4) {
    size_t needed = 0;
    if (!enumerate(capacity, entries, needed)) return false;
    if (needed <= capacity) return true;
  }
  return false;
}

// lowerName must already be in lower case, as only the path is converted here. The match covers
// the whole path, so a folder name counts as well as a file name.
bool Contains(const std::string& path, const std::string& lowerName) {
  return ToLowerAscii(path).find(lowerName) != std::string::npos;
}

}  // namespace

bool CWindowsProcessChecker::IsProcessRunning(const std::string& name) {
  m_log.Printf("\tRetrieving Process <%s> status...", name.c_str());
  const std::string lowerName = ToLowerAscii(name);
  const std::optional<COsVersionInfo> version = m_version.GetVersion(false);
  if (!version) {
    m_log.Write("Failed in call to <GetVersionEx> function !\n");
    return false;
  }
  if (version->platformId == kPlatformWindows9x) return Windows9x(lowerName);
  if (version->platformId == kPlatformWindowsNT) return WindowsNT(lowerName);
  m_log.Write("Failed because unsupported OS !\n");
  return false;
}

bool CWindowsProcessChecker::Windows9x(const std::string& lowerName) {
  const std::unique_ptr<IToolhelp32> toolhelp = m_libraries.Toolhelp32();
  for (const char* function :
       {"CreateToolhelp32Snapshot", "Process32First", "Process32Next", "Module32First", "Module32Next"}) {
    // Without the library object the first function in the list is reported as missing, so there
    // is no separate line for that case.
    if (!toolhelp || !toolhelp->HasFunction(function)) {
      m_log.Printf("Failed to load <%s> function from KERNEL32.dll !\n", function);
      return false;
    }
  }
  const std::optional<std::vector<uint32_t>> processes = toolhelp->Processes();
  if (!processes) {
    m_log.Write("Failed in call to <CreateToolhelp32Snapshot> function from KERNEL32.dll !\n");
    return false;
  }
  bool found = false;
  for (uint32_t process : *processes) {
    if (found) break;
    // A process whose modules cannot be listed is passed over. The break leaves just the module
    // loop; the test of found at the top of the outer loop ends the search.
    if (const auto modules = toolhelp->Modules(process))
      for (const std::string& module : *modules)
        if ((found = Contains(module, lowerName))) break;
  }
  m_log.Write("OK.\n");
  return found;
}

bool CWindowsProcessChecker::WindowsNT(const std::string& lowerName) {
  const std::unique_ptr<IPsapi> psapi = m_libraries.LoadPsapi();
  if (!psapi) {
    m_log.Write("Failed to load <PSAPI.dll> !\n");
    return false;
  }
  for (const char* function : {"EnumProcesses", "EnumProcessModules", "GetModuleFileNameExA"}) {
    if (!psapi->HasFunction(function)) {
      m_log.Printf("Failed to load <%s> function from PSAPI.dll !\n", function);
      return false;
    }
  }
  std::vector<uint32_t> processes;
  if (!EnumerateAll([&](size_t capacity, std::vector<uint32_t>& ids, size_t& needed) {
        return psapi->ListProcesses(capacity, ids, needed);
      }, processes)) {
    m_log.Write("Failed in call to <EnumProcesses> function from PSAPI.dll !\n");
    return false;
  }
  bool found = false;
  for (uint32_t process : processes) {
    if (found) break;
    // Processes that cannot be opened are skipped without a log line, and they need no
    // CloseProcess.
    if (!psapi->OpenProcess(process)) continue;
    std::vector<uint64_t> modules;
    if (EnumerateAll([&](size_t capacity, std::vector<uint64_t>& handles, size_t& needed) {
          return psapi->ListProcessModules(process, capacity, handles, needed);
        }, modules)) {
      for (uint64_t module : modules) {
        const std::optional<std::string> path = psapi->ModuleFileName(process, module);
        // This break must stay a break: a return here would leave the process open, as
        // CloseProcess follows the module loop.
        if (path && (found = Contains(*path, lowerName))) break;
      }
    }
    psapi->CloseProcess(process);
  }
  // OK means the search ran to its end, whether or not the name was found.
  m_log.Write("OK.\n");
  return found;
}

}  // namespace trevlo
