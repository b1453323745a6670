/*
 * Fills the BIOS block from one registry key chosen by the Windows family. Read picks a layout,
 * opens its key and walks the value names in step with a table of member pointers, so a single
 * loop serves both families. ReadString decides whether a value is usable, and one bad value does
 * not stop the others.
 */
#include "BiosRegistry.h"

#include <optional>

namespace trevlo {

namespace {

struct CRegistryLayout {
  const char* key;
  // The value names of the seven fields in kFields order.
  const char* values[7];
};

// Position ties this table to the layouts: entry i receives values[i]. Reordering one without the
// others puts texts into the wrong fields, and the compiler does not notice.
std::string CBiosData::*const kFields[7] = {
    &CBiosData::SystemManufacturer, &CBiosData::SystemModel,      &CBiosData::SerialNumber,
    &CBiosData::MachineType,        &CBiosData::BIOSManufacturer, &CBiosData::BIOSVersion,
    &CBiosData::BIOSDate,
};

constexpr CRegistryLayout kWindows9x = {
    "Enum\\Root\\*PNP0C01\\0000",
    {"Manufacturer", "Model", "Serial", "MachineType", "BIOSName", "BIOSVersion", "BIOSDate"}};
constexpr CRegistryLayout kWindowsNT = {
    "Hardware\\Description\\System",
    {"Manufacturer", "Model", "Serial", "Identifier", "BIOSName", "SystemBiosVersion", "SystemBiosDate"}};

// A string value as a 255-byte buffer receives it: a multi-string shows its
// first string; a value that does not fit, or is no string, cannot be read.
std::optional<std::string> ReadString(const IRegistryKey& key, const char* name) {
  const std::optional<CRegistryValue> value = key.QueryValue(name);
  if (!value) return std::nullopt;
  std::string text;
  size_t size = 0;
  if (value->type == kRegString || value->type == kRegExpandString) {
    text = value->text;
    // The 1 is the closing zero: 254 characters make 255 and fit, 255 characters make 256 and are
    // refused.
    size = text.size() + 1;
  } else if (value->type == kRegMultiString) {
    // All strings count, though only the first is returned: "ABC" and "DE" need 4 + 3 + 1 = 8
    // bytes. A long second string can thus make the value unreadable.
    for (const std::string& part : value->strings) size += part.size() + 1;
    size += 1;
    if (!value->strings.empty()) text = value->strings.front();
  } else {
    return std::nullopt;
  }
  if (size > 255) return std::nullopt;
  return text;
}

}  // namespace

bool CWindowsBiosRegistry::Read(CBiosData& bios) {
  m_log.Write("\tRetrieving BIOS informations from Registry...\n");
  // Done before the first check, so a false return leaves a reset block and no values of an
  // earlier read.
  bios.Reset();
  const std::optional<COsVersionInfo> version = m_version.GetVersion(false);
  if (!version) {
    m_log.Write("\t\tFailed in call to <GetVersionEx> function !\n");
    return false;
  }
  const CRegistryLayout* layout = version->platformId == kPlatformWindows9x   ? &kWindows9x
                                  : version->platformId == kPlatformWindowsNT ? &kWindowsNT
                                                                              : nullptr;
  if (!layout) {
    m_log.Write("\tFailed because unsupported OS !\n");
    return false;
  }
  const std::unique_ptr<IRegistryKey> key = m_registry.OpenKey(RegistryRoot::LocalMachine, layout->key);
  if (!key) {
    m_log.Printf("\t\tFailed in call to <RegOpenKey> function for HKLM\\%s !\n", layout->key);
    return false;
  }
  for (size_t i = 0; i < std::size(kFields); ++i) {
    const std::optional<std::string> text = ReadString(*key, layout->values[i]);
    if (!text)
      m_log.Printf("\t\tFailed in call to <RegQueryValueEx> function for HKLM\\%s\\%s !\n", layout->key,
                   layout->values[i]);
    // Quotes are replaced only in texts that were read.
    bios.*kFields[i] = text ? ReplaceQuotes(*text) : kNotAvailable;
  }
  m_log.Write("\tOK.\n");
  // Success means that the key was opened; it is returned even when none of the seven values could
  // be read.
  return true;
}

}  // namespace trevlo
