/*
 * Reads the live registry. CWin32Registry::OpenKey opens a key and gives its handle to a
 * CWin32RegistryKey, which closes it when destroyed. QueryValue returns the raw bytes with the
 * type, and decodes strings and numbers from those bytes; WideData finds where each string ends.
 */
#include "platform/win32/Registry.h"

#include <windows.h>

#include <cstring>

#include "platform/win32/WideText.h"

namespace trevlo {

namespace {

HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::Users: return HKEY_USERS;
    case RegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
  }
  // Reached only by a value outside the enumeration.
  return HKEY_LOCAL_MACHINE;
}

// A wide string of registry data: up to its first NUL (or its end).
std::wstring WideData(const std::vector<uint8_t>& bytes, size_t from, size_t& end) {
  std::wstring text;
  size_t i = from;
  for (; i + 1 < bytes.size(); i += 2) {
    const wchar_t c = static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
    if (c == L'\0') break;
    text.push_back(c);
  }
  // The first byte after the NUL, where the next string of a list starts. With no NUL it lies past
  // the data, which ends the caller's loop.
  end = i + 2;
  return text;
}

// Sole owner of an open handle; OpenKey creates it only after a successful open.
class CWin32RegistryKey final : public IRegistryKey {
 public:
  explicit CWin32RegistryKey(HKEY key) : m_key(key) {}
  ~CWin32RegistryKey() override { ::RegCloseKey(m_key); }

  std::optional<CRegistryValue> QueryValue(const std::string& name) const override {
    const std::wstring wideName = Widen(name);
    DWORD type = 0, size = 0;
    // The first call asks only for the size, the second fetches the data. If the value has grown
    // in between, the second fails and the result is nullopt.
    if (::RegQueryValueExW(m_key, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    CRegistryValue value;
    value.type = type;
    value.bytes.resize(size);
    if (size > 0 &&
        ::RegQueryValueExW(m_key, wideName.c_str(), nullptr, &type, value.bytes.data(), &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    // The second call may return fewer bytes than the first announced.
    value.bytes.resize(size);
    size_t end = 0;
    switch (type) {
      case REG_SZ:
      case REG_EXPAND_SZ: value.text = Narrow(WideData(value.bytes, 0, end)); break;
      case REG_MULTI_SZ:
        // An empty string ends the list. For "a", "b" in 10 bytes, the parts start at 0 and 4, and
        // the empty one at 8 stops the loop.
        for (size_t at = 0; at + 1 < value.bytes.size();) {
          const std::wstring part = WideData(value.bytes, at, end);
          if (part.empty()) break;
          value.strings.push_back(Narrow(part));
          at = end;
        }
        break;
      case REG_DWORD: {
        uint32_t number = 0;
        // Data shorter than 4 bytes leaves the upper bytes zero: 34 12 gives 0x1234.
        std::memcpy(&number, value.bytes.data(), std::min<size_t>(value.bytes.size(), 4));
        value.number = number;
        break;
      }
      case REG_QWORD: {
        uint64_t number = 0;
        std::memcpy(&number, value.bytes.data(), std::min<size_t>(value.bytes.size(), 8));
        value.number = number;
        break;
      }
      // Other types are passed on as type and bytes alone.
      default: break;
    }
    return value;
  }

  std::vector<std::string> SubKeyNames() const override {
    std::vector<std::string> names;
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
      // The call overwrites length with the name's length, so it must be reset each time. Key
      // names have at most 255 characters, which leaves room for the NUL.
      DWORD length = 256;
      if (::RegEnumKeyExW(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.push_back(Narrow(std::wstring_view(name, length)));
    }
    return names;
  }

 private:
  HKEY m_key;
};

}  // namespace

std::unique_ptr<IRegistryKey> CWin32Registry::OpenKey(RegistryRoot root, const std::string& path) const {
  HKEY key = nullptr;
  // A key that is absent or may not be read gives null.
  if (::RegOpenKeyExW(RootKey(root), Widen(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return std::make_unique<CWin32RegistryKey>(key);
}

}  // namespace trevlo
