/*
 * Reads the MachineID of every Hardware row into a list of texts, in the order the database sorts
 * them.
 */
#include "manager/document/DeviceNames.h"

#include "store/Database.h"

namespace trevlo {

std::vector<std::string> CDeviceNames::SortedIds() const {
  const auto rows = m_database->OpenRecordset("SELECT Hardware.MachineID FROM Hardware ORDER BY Hardware.MachineID;");
  std::vector<std::string> ids;
  for (; !rows->IsEOF(); rows->MoveNext()) ids.push_back(FieldToText(rows->GetField(size_t{0})));
  rows->Close();
  return ids;
}

}  // namespace trevlo
