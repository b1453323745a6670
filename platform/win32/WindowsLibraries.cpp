/*
 * Loads Windows system libraries at run time and wraps them in objects that look up exported
 * functions by name at the moment of use. A library that does not load gives the caller a null
 * pointer; a failed lookup shows in the result, such as an empty optional or false. The wrapper
 * owns its module, so a function address is good only while the wrapper lives. The PSAPI wrapper
 * also keeps process handles between calls: OpenProcess must succeed for a process id before its
 * modules can be listed or named.
 */
#include "platform/win32/WindowsLibraries.h"

// winsock2.h before windows.h, as its header asks.
#include <winsock2.h>
#include <windows.h>
#include <tlhelp32.h>

#include <cstring>
#include <map>

#include "platform/win32/WideText.h"

namespace trevlo {

namespace {

// A library loaded by name, unloaded with the object.
class CLoadedLibrary {
 public:
  // A failed load leaves m_module null, which Loaded, Find and the destructor each test.
  explicit CLoadedLibrary(const wchar_t* name) : m_module(::LoadLibraryW(name)) {}
  ~CLoadedLibrary() {
    if (m_module) ::FreeLibrary(m_module);
  }
  // A copy would call FreeLibrary twice for one LoadLibraryW.
  CLoadedLibrary(const CLoadedLibrary&) = delete;
  CLoadedLibrary& operator=(const CLoadedLibrary&) = delete;
  bool Loaded() const { return m_module != nullptr; }
  template <typename Function>
  Function Find(const char* name) const {
    // The result goes through void* because GetProcAddress returns one generic function type.
    // Nothing checks the cast: Function must match the export's parameters and its calling
    // convention, hence WINAPI in the types used for calls.
    return m_module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(m_module, name))) : nullptr;
  }

 private:
  HMODULE m_module;
};

// The level 101 record as NetServerGetInfo lays it out in memory. The buffer is read through this
// type, so the order and types of the fields must stay, even for those not used here.
struct ServerInfo101 {
  DWORD platformId;
  wchar_t* name;
  DWORD versionMajor;
  DWORD versionMinor;
  DWORD type;
  wchar_t* comment;
};

class CNetApi32 final : public INetApi32 {
 public:
  CNetApi32() : m_library(L"netapi32.dll") {}
  bool Loaded() const { return m_library.Loaded(); }
  bool HasFunction(const std::string& name) const override {
    // Only the address is compared with null, so the placeholder type void() does no harm: nothing
    // is called through it.
    return m_library.Find<void (*)()>(name.c_str()) != nullptr;
  }
  std::optional<CServerInfo101> NetServerGetInfo101() override {
    using GetInfo = DWORD(WINAPI*)(wchar_t*, DWORD, BYTE**);
    using Free = DWORD(WINAPI*)(void*);
    const auto getInfo = m_library.Find<GetInfo>("NetServerGetInfo");
    const auto free = m_library.Find<Free>("NetApiBufferFree");
    BYTE* buffer = nullptr;
    // The null server name asks about the local computer. Both functions are required before the
    // call, since a buffer obtained without NetApiBufferFree could not be given back.
    if (!getInfo || !free || getInfo(nullptr, 101, &buffer) != 0 || !buffer) return std::nullopt;
    const auto* info = reinterpret_cast<const ServerInfo101*>(buffer);
    CServerInfo101 result;
    result.type = info->type;
    // The comment lies inside the buffer, so it is converted to a string of its own before the
    // buffer is freed.
    if (info->comment) result.comment = Narrow(info->comment);
    free(buffer);
    return result;
  }

 private:
  CLoadedLibrary m_library;
};

