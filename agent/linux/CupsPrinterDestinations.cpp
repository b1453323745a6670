/*
 * Lists the print destinations through libcups, from the default server or a named one, and copies
 * them into plain structures, so callers hold no libcups memory.
 */
#include "CupsPrinterDestinations.h"

#include <cups/cups.h>

#include <string>

namespace trevlo {

CPrinterDestinationList CCupsDestinations::List() {
  CPrinterDestinationList list;
  http_t* http = CUPS_HTTP_DEFAULT;
  if (!m_server.empty()) {
    http = httpConnect2(m_server.c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                        30000, nullptr);
    // A null connection would mean the default server to cupsGetDests2.
    if (!http) {
      list.error = "cannot connect to " + m_server + ": " + cupsLastErrorString();
      return list;
    }
  }
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(http, &dests);
  // A count of 0 can mean no queues or a failed request; only a status above the last success code
  // makes it an error.
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
    list.error = cupsLastErrorString();
    // Without a scheduler libcups tells only what the socket said.
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
      list.error = "no scheduler at " + std::string(m_server.empty() ? cupsServer() : m_server.c_str()) +
                   ": " + list.error;
  }
  for (int i = 0; i < count; ++i) {
    CPrinterDestination destination;
    // The instance is null for the queue itself, and a std::string must not be built from null.
    destination.name = dests[i].name ? dests[i].name : "";
    destination.instance = dests[i].instance ? dests[i].instance : "";
    for (int j = 0; j < dests[i].num_options; ++j)
      destination.options[dests[i].options[j].name] =
          dests[i].options[j].value ? dests[i].options[j].value : "";
    list.destinations.push_back(std::move(destination));
  }
  cupsFreeDests(count, dests);
  // The default connection is null here and belongs to libcups, so only one opened above is
  // closed.
  if (http) httpClose(http);
  return list;
}

}  // namespace trevlo
