// The BIOS block on Linux when the SMBIOS table cannot be read: the kernel's
// copy of the firmware's strings in sys/class/dmi/id/ (below the facts' root).
// Some of them (the serial number) are readable by the administrator only:
// those come from the copy TrevloFirmware makes at boot (smbios/FirmwareCopy.h).
#pragma once

#include "agent/BiosProbe.h"
#include "platform/linux/Facts.h"

namespace trevlo {

class CLinuxDmiIdBios final : public IBiosFallback {
 public:
  CLinuxDmiIdBios(const CLinuxFacts& facts, IDebugLog& log) : m_facts(facts), m_log(log) {}

  // False when neither the kernel's folder nor the copy is there; a value
  // that cannot be read from either, or is empty, gives "N/A".
  bool Read(CBiosData& bios) override;

 private:
  const CLinuxFacts& m_facts;
  IDebugLog& m_log;
};

}  // namespace trevlo
