// A small inventory as agents and the manager fill it, for the tests of the
// lists, their commands and their printing: four inventoried devices written
// through the store (drives, display adapters, printers, network adapters,
// found files, access logs), devices entered by hand (a hub and a user
// workgroup), what operators enter (Comments rows, manufacturer values, the
// network map link), a catalog of two vendors of the filler's own beside the
// starter catalog, and their licences.
//
// What the tests may rely on:
// - PC1 (workstation, 10.0.0.10, alice, BIOS Dell/OptiPlex/SN-PC1, linked to HUB1):
//   2 x "Intel Core i5" at "~2400 MHz", 8192 MB, page file 2048 MB; drives C:\ 100000/25000 MB and
//   D:\ (CD-ROM, sizes -1 and summed as such), so 24 % free; two display adapters, one printer, two network
//   adapters; found files: Editor 2.0 (C:\Tools\edit.exe) and Viewer 1.0; two logons.
// - PC2 (server, 10.0.0.2, user "N/A" with PrimaryUser "bob", BIOS serial "n/a", Hardware
//   HP/ProLiant/HW-PC2): 1 x "AMD EPYC" at "3000 MHz", 16384 MB, no page file; drive C:\ with
//   0 MB free (no free percent); found files: Editor 2.0, Editor 3.0, Backup 5.
// - LAP1 (portable, "dhcp", "Carol"): drives C:\ 100000/9000 (9 %), D:\ 1000/100 (10 %) and
//   E:\ (sizes not known); Viewer 1.0 once; one logon; last inventory 2023-12-24.
// - OLD1 (workstation, 10.0.0.9, dave, no processor count, memory not known): Editor 2.0 in C:\Old\.
// - HUB1 (type 12, last inventory "2024-1-5") and TEAM (user workgroup, type 17), entered by hand.
// - Licences: Editor 2.0 two required licences of 5 and 2 copies; Editor 3.0 one required copy;
//   Viewer 1.0 10 copies not required; Backup 5 a required licence without copies (NULL).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "store/AccessLog.h"
#include "store/Computer.h"
#include "store/DaoInteract.h"
#include "store/Database.h"
#include "store/ErrorReporter.h"

