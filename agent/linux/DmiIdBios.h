// The BIOS block on Linux when the SMBIOS table cannot be read: the kernel's
// copy of the firmware's strings in sys/class/dmi/id/ (below the facts' root).
// Some of them (the serial number) are readable by the administrator only.
#pragma once

#include "agent/BiosProbe.h"
#include "platform/LinuxFacts.h"

namespace trevlo {

class CLinuxDmiIdBios final : public IBiosFallback {
 public:
  CLinuxDmiIdBios(const CLinuxFacts& facts, IDebugLog& log) : m_facts(facts), m_log(log) {}

  // False when the folder is not there; a value that cannot be read, or is
  // empty, gives "N/A".
  bool Read(CBiosData& bios) override;

 private:
  const CLinuxFacts& m_facts;
  IDebugLog& m_log;
};

}  // namespace trevlo
