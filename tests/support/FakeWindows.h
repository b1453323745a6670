// Windows answers for the Windows-family code: a version query and the
// libraries it loads by name.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/OsVersion.h"
#include "platform/WindowsLibraries.h"

namespace trevlo::test {

// The two answers are separate, so a test can leave the extended query without one and still
// answer the plain query. Both start empty, which means no answer.
class FakeOsVersion final : public IOsVersion {
 public:
  std::optional<COsVersionInfo> GetVersion(bool extended) override { return extended ? extendedAnswer : plainAnswer; }
  std::optional<COsVersionInfo> extendedAnswer;
  std::optional<COsVersionInfo> plainAnswer;
};

// The function names and the server information are independent: leaving a name out changes only
// HasFunction(), and NetServerGetInfo101() still returns what it was given.
class FakeNetApi32 final : public INetApi32 {
 public:
  FakeNetApi32(std::set<std::string> functions, std::optional<CServerInfo101> info)
      : m_functions(std::move(functions)), m_info(std::move(info)) {}
  bool HasFunction(const std::string& name) const override { return m_functions.count(name) > 0; }
  std::optional<CServerInfo101> NetServerGetInfo101() override { return m_info; }

 private:
  std::set<std::string> m_functions;
  std::optional<CServerInfo101> m_info;
};

class FakeWsock32 final : public IWsock32 {
 public:
  bool HasFunction(const std::string& name) const override { return functions.count(name) > 0; }
  // The granted version is written even when the start fails, but only a successful start is
  // counted, so a test can compare started with cleanedUp.
  bool WSAStartup(uint16_t requested, uint16_t& version) override {
    requestedVersion = requested;
    version = granted;
    if (startOk) ++started;
    return startOk;
  }
  void WSACleanup() override { ++cleanedUp; }
  std::optional<std::string> GetHostName() override { return hostName; }
  // Returns the same entry whatever name is asked for; the name is kept in resolved for the test
  // to check.
  std::optional<CHostEntry> GetHostByName(const std::string& name) override {
    resolved = name;
    return entry;
  }
  std::string InetNtoa(const std::array<uint8_t, 4>& a) override {
    return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." + std::to_string(a[3]);
  }

  std::set<std::string> functions = {"WSAStartup", "gethostname", "gethostbyname", "inet_ntoa", "WSACleanup"};
  bool startOk = true;
  // Winsock puts the major version in the low byte and the minor in the high byte, so this is
  // version 1.1.
  uint16_t granted = 0x0101;
  uint16_t requestedVersion = 0;
  std::optional<std::string> hostName = "WKS1";
  std::optional<CHostEntry> entry;
  std::string resolved;
  int started = 0;
  int cleanedUp = 0;
};

// A process list: each process with its module paths.
class FakeToolhelp32 final : public IToolhelp32 {
 public:
  bool HasFunction(const std::string& name) const override { return functions.count(name) > 0; }
  std::optional<std::vector<uint32_t>> Processes() override {
    // A failed snapshot gives no value, which differs from the empty list of a snapshot without
    // processes.
    if (!snapshotOk) return std::nullopt;
    std::vector<uint32_t> ids;
    // Process IDs are positions plus one: the first entry of modules is process 1. Modules()
    // subtracts the one again, and at() throws for an ID that was not handed out.
    for (size_t i = 0; i < modules.size(); ++i) ids.push_back(static_cast<uint32_t>(i + 1));
    return ids;
  }
  std::optional<std::vector<std::string>> Modules(uint32_t process) override { return modules.at(process - 1); }

