// Network: one row per network adapter of a computer.
#pragma once

#include <cstdint>
#include <string>

#include "store/RecordText.h"
#include "store/TableDescription.h"

namespace trevlo {

// Holds one network adapter and maps it to a row. The record is filled in two steps, Set for the
// interface and SetAddress for its IP address and mask, with Index there to match the two. Index
// has no column, so a record read back from the store holds 0 there and cannot be matched that way
// again.
struct CNetworkAdapter {
  int32_t Index = 0;  // attaches IP addresses to the interface; never stored
  std::string Description;
  std::string Type;
  std::string TypeMIB;
  std::string Speed;
  std::string HWAddr;
  std::string Status;
  // Starts, like the mask, as kNotAvailable: Set takes no address, so an interface without one can
  // still be stored with a readable value.
  std::string IPAddr = kNotAvailable;
  std::string IPNetMask = kNotAvailable;

  void Set(int32_t index, std::string description, std::string type, std::string typeMIB,
           std::string speed, std::string hwAddr, std::string status);
  void SetAddress(std::string ipAddr, std::string ipNetMask);
};

inline const CTableOf<CNetworkAdapter>& NetworkTable() {
  using enum ColumnType;
  static const CTableOf<CNetworkAdapter> table{{
      .name = "Network",
      .columns =
          {
              Unmapped("MachineID", Text, kDeviceKey).NotNull(),
              Mapped<&CNetworkAdapter::Description>("Description", Text),
              Mapped<&CNetworkAdapter::Type>("Type", Text),
              Mapped<&CNetworkAdapter::TypeMIB>("TypeMIB", Text),
              Mapped<&CNetworkAdapter::Speed>("Speed", Text),
              Mapped<&CNetworkAdapter::HWAddr>("HWAddr", Text),
              Mapped<&CNetworkAdapter::Status>("Status", Text),
              Mapped<&CNetworkAdapter::IPAddr>("IPAddr", Text),
              Mapped<&CNetworkAdapter::IPNetMask>("IPNetMask", Text),
          },
      .indexes = {{"NetworkMachine", {"MachineID"}}},
  }};
  return table;
}

}  // namespace trevlo
