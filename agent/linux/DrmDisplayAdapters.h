// The display adapters of Linux: one per DRM card in sys/class/drm, named
// after its PCI device through the PCI id list, read through the facts' root.
//
// AdapterDesc is the PCI vendor and device name; Chipset the kernel driver of
// the card; Memory the driver's video memory size where it tells it (amdgpu's
// mem_info_vram_total), else the largest prefetchable memory region of the PCI
// device of at least 1 MB: the video memory the adapter maps for the processor,
// on some adapters only a window into it (into system memory for integrated
// ones); Resolution the first mode of the card's first connected connector,
// the monitor's preferred mode (sysfs does not tell the current one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "agent/DisplayProbe.h"
#include "agent/linux/DisplayPciNames.h"
#include "platform/linux/Facts.h"

namespace trevlo {

class CDrmDisplayAdapters final : public IDisplaySource {
 public:
  CDrmDisplayAdapters(const CLinuxFacts& facts, IPciNames& names, IDebugLog& log)
      : m_facts(facts), m_names(names), m_log(log) {}

  void Retrieve(const COsVersionInfo& version, CComputer& computer) override;

 private:
  // card: "card0"; entries: the names in sys/class/drm, in order.
  void AddCard(const std::string& card, const std::vector<std::string>& entries, CComputer& computer);
  std::optional<int64_t> MemoryBytes(const std::string& pciDevice) const;
  std::optional<std::string> Resolution(const std::string& card,
                                        const std::vector<std::string>& entries) const;

  const CLinuxFacts& m_facts;
  IPciNames& m_names;
  IDebugLog& m_log;
};

}  // namespace trevlo
