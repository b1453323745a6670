// What the display and printer probe tests share: fixture paths, versions of
// each platform, a fixed screen, and a registry that refuses some keys.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "agent/windows/DisplayMetrics.h"
#include "platform/OsVersion.h"
#include "platform/TextUtil.h"
#include "platform/testing/RegFileRegistry.h"
#include "store/Computer.h"

namespace trevlo::test {

inline std::string Fixture(const std::string& name) { return std::string(TREVLO_FIXTURES_DIR) + name; }

inline COsVersionInfo Version(uint32_t platform, uint32_t major = 0, uint32_t minor = 0) {
  COsVersionInfo info;
  info.platformId = platform;
  info.majorVersion = major;
  info.minorVersion = minor;
  return info;
}

class FixedScreen final : public IScreenMetrics {
 public:
  FixedScreen(int width, int height) : m_width(width), m_height(height) {}
  int GetSystemMetrics(int index) override {
    return index == kSmCxScreen ? m_width : index == kSmCyScreen ? m_height : 0;
  }

 private:
  int m_width;
  int m_height;
};

// A registry whose listed keys cannot be opened (as when access is denied),
// though their parent still lists them.
class DenyingRegistry final : public IRegistry {
 public:
  DenyingRegistry(const IRegistry& registry, const std::set<std::string>& denied) : m_registry(registry) {
    for (const std::string& path : denied) m_denied.insert(ToLowerAscii(path));
  }
  std::unique_ptr<IRegistryKey> OpenKey(RegistryRoot root, const std::string& path) const override {
    if (m_denied.count(ToLowerAscii(path))) return nullptr;
    return m_registry.OpenKey(root, path);
  }

 private:
  const IRegistry& m_registry;
  std::set<std::string> m_denied;
};

inline std::vector<std::string> Fields(const CGraphicAdapter& a) {
  return {a.AdapterDesc, a.Chipset, a.Memory, a.Resolution};
}

inline std::vector<std::vector<std::string>> Fields(const std::vector<CGraphicAdapter>& list) {
  std::vector<std::vector<std::string>> rows;
  for (const CGraphicAdapter& a : list) rows.push_back(Fields(a));
  return rows;
}

inline std::vector<std::vector<std::string>> Fields(const std::vector<CPrinterEntry>& list) {
  std::vector<std::vector<std::string>> rows;
  for (const CPrinterEntry& p : list) rows.push_back({p.PrinterDesc, p.Driver, p.Port});
  return rows;
}

}  // namespace trevlo::test
