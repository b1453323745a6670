// The Windows system libraries that the Windows-family probes load by name
// and whose functions they look up one by one: netapi32 (server information),
// wsock32 (host name resolution) and kernel32's IsWow64Process. A library
// object stands for the loaded library; destroying it unloads it. Linux has
// none of them, so only tests (fakes) and a Win32 build implement these.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trevlo {

// Server information at level 101.
struct CServerInfo101 {
  uint32_t type = 0;  // SV_TYPE_* bits
  std::string comment;  // the computer's description, converted from wide characters
};

class INetApi32 {
 public:
  virtual ~INetApi32() = default;
  // "NetServerGetInfo", "NetApiBufferFree".
  virtual bool HasFunction(const std::string& name) const = 0;
  // NetServerGetInfo for the local computer at level 101; nothing when it fails.
  // The buffer is freed by the implementation.
  virtual std::optional<CServerInfo101> NetServerGetInfo101() = 0;
};

struct CHostEntry {
  int addressLength = 4;
  std::vector<std::vector<uint8_t>> addresses;  // in answer order
};

class IWsock32 {
 public:
  virtual ~IWsock32() = default;
  // "WSAStartup", "gethostname", "gethostbyname", "inet_ntoa", "WSACleanup".
  virtual bool HasFunction(const std::string& name) const = 0;
  // Asks for a version (low byte major, high byte minor); false when the
  // start fails, else the granted version.
  virtual bool WSAStartup(uint16_t requested, uint16_t& granted) = 0;
  virtual void WSACleanup() = 0;
  virtual std::optional<std::string> GetHostName() = 0;
  virtual std::optional<CHostEntry> GetHostByName(const std::string& name) = 0;
  virtual std::string InetNtoa(const std::array<uint8_t, 4>& address) = 0;
};

// The tool-help snapshot functions of kernel32 (the 9x family).
class IToolhelp32 {
 public:
  virtual ~IToolhelp32() = default;
  // "CreateToolhelp32Snapshot", "Process32First", "Process32Next", "Module32First", "Module32Next".
  virtual bool HasFunction(const std::string& name) const = 0;
  // The running processes' ids; nothing when the snapshot fails.
  virtual std::optional<std::vector<uint32_t>> Processes() = 0;
  // The full paths of a process's modules; nothing when its snapshot fails.
  virtual std::optional<std::vector<std::string>> Modules(uint32_t process) = 0;
};

// PSAPI (the NT family).
class IPsapi {
 public:
  virtual ~IPsapi() = default;
  // "EnumProcesses", "EnumProcessModules", "GetModuleFileNameExA".
  virtual bool HasFunction(const std::string& name) const = 0;
  // EnumProcesses into a buffer of capacity ids; the ids it holds, and the
  // count the system needed (more than capacity when the buffer was short).
  virtual bool ListProcesses(size_t capacity, std::vector<uint32_t>& ids, size_t& needed) = 0;
  // Opens a process for query and memory read; false when that is refused.
  virtual bool OpenProcess(uint32_t process) = 0;
  virtual void CloseProcess(uint32_t process) = 0;
  // EnumProcessModules of an open process, as for EnumProcesses.
  virtual bool ListProcessModules(uint32_t process, size_t capacity, std::vector<uint64_t>& modules,
                                  size_t& needed) = 0;
  virtual std::optional<std::string> ModuleFileName(uint32_t process, uint64_t module) = 0;
};

class IWindowsLibraries {
 public:
  virtual ~IWindowsLibraries() = default;
  // Null when the library cannot be loaded.
  virtual std::unique_ptr<INetApi32> LoadNetApi32() = 0;
  virtual std::unique_ptr<IWsock32> LoadWsock32() = 0;
  // IsWow64Process for the current process; nothing when the function is missing.
  virtual std::optional<bool> IsWow64Process() = 0;
  // kernel32's tool-help functions (always loaded), and PSAPI (null when it
  // cannot be loaded).
  virtual std::unique_ptr<IToolhelp32> Toolhelp32() = 0;
  virtual std::unique_ptr<IPsapi> LoadPsapi() = 0;
};

}  // namespace trevlo