  std::set<std::string> functions = {"CreateToolhelp32Snapshot", "Process32First", "Process32Next", "Module32First",
                                     "Module32Next"};
  bool snapshotOk = true;
  std::vector<std::vector<std::string>> modules;
};

// PSAPI over the same kind of process list; buffers are as short as asked.
class FakePsapi final : public IPsapi {
 public:
  bool HasFunction(const std::string& name) const override { return functions.count(name) > 0; }
  // Fills at most capacity IDs but always reports the full count. With three processes and a
  // capacity of 2, ids is {1, 2} and needed is 3, which tells the caller to ask again with more
  // room. Both are counts of elements, not bytes.
  bool ListProcesses(size_t capacity, std::vector<uint32_t>& ids, size_t& needed) override {
    if (!enumOk) return false;
    ids.clear();
    for (size_t i = 0; i < modules.size() && i < capacity; ++i) ids.push_back(static_cast<uint32_t>(i + 1));
    needed = modules.size();
    return true;
  }
  bool OpenProcess(uint32_t process) override { return !denied.count(process); }
  void CloseProcess(uint32_t) override { ++closed; }
  bool ListProcessModules(uint32_t process, size_t capacity, std::vector<uint64_t>& handles, size_t& needed) override {
    const auto& list = modules.at(process - 1);
    handles.clear();
    // A module handle is the index in the process's list, so 0 is a valid handle; ModuleFileName()
    // uses it as that index.
    for (size_t i = 0; i < list.size() && i < capacity; ++i) handles.push_back(i);
    needed = list.size();
    return true;
  }
  std::optional<std::string> ModuleFileName(uint32_t process, uint64_t module) override {
    return modules.at(process - 1).at(module);
  }

  std::set<std::string> functions = {"EnumProcesses", "EnumProcessModules", "GetModuleFileNameExA"};
  bool enumOk = true;
  std::set<uint32_t> denied;
  std::vector<std::vector<std::string>> modules;
  int closed = 0;
};

// Hands out the libraries a test has set up. The netapi32, toolhelp and psapi fakes are built anew
// from the current settings on each call, so later changes do not reach an object already handed
// out, nor do its counters come back. The wsock32 fake is shared through a pointer: the test owns
// it, must keep it alive while it is in use, and can read its counters directly.
class FakeLibraries final : public IWindowsLibraries {
 public:
  std::unique_ptr<INetApi32> LoadNetApi32() override {
    // Counts attempts, including those that find no library, whereas wsockLoads counts only the
    // loads that succeed.
    ++netapiLoads;
    if (!netapiPresent) return nullptr;
    return std::make_unique<FakeNetApi32>(netapiFunctions, serverInfo);
  }
  std::unique_ptr<IWsock32> LoadWsock32() override {
    if (!wsock) return nullptr;
    ++wsockLoads;
    return std::unique_ptr<IWsock32>(new Borrowed(*wsock, wsockUnloads));
  }
  std::optional<bool> IsWow64Process() override { return wow64; }
  std::unique_ptr<IToolhelp32> Toolhelp32() override {
    return toolhelp ? std::make_unique<FakeToolhelp32>(*toolhelp) : nullptr;
  }
  std::unique_ptr<IPsapi> LoadPsapi() override { return psapi ? std::make_unique<FakePsapi>(*psapi) : nullptr; }

  bool netapiPresent = true;
  std::set<std::string> netapiFunctions = {"NetServerGetInfo", "NetApiBufferFree"};
  std::optional<CServerInfo101> serverInfo;
  std::optional<bool> wow64;
  FakeWsock32* wsock = nullptr;
  std::optional<FakeToolhelp32> toolhelp;
  std::optional<FakePsapi> psapi;
  int netapiLoads = 0;
  int wsockLoads = 0;
  int wsockUnloads = 0;

 private:
  // Hands out the test's wsock32 and counts the unloads.
  class Borrowed final : public IWsock32 {
   public:
    Borrowed(FakeWsock32& real, int& unloads) : m_real(real), m_unloads(unloads) {}
    // Destroying the wrapper stands for unloading the library. The counter belongs to the
    // FakeLibraries that made the wrapper, so that object has to outlive it.
    ~Borrowed() override { ++m_unloads; }
    bool HasFunction(const std::string& name) const override { return m_real.HasFunction(name); }
    bool WSAStartup(uint16_t r, uint16_t& g) override { return m_real.WSAStartup(r, g); }
    void WSACleanup() override { m_real.WSACleanup(); }
    std::optional<std::string> GetHostName() override { return m_real.GetHostName(); }
    std::optional<CHostEntry> GetHostByName(const std::string& n) override { return m_real.GetHostByName(n); }
    std::string InetNtoa(const std::array<uint8_t, 4>& a) override { return m_real.InetNtoa(a); }

   private:
    FakeWsock32& m_real;
    int& m_unloads;
  };
};

}  // namespace trevlo::test
