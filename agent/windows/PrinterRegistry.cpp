/*
 * Lists the sub-keys of the Printers key, reads three texts from each and appends an entry to
 * computer.Printers. A top key that does not open ends the run, while a failing printer key is
 * logged and the next one is tried.
 */
#include "PrinterRegistry.h"

#include <optional>
#include <string>

#include "agent/windows/DisplayPrinterValues.h"

namespace trevlo {

namespace {

constexpr const char* kPrintersKey = "System\\CurrentControlSet\\Control\\Print\\Printers";

}  // namespace

void CPrinterRegistry::Retrieve(CComputer& computer) {
  const std::unique_ptr<IRegistryKey> top = m_registry.OpenKey(RegistryRoot::LocalMachine, kPrintersKey);
  if (!top) {
    m_log.Printf("\tFailed in call to <RegOpenKeyEx> function for HKLM\\%s !\n", kPrintersKey);
    return;
  }
  const std::vector<std::string> printers = top->SubKeyNames();
  for (const std::string& name : printers) {
    const std::string path = std::string(kPrintersKey) + "\\" + name;
    const std::unique_ptr<IRegistryKey> key = m_registry.OpenKey(RegistryRoot::LocalMachine, path);
    if (!key) {
      m_log.Printf("\t\tFailed in call to <RegOpenKeyEx> function for HKLM\\%s !\n", path.c_str());
      continue;
    }
    std::optional<std::string> values[3];
    // The order matters: the indexes 0, 1 and 2 are used below for the name, the driver and the
    // port.
    const char* const names[3] = {"Name", "Printer Driver", "Port"};
    for (int i = 0; i < 3; ++i) {
      values[i] = ReadTextValue(*key, names[i]);
      if (!values[i])
        m_log.Printf("\t\tFailed in call to <RegQueryValueEx> function for HKLM\\%s\\%s !\n", path.c_str(),
                     names[i]);
    }
    // A printer of which neither the name nor the driver could be read is left out.
    if (!values[0] && !values[1]) continue;
    CPrinterEntry entry;
    // A missing port never drops a printer; it is shown as kNotAvailable.
    entry.Set(values[0].value_or(kNotAvailable), values[1].value_or(kNotAvailable),
              values[2].value_or(kNotAvailable));
    computer.Printers.push_back(std::move(entry));
  }
  // Depends on the sub-keys listed, not the entries added, so OK is also logged when each printer
  // was skipped.
  if (printers.empty())
    m_log.Write("\tFailed in call to <RegEnumKeyEx> function to find Printer subkey.\n");
  else
    m_log.Write("\tOK.\n");
}

}  // namespace trevlo
