// Names of PCI display devices from the PCI id list, looked up through libpci.
#pragma once

#include <cstdint>
#include <string>

struct pci_access;

namespace trevlo {

class IPciNames {
 public:
  virtual ~IPciNames() = default;
  // "<vendor> <device>" as the id list names them; where the list lacks them,
  // the numbers in libpci's own form ("Device 1234:1111").
  virtual std::string DeviceName(uint16_t vendor, uint16_t device) = 0;
};

class CLibPciNames final : public IPciNames {
 public:
  // idFile: a pci.ids file to read instead of the system's list and udev's
  // hardware database; empty for the system's.
  explicit CLibPciNames(std::string idFile = {}) : m_idFile(std::move(idFile)) {}
  ~CLibPciNames() override;
  CLibPciNames(const CLibPciNames&) = delete;
  CLibPciNames& operator=(const CLibPciNames&) = delete;

  std::string DeviceName(uint16_t vendor, uint16_t device) override;

 private:
  std::string m_idFile;
  pci_access* m_access = nullptr;  // made at the first lookup
};

}  // namespace trevlo
