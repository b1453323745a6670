// The printers of Linux: one per CUPS queue, with its make and model as the
// driver and its device URI as the port.
#pragma once

#include "agent/PrinterProbe.h"
#include "agent/linux/CupsPrinterDestinations.h"

namespace trevlo {

class CCupsPrinters final : public IPrinterSource {
 public:
  CCupsPrinters(IPrinterDestinations& destinations, IDebugLog& log)
      : m_destinations(destinations), m_log(log) {}

  void Retrieve(CComputer& computer) override;

 private:
  IPrinterDestinations& m_destinations;
  IDebugLog& m_log;
};

}  // namespace trevlo