namespace trevlo::test {

struct FilledInventory {
  long acme = 0;  // vendor "Acme": Editor 2.0, Editor 3.0, Viewer 1.0
  long zeta = 0;  // vendor "Zeta Soft": Backup 5
  long editor2 = 0;
  long editor3 = 0;
  long viewer = 0;
  long backup = 0;
  std::vector<long> licences;  // in the order listed above
};

namespace filler {

inline CNetworkAdapter Adapter(const char* description, const char* type, const char* speed, const char* mac,
                               const char* ip) {
  CNetworkAdapter adapter;
  adapter.Set(1, description, type, "6", speed, mac, "Up");
  adapter.SetAddress(ip, "255.255.255.0");
  return adapter;
}

inline CAppResult Found(long app, const char* folder, const char* file, uint32_t size, const char* version) {
  CAppResult result;
  result.Set(static_cast<int32_t>(app), folder, file, size, version);
  return result;
}

inline CGraphicAdapter Display(const char* description, const char* chipset, int32_t memory,
                               const char* resolution) {
  CGraphicAdapter adapter;
  adapter.Set(description, chipset, memory, resolution);
  return adapter;
}

inline long Insert(IDatabase& db, const std::string& sql, const CDbParams& params) {
  db.Execute(sql, params);
  return static_cast<long>(db.LastInsertId());
}

}  // namespace filler

// Fills db (a database made by CreateInventoryDatabase) as described above.
inline FilledInventory FillInventory(IDatabase& db) {
  using filler::Insert;
  const auto T = [](const char* text) { return CDbValue::Text(text); };
  const auto I = [](long value) { return CDbValue::Int(value); };
  FilledInventory ids;
  ids.acme = Insert(db, "INSERT INTO Vendors (Name, Comments) VALUES (?, ?)", {T("Acme"), T("Tools")});
  ids.zeta = Insert(db, "INSERT INTO Vendors (Name, Comments) VALUES (?, ?)", {T("Zeta Soft"), T("")});
  const std::string app =
      "INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) VALUES (?, ?, ?, ?, "
      "?, ?)";
  ids.editor2 =
      Insert(db, app, {I(ids.acme), T("Editor"), T("2.0"), T("edit.exe"), I(1000), CDbValue::Bool(true)});
  ids.editor3 =
      Insert(db, app, {I(ids.acme), T("Editor"), T("3.0"), T("edit.exe"), I(1200), CDbValue::Bool(true)});
  ids.viewer =
      Insert(db, app, {I(ids.acme), T("Viewer"), T("1.0"), T("view.exe"), I(500), CDbValue::Bool(false)});
  ids.backup =
      Insert(db, app, {I(ids.zeta), T("Backup"), T("5"), T("backup.exe"), I(4000), CDbValue::Bool(true)});
  const std::string licence =
      "INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (?, ?, ?, ?, ?)";
  ids.licences = {
      Insert(db, licence,
             {I(ids.editor2), CDbValue::Date("2024-01-15"), I(5), CDbValue::Bool(true), T("Site")}),
      Insert(db, licence,
             {I(ids.editor2), CDbValue::Date("2023-06-01"), I(2), CDbValue::Bool(true), T("Extra")}),
      Insert(db, licence, {I(ids.editor3), CDbValue::Date("2024-02-01"), I(1), CDbValue::Bool(true), T("")}),
      Insert(db, licence,
             {I(ids.viewer), CDbValue::Date("2022-05-05"), I(10), CDbValue::Bool(false), T("Free")}),
      Insert(db, licence,
             {I(ids.backup), CDbValue::Date("2024-03-03"), CDbValue::Null(), CDbValue::Bool(true),
              T("Pending")}),
  };

  std::vector<CComputer> devices(4);
  CComputer& pc1 = devices[0];
  pc1.SetMachineID("PC1");
  pc1.OSName = "Windows", pc1.OSVersion = "10.0", pc1.OSComment = "Build 19045";
  pc1.ProcessorType = "Intel Core i5", pc1.ProcessorSpeed = "~2400 MHz", pc1.NumberOfProcessor = 2;
  pc1.PhysicalMemory = 8192, pc1.PageFileSize = 2048, pc1.IPAddress = "10.0.0.10";
  pc1.SetLastCheckDate("2024-03-01"), pc1.SetUserName("alice"), pc1.SetType(kWorkstation);
  pc1.LogicalDrives = {{"C:\\", "Fixed", 100000, 25000, "SYSTEM", "NTFS", 120000},
                       {"D:\\", "CD-ROM", -1, -1, "", "", -1}};
  pc1.Graphics = {filler::Display("Intel UHD 630", "UHD", 128, "1920x1080"),
                  filler::Display("Matrox G200", "G200", -1, "1024x768")};
  pc1.Printers = {{"Office laser", "Generic PCL", "LPT1:"}};
  pc1.Network = {
      filler::Adapter("Intel Ethernet", "Ethernet 802.3", "1000000000", "00:11:22:33:44:55", "10.0.0.10"),
      filler::Adapter("Loopback", "Software Loopback", "10000000", "", "127.0.0.1")};
  pc1.Results = {filler::Found(ids.editor2, "C:\\Tools\\", "edit.exe", 1000, "Acme;Editor;Editor;2.0"),
                 filler::Found(ids.viewer, "C:\\Tools\\", "view.exe", 500, "N/A")};
  pc1.BIOS.Set("Dell", "OptiPlex", "SN-PC1", "Desktop", "Dell BIOS", "1.2", "2023-01-01");

  CComputer& pc2 = devices[1];
  pc2.SetMachineID("PC2");
  pc2.OSName = "Windows Server", pc2.OSVersion = "2019", pc2.OSComment = "";
  pc2.ProcessorType = "AMD EPYC", pc2.ProcessorSpeed = "3000 MHz", pc2.NumberOfProcessor = 1;
  pc2.PhysicalMemory = 16384, pc2.PageFileSize = 0, pc2.IPAddress = "10.0.0.2";
  pc2.SetLastCheckDate("2024-02-10"), pc2.SetUserName("N/A"), pc2.SetType(kServer);
  pc2.LogicalDrives = {{"C:\\", "Fixed", 50000, 0, "DATA", "NTFS", 5000}};
  pc2.Printers = {{"Archive printer", "PostScript", "\\\\srv\\archive"}};
  pc2.Network = {
      filler::Adapter("Broadcom NetXtreme", "Ethernet 802.3", "100000000", "00:AA:BB:CC:DD:EE", "10.0.0.2")};
  pc2.Results = {filler::Found(ids.editor2, "D:\\Apps\\", "edit.exe", 1000, "Acme;Editor;Editor;2.0"),
                 filler::Found(ids.editor3, "D:\\Apps3\\", "edit.exe", 1200, "Acme;Editor;Editor;3.0"),
                 filler::Found(ids.backup, "C:\\Backup\\", "backup.exe", 4000, "Zeta;Backup;Backup;5.0")};
  pc2.BIOS.Set("Compaq", "Tower", "n/a", "Server", "Compaq BIOS", "2.0", "2020-01-01");

  CComputer& lap1 = devices[2];
  lap1.SetMachineID("LAP1");
  lap1.OSName = "Windows", lap1.OSVersion = "11", lap1.OSComment = "Home";
  lap1.ProcessorType = "Intel Core i7", lap1.ProcessorSpeed = "1800MHz", lap1.NumberOfProcessor = 4;
  lap1.PhysicalMemory = 4096, lap1.PageFileSize = 1024, lap1.IPAddress = "dhcp";
  lap1.SetLastCheckDate("2023-12-24"), lap1.SetUserName("Carol"), lap1.SetType(kPortable);
  lap1.LogicalDrives = {{"C:\\", "Fixed", 100000, 9000, "OS", "NTFS", 80000},
                        {"D:\\", "Removable", 1000, 100, "STICK", "FAT32", -1},
                        {"E:\\", "Network", -1, -1, "SHARE", "SMB", -1}};
  lap1.Results = {filler::Found(ids.viewer, "C:\\Apps\\", "view.exe", 500, "N/A")};
  lap1.BIOS.Set("Lenovo", "ThinkPad", "SN-LAP1", "Notebook", "Lenovo BIOS", "3.1", "2022-07-07");

  CComputer& old1 = devices[3];
  old1.SetMachineID("OLD1");
  old1.OSName = "Windows", old1.OSVersion = "XP", old1.OSComment = "SP3";
  old1.IPAddress = "10.0.0.9", old1.SetLastCheckDate("2019-05-01"), old1.SetUserName("dave");
  old1.SetType(kWorkstation);
  old1.Results = {filler::Found(ids.editor2, "C:\\Old\\", "edit.exe", 1000, "Acme;Editor;Editor;2.0")};
  old1.BIOS.Set("N/A", "N/A", "N/A", "N/A", "N/A", "N/A", "N/A");

  CNullDebugLog log;
  CSilentReporter reporter;
  CDaoInteract dao(log, reporter);
  dao.Attach(db);
  for (const CComputer& device : devices) EXPECT_TRUE(dao.UpdateComputer(device)) << device.MachineID;
  for (const CAccessLog& logon : {CAccessLog{"PC1", "alice", "2024-03-01 08:30:00", "agent.exe Started, "},
                                  CAccessLog{"PC1", "bob", "2024-02-28 17:05:00", ""},
                                  CAccessLog{"LAP1", "carol", "2023-12-24 09:00:00", ""}})
    EXPECT_TRUE(dao.AddAccessLog(logon)) << logon.MachineID;

  // Entered in the manager.
  const std::string device =
      "INSERT INTO Hardware (MachineID, Type, IPAddress, Description, LastCheckDate, ExecutionTime) "
      "VALUES (?, ?, '', 'by hand', ?, '00:00:00')";
  db.Execute(device, {T("HUB1"), I(12), T("2024-1-5")});
  db.Execute(device, {T("TEAM"), I(17), T("2024-01-02")});
  db.Execute("UPDATE Hardware SET Manufacturer = ?, Model = ?, SerialNumber = ? WHERE MachineID = ?",
             {T("HP"), T("ProLiant"), T("HW-PC2"), T("PC2")});
  db.Execute("UPDATE Hardware SET LinkedTo = ? WHERE MachineID = ?", {T("HUB1"), T("PC1")});
  const std::string comments =
      "INSERT INTO Comments (MachineID, BuyDate, Location, WarantyProvider, WarantyLength, WarantyComments, "
      "PrimaryUser, Comments) VALUES (?, '2022-01-01', ?, '', 0, '', ?, '')";
  db.Execute(comments, {T("PC1"), T("Office 1"), T("alice.w")});
  db.Execute(comments, {T("PC2"), T("Server room"), T("bob")});
  return ids;
}

}  // namespace trevlo::test
