// One computer inventoried three times, the changes its history must hold,
// and the history as a database holds it: shared by the database store's
// tests and the import tool's, so that both routes give the same history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/Database.h"
#include "store/Tables.h"

namespace trevlo::test {

// The first inventory: two applications, 4096 MB; the second adds one; the
// third removes it again and has 8192 MB.
// toolApp is the catalog entry of the application installed and removed.
inline std::vector<CComputer> ThreeInventories(const std::string& id = "WKS1", int32_t toolApp = 4) {
  CComputer c;
  c.SetMachineID(id);
  c.OSName = "Debian GNU/Linux";
  c.OSVersion = "12";
  c.ProcessorType = "x86_64";
  c.NumberOfProcessor = 4;
  c.PhysicalMemory = 4096;
  c.PageFileSize = 2048;
  c.Type = 0;
  CAppResult r;
  r.Set(2, "/usr/bin/", "vim", 1000, "");
  c.Results.push_back(r);
  r.Set(3, "/usr/bin/", "gcc", 2000, "");
  c.Results.push_back(r);
  CLogicalDrive d;
  d.Set("/", "Hard Drive", 100000, 50000, "N/A", "ext4", 1000);
  c.LogicalDrives = {d};
  CNetworkAdapter n;
  n.Set(1, "eth0", "Ethernet", "ethernetCsmacd", "1 Gb/s", "00:11:22:33:44:55", "Up");
  c.Network = {n};
  c.BIOS.Set("Maker", "Model", "SN1", "Desktop", "Vendor", "1.0", "2020-01-01");

  std::vector<CComputer> runs;
  c.LastCheckDate = "2026-11-01";
  runs.push_back(c);
  c.LastCheckDate = "2026-11-15";
  c.LogicalDrives[0].FreeSpace = 40000;  // free space is no change
  r.Set(toolApp, "/opt/tool/", "tool", 3000, "");
  c.Results.push_back(r);
  runs.push_back(c);
  c.LastCheckDate = "2026-12-01";
  c.Results.pop_back();
  c.PhysicalMemory = 8192;
  runs.push_back(c);
  return runs;
}

// "date|kind|area|appID|item|before|after", in the order they were written.
inline std::vector<std::string> ThreeInventoriesChanges(int32_t toolApp = 4) {
  const std::string app = std::to_string(toolApp);
  return {"2026-11-15|1|Results|" + app + "|/opt/tool/tool||", "2026-12-01|3|Hardware|0|PhysicalMemory|4096|8192",
          "2026-12-01|2|Results|" + app + "|/opt/tool/tool||"};
}

inline std::vector<std::string> HistoryLines(IDatabase& db, const std::string& id) {
  std::vector<std::string> lines;
  db.ReadRows(SelectSql(HistoryTable()) + " ORDER BY HistoryID", {CDbValue::Text(id)}, [&](const IRow& row) {
    CHistoryEntry e;
    ReadRecord(HistoryTable(), row, e);
    lines.push_back(e.ChangeDate + "|" + std::to_string(e.Kind) + "|" + e.Area + "|" + std::to_string(e.AppID) + "|" +
                    e.Item + "|" + e.Before + "|" + e.After);
  });
  return lines;
}

}  // namespace trevlo::test
