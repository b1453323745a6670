#include "DisplayPciNames.h"

extern "C" {
#include <pci/pci.h>
}

namespace trevlo {

namespace {

void IgnoreMessage(char*, ...) {}

}  // namespace

CLibPciNames::~CLibPciNames() {
  if (m_access) pci_cleanup(m_access);
}

std::string CLibPciNames::DeviceName(uint16_t vendor, uint16_t device) {
  if (!m_access) {
    m_access = pci_alloc();
    m_access->warning = IgnoreMessage;
    m_access->debug = IgnoreMessage;
    // Only names are looked up: an empty dump stands for the bus, so that no
    // access method to the devices has to be found (libpci quits the program
    // when none works).
    m_access->method = PCI_ACCESS_DUMP;
    pci_set_param(m_access, const_cast<char*>("dump.name"), const_cast<char*>("/dev/null"));
    if (!m_idFile.empty()) pci_set_name_list_path(m_access, m_idFile.data(), 0);
    pci_init(m_access);
  }
  int flags = PCI_LOOKUP_VENDOR | PCI_LOOKUP_DEVICE;
  if (!m_idFile.empty()) flags |= PCI_LOOKUP_NO_HWDB;
  char name[512];
  const char* found = pci_lookup_name(m_access, name, sizeof name, flags, vendor, device);
  return found ? found : std::string();
}

}  // namespace trevlo
