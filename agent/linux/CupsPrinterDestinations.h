// The print destinations of CUPS: the queues of the scheduler (and the
// instances the user's lpoptions add), listed through libcups.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace trevlo {

struct CPrinterDestination {
  std::string name;
  std::string instance;                        // empty for the queue itself
  std::map<std::string, std::string> options;  // "printer-make-and-model", "device-uri", ...
};

struct CPrinterDestinationList {
  std::vector<CPrinterDestination> destinations;
  std::string error;  // why nothing could be listed; empty when the list is complete
};

class IPrinterDestinations {
 public:
  virtual ~IPrinterDestinations() = default;
  virtual CPrinterDestinationList List() = 0;
};

class CCupsDestinations final : public IPrinterDestinations {
 public:
  // server: a host name or the path of the scheduler's local socket, reached
  // on the IPP port; empty for the user's default server (CUPS_SERVER,
  // client.conf, else the local scheduler). Without a scheduler the list is
  // empty at once.
  explicit CCupsDestinations(std::string server = {}) : m_server(std::move(server)) {}

  CPrinterDestinationList List() override;

 private:
  std::string m_server;
};

}  // namespace trevlo
