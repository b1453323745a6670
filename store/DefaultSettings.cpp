/*
 * Builds one constant table of settings and hands out a reference to it. In a plain row the number
 * is the setting; in a row whose note speaks of a text value, the text carries the content, and
 * the number mostly switches it on or off. Agent settings are matched by name in
 * CInteract::ApplySettingRow, so the spelling of a name, odd or not, is a key.
 */
#include "DefaultSettings.h"

namespace trevlo {

const std::vector<CConfigRow>& DefaultSettings() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference. SearchUnkownApps starts as 0 with "exe": the text is ready, but CInteract drops it
  // until the number is nonzero. HistoryDays repeats kDefaultHistoryDays, which applies when the
  // row is missing; change both together.
  static const std::vector<CConfigRow> rows = {
      {"AutoImport", 1, "",
       "1 to import the agents' CSV results into the database each time the manager starts; 0 to import only when it is started with /ingestor."},
      {"CheckFileVersion", 0, "",
       "1 to read the version resource (company, product, description, version) of every found application whose catalog size is 0."},
      {"CheckGraphics", 1, "", "1 to record the display adapters of each computer."},
      {"CheckIP", 1, "", "1 to record the network interfaces of each computer with their addresses."},
      {"CheckPackages", 1, "",
       "1 to record the software the system reports installed: dpkg and RPM packages, Flatpaks and Snaps, each matched against the catalog by its package name."},
      {"CheckPrinters", 1, "", "1 to record the printers of each computer."},
      {"Company", 0, "Trevlo Inventory", "Text value: the company name printed at the top of every page."},
      {"Error", 1, "", "1 to show error messages to the user when the agent fails."},
      {"ExcludeFolder", 0, "",
       "When 1, the text value is a comma-separated list of path fragments; folders whose path contains one are not searched."},
      {"Frequency", 1, "", "Days between two inventories of a computer; 0 makes every agent start an inventory."},
      {"HistoryDays", 365, "",
       "Days the history of what changed on each computer is kept; 0 to keep no history."},
      {"LogAccess", 1, "", "1 to record who logged on where and when, at every agent start."},
      {"Processes", 0, "",
       "When 1, the text value is a comma-separated list of programs whose running state the access log records."},
      {"RemoteControl", 0, "vncviewer $IP_ADDR$",
       "When 1, the text value is the remote-control command; $IP_ADDR$ is replaced by the device's IP address."},
      {"SearchUnkownApps", 0, "exe",
       "When 1, the text value is a comma-separated list of file extensions; such files that match no catalog entry are recorded as Unknown. The elements dpkg, rpm, flatpak and snap do the same for the packages of those sources."},
      {"Visible", 1, "", "1 to show the agent's status window while it works."},
  };
  return rows;
}

}  // namespace trevlo
