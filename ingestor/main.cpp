// Ingestor: moves the agents' CSV results into the database, and exports the
// settings and the catalog for agents in CSV mode.
#include <clocale>
#include <string>
#include <vector>

#include "hostfacts/HostFacts.h"
#include "ingestor/Ingestor.h"
#include "platform/CommandLine.h"

int main(int argc, char** argv) {
  using namespace trevlo;
  std::setlocale(LC_TIME, "");
  HostFacts hostFacts;  // the host facts every program of the suite gathers at start
  CLinuxSystem system;
  const std::unique_ptr<IDebugLog> log = MakeProgramDebugLog(system, ArgumentText(argc, argv));
  CIngestor ingestor(system, *log, DefaultDatabaseEngine());
  return ingestor.Run(std::vector<std::string>(argv + 1, argv + argc));
}
