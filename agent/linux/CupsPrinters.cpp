/*
 * Turns the CUPS destinations that are not instances into printer entries of the computer, in the
 * order of the list, and looks at the list's error only after the loop, so that destinations
 * delivered along with an error are still added.
 */
#include "CupsPrinters.h"

namespace trevlo {

void CCupsPrinters::Retrieve(CComputer& computer) {
  const CPrinterDestinationList list = m_destinations.List();
  size_t queues = 0;
  for (const CPrinterDestination& destination : list.destinations) {
    // An instance is a queue with saved options of its own, not a printer.
    if (!destination.instance.empty()) continue;
    // Counted after the instances are skipped, so a list of nothing but instances is logged as
    // having no destination.
    ++queues;
    std::string values[2];
    // The order counts: values[0] is handed to Set before values[1].
    const char* const names[2] = {"printer-make-and-model", "device-uri"};
    for (int i = 0; i < 2; ++i) {
      const auto option = destination.options.find(names[i]);
      if (option != destination.options.end()) {
        values[i] = option->second;
      } else {
        m_log.Printf("\t\tFailed to read %s of CUPS destination %s !\n", names[i], destination.name.c_str());
        values[i] = kNotAvailable;
      }
    }
    CPrinterEntry entry;
    entry.Set(destination.name, values[0], values[1]);
    computer.Printers.push_back(std::move(entry));
  }
  if (!list.error.empty())
    m_log.Printf("\tFailed to list the CUPS destinations (%s) !\n", list.error.c_str());
  else if (queues == 0)
    m_log.Write("\tFailed to find a CUPS destination.\n");
  else
    m_log.Write("\tOK.\n");
}

}  // namespace trevlo