class CWsock32 final : public IWsock32 {
 public:
  CWsock32() : m_library(L"wsock32.dll") {}
  bool Loaded() const { return m_library.Loaded(); }
  bool HasFunction(const std::string& name) const override {
    return m_library.Find<void (*)()>(name.c_str()) != nullptr;
  }
  bool WSAStartup(uint16_t requested, uint16_t& granted) override {
    using Startup = int(WINAPI*)(WORD, WSADATA*);
    const auto startup = m_library.Find<Startup>("WSAStartup");
    WSADATA data{};
    if (!startup || startup(requested, &data) != 0) return false;
    // Success does not promise the requested version: Winsock may settle on a lower one, so the
    // caller gets wVersion to compare. Each successful start needs its own WSACleanup.
    granted = data.wVersion;
    return true;
  }
  void WSACleanup() override {
    if (const auto cleanup = m_library.Find<int(WINAPI*)()>("WSACleanup")) cleanup();
  }
  std::optional<std::string> GetHostName() override {
    const auto getName = m_library.Find<int(WINAPI*)(char*, int)>("gethostname");
    char name[256] = {};
    if (!getName || getName(name, sizeof name) != 0) return std::nullopt;
    return std::string(name);
  }
  std::optional<CHostEntry> GetHostByName(const std::string& name) override {
    const auto byName = m_library.Find<hostent*(WINAPI*)(const char*)>("gethostbyname");
    const hostent* entry = byName ? byName(name.c_str()) : nullptr;
    if (!entry) return std::nullopt;
    CHostEntry result;
    result.addressLength = entry->h_length;
    // The list ends at a null pointer, and each address is h_length bytes long, 4 for IPv4. The
    // bytes are copied because Winsock owns the hostent and may overwrite it at the thread's next
    // call.
    for (char** address = entry->h_addr_list; address && *address; ++address) {
      result.addresses.emplace_back(reinterpret_cast<uint8_t*>(*address),
                                    reinterpret_cast<uint8_t*>(*address) + entry->h_length);
    }
    return result;
  }
  std::string InetNtoa(const std::array<uint8_t, 4>& address) override {
    const auto ntoa = m_library.Find<char*(WINAPI*)(in_addr)>("inet_ntoa");
    in_addr value{};
    // The array is already in network byte order, as in_addr wants it, so the bytes are copied
    // without a swap.
    std::memcpy(&value, address.data(), 4);
    const char* text = ntoa ? ntoa(value) : nullptr;
    return text ? text : "";
  }

 private:
  CLoadedLibrary m_library;
};

class CToolhelp32 final : public IToolhelp32 {
 public:
  // kernel32.dll is present in every Win32 process, so this class offers no Loaded and its factory
  // does not test for one.
  CToolhelp32() : m_library(L"kernel32.dll") {}
  bool HasFunction(const std::string& name) const override {
    return m_library.Find<void (*)()>(name.c_str()) != nullptr;
  }
  std::optional<std::vector<uint32_t>> Processes() override {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<uint32_t> ids;
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless dwSize holds the size of the record.
    entry.dwSize = sizeof entry;
    // The walk stops at the first FALSE, which normally means the end of the list. No value at all
    // is returned only when the snapshot itself could not be taken.
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
      ids.push_back(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
    return ids;
  }
  std::optional<std::vector<std::string>> Modules(uint32_t process) override {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process);
    if (snapshot == INVALID_HANDLE_VALUE) return std::nullopt;
    std::vector<std::string> paths;
    MODULEENTRY32W entry{};
    // As with processes, the size must be set before the first call.
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Module32FirstW(snapshot, &entry); more; more = ::Module32NextW(snapshot, &entry)) {
      paths.push_back(Narrow(entry.szExePath));
    }
    ::CloseHandle(snapshot);
    return paths;
  }

 private:
  CLoadedLibrary m_library;
};

