// The display adapters of the Windows families from the local machine's
// registry: the 9x family's display class key, the NT family's device
// enumeration up to version 5.0, and its video key from version 5.1 on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent/DisplayProbe.h"
#include "agent/windows/DisplayMetrics.h"
#include "platform/Registry.h"

namespace trevlo {

class CDisplayRegistry final : public IDisplaySource {
 public:
  CDisplayRegistry(const IRegistry& registry, IScreenMetrics& metrics, IDebugLog& log)
      : m_registry(registry), m_metrics(metrics), m_log(log) {}

  // version is of the 9x or NT family.
  void Retrieve(const COsVersionInfo& version, CComputer& computer) override;

 private:
  void Windows9x(CComputer& computer);
  void WindowsNTEnum(CComputer& computer);
  void WindowsNTVideo(CComputer& computer);
  // The three HardwareInformation values of one adapter's key.
  void AddHardwareInformation(const IRegistryKey& key, const std::string& path, CComputer& computer);

  // The key, or nothing after the failure line (a format with one %s, the path).
  std::unique_ptr<IRegistryKey> Open(const std::string& path, const char* failureLine);
  // The sub-keys of path, with the enumeration failure line when it has none.
  std::vector<std::string> SubKeys(const IRegistryKey& key, const std::string& path);
  void Closing(bool anySubKey, const char* path);
  std::optional<std::string> Text(const IRegistryKey& key, const std::string& path, const char* name);
  std::optional<std::string> WideText(const IRegistryKey& key, const std::string& path, const char* name);
  int32_t MemoryMB(const IRegistryKey& key, const std::string& path, const char* name);
  std::string Resolution();
  void Add(CComputer& computer, const std::optional<std::string>& adapter,
           const std::optional<std::string>& chip, int32_t memoryMB, std::string resolution);

  const IRegistry& m_registry;
  IScreenMetrics& m_metrics;
  IDebugLog& m_log;
};

}  // namespace trevlo
