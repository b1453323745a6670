// The Windows registry as the Windows-family probes read it: keys opened by
// path under a root key, values read by name, sub-keys listed. Linux has no
// registry, so the only implementation here is the fixture one, a registry
// loaded from the registry editor's export format (.reg text); a Win32 build
// would add the live one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trevlo {

enum class RegistryRoot { LocalMachine, CurrentUser, ClassesRoot, Users, CurrentConfig };

// The registry's value types, with their registry numbers.
enum RegistryType : uint32_t {
  kRegNone = 0,
  kRegString = 1,        // REG_SZ
  kRegExpandString = 2,  // REG_EXPAND_SZ
  kRegBinary = 3,        // REG_BINARY
  kRegDword = 4,         // REG_DWORD
  kRegMultiString = 7,   // REG_MULTI_SZ
  kRegQword = 11,        // REG_QWORD
};

struct CRegistryValue {
  uint32_t type = kRegNone;
  // kRegString, kRegExpandString: the text (UTF-8, without its terminating NUL).
  std::string text;
  // kRegMultiString: the strings in order (UTF-8, without the empty last one).
  std::vector<std::string> strings;
  // kRegDword, kRegQword: the number.
  uint64_t number = 0;
  // Every type: the raw data as the registry holds it (strings of .reg files
  // of version 5 are UTF-16LE there, of REGEDIT4 single bytes).
  std::vector<uint8_t> bytes;
};

class IRegistryKey {
 public:
  virtual ~IRegistryKey() = default;
  // The value of that name ("" is the key's default value); nothing when absent.
  virtual std::optional<CRegistryValue> QueryValue(const std::string& name) const = 0;
  // The names of the direct sub-keys, in the order they were created.
  virtual std::vector<std::string> SubKeyNames() const = 0;
};

class IRegistry {
 public:
  virtual ~IRegistry() = default;
  // Opens root\path ("System\CurrentControlSet\Control\ProductOptions");
  // names compare without regard to case; nothing when the key is absent.
  virtual std::unique_ptr<IRegistryKey> OpenKey(RegistryRoot root, const std::string& path) const = 0;
};

}  // namespace trevlo