// PSAPI's functions by their exported names; psapi.h is not included, since
// it makes EnumProcesses and EnumProcessModules macros of other names.
class CPsapi final : public IPsapi {
 public:
  CPsapi() : m_library(L"psapi.dll") {}
  // Closes the handles that were never passed to CloseProcess.
  ~CPsapi() override {
    for (const auto& [id, handle] : m_open) ::CloseHandle(handle);
  }
  bool Loaded() const { return m_library.Loaded(); }
  bool HasFunction(const std::string& name) const override {
    return m_library.Find<void (*)()>(name.c_str()) != nullptr;
  }
  bool ListProcesses(size_t capacity, std::vector<uint32_t>& ids, size_t& needed) override {
    const auto enumerate = m_library.Find<BOOL(WINAPI*)(DWORD*, DWORD, DWORD*)>("EnumProcesses");
    std::vector<DWORD> buffer(capacity);
    DWORD bytes = 0;
    if (!enumerate || !enumerate(buffer.data(), static_cast<DWORD>(capacity * sizeof(DWORD)), &bytes)) return false;
    // EnumProcesses reports the bytes it wrote, not the bytes it would have liked: with room for
    // 256 ids, needed stops at 256 however many processes run. A result equal to capacity may
    // therefore be cut short, and the caller should ask again with more room.
    needed = bytes / sizeof(DWORD);
    ids.assign(buffer.begin(), buffer.begin() + std::min(needed, capacity));
    return true;
  }
  bool OpenProcess(uint32_t process) override {
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process);
    if (!handle) return false;
    // Opening an id again replaces its handle, and the old one is closed so that it does not leak.
    // If the new open fails, the earlier handle stays in use.
    if (const auto old = m_open.find(process); old != m_open.end()) ::CloseHandle(old->second);
    m_open[process] = handle;
    return true;
  }
  void CloseProcess(uint32_t process) override {
    if (const auto open = m_open.find(process); open != m_open.end()) {
      ::CloseHandle(open->second);
      m_open.erase(open);
    }
  }
  bool ListProcessModules(uint32_t process, size_t capacity, std::vector<uint64_t>& modules,
                          size_t& needed) override {
    const auto enumerate = m_library.Find<BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*)>("EnumProcessModules");
    const auto open = m_open.find(process);
    if (!enumerate || open == m_open.end()) return false;
    std::vector<HMODULE> buffer(capacity);
    DWORD bytes = 0;
    if (!enumerate(open->second, buffer.data(), static_cast<DWORD>(capacity * sizeof(HMODULE)), &bytes)) {
      return false;
    }
    // Unlike EnumProcesses, this call reports the full size even when the buffer is too small.
    // With 8-byte handles, capacity 4 and 10 modules, bytes is 80, needed becomes 10 and only the
    // 4 handles received are copied.
    needed = bytes / sizeof(HMODULE);
    modules.clear();
    for (size_t i = 0; i < std::min(needed, capacity); ++i) {
      // Handles travel as 64-bit numbers, whatever the pointer size; ModuleFileName turns them
      // back.
      modules.push_back(reinterpret_cast<uintptr_t>(buffer[i]));
    }
    return true;
  }
  std::optional<std::string> ModuleFileName(uint32_t process, uint64_t module) override {
    const auto name = m_library.Find<DWORD(WINAPI*)(HANDLE, HMODULE, wchar_t*, DWORD)>("GetModuleFileNameExW");
    const auto open = m_open.find(process);
    if (!name || open == m_open.end()) return std::nullopt;
    wchar_t path[MAX_PATH + 1];
    const DWORD length =
        name(open->second, reinterpret_cast<HMODULE>(static_cast<uintptr_t>(module)), path, MAX_PATH + 1);
    if (length == 0) return std::nullopt;
    // The length leaves out the terminating zero, so the view covers just the path.
    return Narrow(std::wstring_view(path, length));
  }

 private:
  CLoadedLibrary m_library;
  std::map<uint32_t, HANDLE> m_open;
};

template <typename Library>
std::unique_ptr<Library> LoadedOrNull() {
  auto library = std::make_unique<Library>();
  // Returning null destroys the wrapper, so a caller holding a pointer knows the library is
  // loaded.
  if (!library->Loaded()) return nullptr;
  return library;
}

}  // namespace

std::unique_ptr<INetApi32> CWin32Libraries::LoadNetApi32() { return LoadedOrNull<CNetApi32>(); }
std::unique_ptr<IWsock32> CWin32Libraries::LoadWsock32() { return LoadedOrNull<CWsock32>(); }
std::unique_ptr<IToolhelp32> CWin32Libraries::Toolhelp32() { return std::make_unique<CToolhelp32>(); }
std::unique_ptr<IPsapi> CWin32Libraries::LoadPsapi() { return LoadedOrNull<CPsapi>(); }

std::optional<bool> CWin32Libraries::IsWow64Process() {
  using IsWow64 = BOOL(WINAPI*)(HANDLE, BOOL*);
  // GetModuleHandleW adds no reference to the module, so there is nothing to free.
  const auto isWow64 = reinterpret_cast<IsWow64>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "IsWow64Process")));
  BOOL wow64 = FALSE;
  // No value means that the function is absent or failed, which differs from false, the answer for
  // a process not running under WOW64.
  if (!isWow64 || !isWow64(::GetCurrentProcess(), &wow64)) return std::nullopt;
  return wow64 != FALSE;
}

}  // namespace trevlo
