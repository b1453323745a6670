// The printers of the Windows families from the local machine's registry: one
// sub-key per printer under the print spooler's Printers key.
#pragma once

#include "agent/PrinterProbe.h"
#include "platform/Registry.h"

namespace trevlo {

class CPrinterRegistry final : public IPrinterSource {
 public:
  CPrinterRegistry(const IRegistry& registry, IDebugLog& log) : m_registry(registry), m_log(log) {}

  void Retrieve(CComputer& computer) override;

 private:
  const IRegistry& m_registry;
  IDebugLog& m_log;
};

}  // namespace trevlo
