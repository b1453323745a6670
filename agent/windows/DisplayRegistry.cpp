/*
 * Walks the registry for display adapters and appends what it finds to computer.Graphics. Retrieve
 * picks one of three walks by Windows version; each opens a fixed top key, goes down through the
 * sub-keys and hands the values of each adapter to Add. A top key that does not open ends the
 * walk, while a failure further down is logged and skips just that branch. Every key is opened
 * from the HKLM root, so the walks build the full path as they go and use it in the log lines too.
 */
#include "DisplayRegistry.h"

#include "agent/windows/DisplayPrinterValues.h"
#include "platform/TextUtil.h"

namespace trevlo {

namespace {

constexpr const char* kDisplayClassKey = "System\\CurrentControlSet\\Services\\Class\\Display";
constexpr const char* kEnumKey = "System\\CurrentControlSet\\Enum";
constexpr const char* kServicesKey = "System\\CurrentControlSet\\Services";
constexpr const char* kVideoKey = "System\\CurrentControlSet\\Control\\Video";

// The open failure lines: of a layout's top key, of the 9x layout's keys below
// it, and of the NT layouts' keys below it.
constexpr const char* kTopOpenFailed = "\tFailed in call to <RegOpenKeyEx> function for HKLM\\%s !\n";
constexpr const char* kOpenFailed = "\t\tFailed in call to <RegOpenKeyEx> function for HKLM\\%s !\n";
constexpr const char* kOpenFailedNT = "\t\tFailed in call to <RegOpenKeyEx> for HKLM\\%s !\n";

constexpr const char* kNoSubKey = "\tFailed in call to <RegEnumKeyEx> function to find subkey of HKLM\\%s.\n";

std::string Join(const std::string& key, const std::string& name) { return key + "\\" + name; }

// The value, or nothing after the failure line naming the key and the value.
template <typename Value>
std::optional<Value> Logged(IDebugLog& log, std::optional<Value> value, const std::string& path,
                            const char* name) {
  // The value passes through unchanged either way, so the three readers below can wrap their call
  // in this and leave the decision about a missing value to their caller.
  if (!value)
    log.Printf("\t\tFailed in call to <RegQueryValueEx> function for HKLM\\%s\\%s !\n", path.c_str(), name);
  return value;
}

}  // namespace

void CDisplayRegistry::Retrieve(const COsVersionInfo& version, CComputer& computer) {
  if (version.platformId == kPlatformWindows9x) {
    Windows9x(computer);
  } else if (version.majorVersion < 5 || (version.majorVersion == 5 && version.minorVersion == 0)) {
    WindowsNTEnum(computer);
  } else {
    WindowsNTVideo(computer);
  }
}

// One sub-key per adapter with its driver's description; the chip and the
// memory size in its INFO sub-key.
void CDisplayRegistry::Windows9x(CComputer& computer) {
  const std::unique_ptr<IRegistryKey> top = Open(kDisplayClassKey, kTopOpenFailed);
  if (!top) return;
  const std::vector<std::string> adapters = top->SubKeyNames();
  for (const std::string& name : adapters) {
    const std::string path = Join(kDisplayClassKey, name);
    const std::unique_ptr<IRegistryKey> key = Open(path, kOpenFailed);
    if (!key) continue;
    const std::optional<std::string> description = Text(*key, path, "DriverDesc");
    std::optional<std::string> chip;
    // -1 means the size is unknown. It stays so when the INFO key does not open, and the adapter
    // can still be added by its description alone.
    int32_t memoryMB = -1;
    const std::string infoPath = Join(path, "INFO");
    if (const std::unique_ptr<IRegistryKey> info = Open(infoPath, kOpenFailed)) {
      chip = Text(*info, infoPath, "ChipType");
      memoryMB = MemoryMB(*info, infoPath, "VideoMemory");
    }
    // The screen size is queried again for each adapter, so a failing query logs its line once per
    // adapter.
    Add(computer, description, chip, memoryMB, Resolution());
  }
  // Tests whether sub-keys were listed, not whether an adapter was added: the log ends with OK
  // even when each sub-key was skipped.
  Closing(!adapters.empty(), kDisplayClassKey);
}

// Bus, device and instance keys; a display instance names the service whose
// first device key holds the adapter's values.
void CDisplayRegistry::WindowsNTEnum(CComputer& computer) {
  const std::unique_ptr<IRegistryKey> top = Open(kEnumKey, kTopOpenFailed);
  if (!top) return;
  const std::vector<std::string> buses = top->SubKeyNames();
  for (const std::string& bus : buses) {
    const std::string busPath = Join(kEnumKey, bus);
    const std::unique_ptr<IRegistryKey> busKey = Open(busPath, kOpenFailedNT);
    if (!busKey) continue;
    // SubKeys returns an empty list after logging it, so a bus without devices needs no test here;
    // the loop simply does not run.
    for (const std::string& device : SubKeys(*busKey, busPath)) {
      const std::string devicePath = Join(busPath, device);
      const std::unique_ptr<IRegistryKey> deviceKey = Open(devicePath, kOpenFailedNT);
      if (!deviceKey) continue;
      for (const std::string& instance : SubKeys(*deviceKey, devicePath)) {
        const std::string instancePath = Join(devicePath, instance);
        const std::unique_ptr<IRegistryKey> instanceKey = Open(instancePath, kOpenFailedNT);
        if (!instanceKey) continue;
        const std::optional<std::string> deviceClass = Text(*instanceKey, instancePath, "Class");
        // Enum lists devices of other classes too, so this test keeps the walk to display
        // adapters. It comes before the Service query, which spares the other devices a failure
        // line for a value that is not needed.
        if (!deviceClass || !EqualsNoCase(*deviceClass, "Display")) continue;
        const std::optional<std::string> service = Text(*instanceKey, instancePath, "Service");
        if (!service) continue;
        // The adapter's values are not under the instance key but under the service it names: a
        // service "abc" leads to Services\abc\Device0. Two instances naming the same service read
        // the same key and add one entry each.
        const std::string driverPath = Format("%s\\%s\\%s", kServicesKey, service->c_str(), "Device0");
        if (const std::unique_ptr<IRegistryKey> driverKey = Open(driverPath, kOpenFailedNT))
          AddHardwareInformation(*driverKey, driverPath, computer);
      }
    }
  }
  Closing(!buses.empty(), kEnumKey);
}

// One key per video device, one below it per adapter instance.
void CDisplayRegistry::WindowsNTVideo(CComputer& computer) {
  const std::unique_ptr<IRegistryKey> top = Open(kVideoKey, kTopOpenFailed);
  if (!top) return;
  const std::vector<std::string> devices = top->SubKeyNames();
  for (const std::string& device : devices) {
    const std::string devicePath = Join(kVideoKey, device);
    const std::unique_ptr<IRegistryKey> deviceKey = Open(devicePath, kOpenFailedNT);
    if (!deviceKey) continue;
    // Unlike the Enum walk, the instance key itself holds the hardware values, so no class test or
    // detour through a service is needed.
    for (const std::string& instance : SubKeys(*deviceKey, devicePath)) {
      const std::string instancePath = Join(devicePath, instance);
      if (const std::unique_ptr<IRegistryKey> instanceKey = Open(instancePath, kOpenFailedNT))
        AddHardwareInformation(*instanceKey, instancePath, computer);
    }
  }
  Closing(!devices.empty(), kVideoKey);
}

// The three values are read independently: a missing one is logged and the others are still tried.
// Add then decides whether enough is known for an entry.
void CDisplayRegistry::AddHardwareInformation(const IRegistryKey& key, const std::string& path,
                                              CComputer& computer) {
  const std::optional<std::string> adapter = WideText(key, path, "HardwareInformation.AdapterString");
  const std::optional<std::string> chip = WideText(key, path, "HardwareInformation.ChipType");
  const int32_t memoryMB = MemoryMB(key, path, "HardwareInformation.MemorySize");
  Add(computer, adapter, chip, memoryMB, Resolution());
}

std::unique_ptr<IRegistryKey> CDisplayRegistry::Open(const std::string& path, const char* failureLine) {
  // The path is relative to HKLM, never to a parent key, so callers must pass the full joined
  // path. A null result has already been logged, and callers just skip or return.
  std::unique_ptr<IRegistryKey> key = m_registry.OpenKey(RegistryRoot::LocalMachine, path);
  if (!key) m_log.Printf(failureLine, path.c_str());
  return key;
}

std::vector<std::string> CDisplayRegistry::SubKeys(const IRegistryKey& key, const std::string& path) {
  std::vector<std::string> names = key.SubKeyNames();
  if (names.empty()) m_log.Printf(kNoSubKey, path.c_str());
  return names;
}

// Writes the last line of a walk. The failure text is the one SubKeys uses, here for the top key,
// whose names the walks list directly so that this line is not logged twice.
void CDisplayRegistry::Closing(bool anySubKey, const char* path) {
  if (anySubKey)
    m_log.Write("\tOK.\n");
  else
    m_log.Printf(kNoSubKey, path);
}

std::optional<std::string> CDisplayRegistry::Text(const IRegistryKey& key, const std::string& path,
                                                  const char* name) {
  return Logged(m_log, ReadTextValue(key, name), path, name);
}

std::optional<std::string> CDisplayRegistry::WideText(const IRegistryKey& key, const std::string& path,
                                                      const char* name) {
  return Logged(m_log, ReadWideTextValue(key, name), path, name);
}

int32_t CDisplayRegistry::MemoryMB(const IRegistryKey& key, const std::string& path, const char* name) {
  const std::optional<uint32_t> bytes = Logged(m_log, ReadNumberValue(key, name), path, name);
  // Bytes become whole megabytes, rounded down: 8388608 gives 8, 1572864 gives 1, and less than
  // 1048576 gives 0. The largest 32-bit value gives 4095, so the cast cannot turn a size negative
  // and -1 stays free to mean unknown.
  return bytes ? static_cast<int32_t>(*bytes >> 20) : -1;
}

// The primary screen's size, the same for every adapter.
std::string CDisplayRegistry::Resolution() {
  const int width = m_metrics.GetSystemMetrics(kSmCxScreen);
  const int height = m_metrics.GetSystemMetrics(kSmCyScreen);
  // One zero is enough to reject the pair, so a half-known size is never shown.
  if (width == 0 || height == 0) {
    m_log.Write("\t\tFailed in call to <GetSystemMetrics> function for SM_CXSCREEN and SM_CYSCREEN !\n");
    return kNotAvailable;
  }
  return Format("%d x %d", width, height);
}

// An adapter of which neither the description nor the chip could be read is
// left out.
void CDisplayRegistry::Add(CComputer& computer, const std::optional<std::string>& adapter,
                           const std::optional<std::string>& chip, int32_t memoryMB, std::string resolution) {
  // One of the two texts is enough. The other is then shown as kNotAvailable, and a memory size of
  // -1 is passed on as it is.
  if (!adapter && !chip) return;
  CGraphicAdapter entry;
  entry.Set(adapter.value_or(kNotAvailable), chip.value_or(kNotAvailable), memoryMB, std::move(resolution));
  computer.Graphics.push_back(std::move(entry));
}

}  // namespace trevlo
