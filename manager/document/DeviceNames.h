// The identifiers of the devices of the database, as the lists that offer a
// device to choose (the search dialog, the device a device hangs from) show them.
#pragma once

#include <string>
#include <vector>

namespace trevlo {

class IDatabase;

class CDeviceNames {
 public:
  explicit CDeviceNames(IDatabase& database) : m_database(&database) {}

  // Every device's MachineID, in identifier order; the engine's error
  // (CDaoException) when they cannot be read.
  std::vector<std::string> SortedIds() const;

 private:
  IDatabase* m_database;
};

}  // namespace trevlo
