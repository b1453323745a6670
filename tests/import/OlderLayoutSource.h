// An inventory database of an older layout, as an installation of an older
// version (or a Jet file read by mdbtools) holds it: no BIOS table, the
// Hardware table of fifteen columns with a date column for LastCheckDate,
// display adapters without Resolution, and the search flag an INTEGER 0/1.
#pragma once

#include <string>

#include "store/DatabaseSetup.h"
#include "store/SqliteDatabase.h"

namespace trevlo::test {

inline void MakeOlderLayoutSource(const std::string& path) {
  const auto db = CSqliteEngine().CreateDatabase(path, InventorySchemaSql());
  for (const char* sql : {
           "DROP TABLE BIOS;",
           "DROP TABLE Hardware;",
           "CREATE TABLE Hardware (MachineID TEXT PRIMARY KEY, OSName TEXT, OSVersion TEXT, OSComment TEXT, "
           "ProcessorType TEXT, ProcessorSpeed INTEGER, NumberOfProcessor INTEGER, PhysicalMemory INTEGER, "
           "PageFileSize INTEGER, Manufacturer TEXT, Model TEXT, SerialNumber TEXT, IPAddress TEXT, "
           "LastCheckDate DATETIME, Username TEXT);",
           "DROP TABLE Graphics;",
           "CREATE TABLE Graphics (MachineID TEXT, AdapterDesc TEXT, Chipset TEXT, Memory INTEGER);",
           "DROP TABLE Apps;",
           "CREATE TABLE Apps (AppID INTEGER PRIMARY KEY, VendorID INTEGER, Name TEXT, Version TEXT, Filename TEXT, "
           "Filesize INTEGER, CheckForThisApp INTEGER);",
           "INSERT INTO Vendors (VendorID, Name, Comments) VALUES (1, 'Acme', 'old vendor');",
           "INSERT INTO Apps VALUES (1, 1, 'Editor', '1.0', 'edit.exe', 1000, 1), "
           "(2, 1, 'Viewer', '2', 'view.exe', 0, 0);",
           "INSERT INTO Hardware VALUES ('PC-OLD', 'Windows 98', '4.10', 'SE', 'Pentium II', 400, 1, 128, 256, "
           "'Acme', 'Tower', 'S1', '10.0.0.5', '2003-05-01 00:00:00', 'ann');",
           "INSERT INTO Graphics VALUES ('PC-OLD', 'Rage Pro', 'ATI', 8);",
           "INSERT INTO Comments (MachineID, BuyDate, Location) VALUES ('PC-OLD', '1999-02-03 00:00:00', 'Hall');",
       })
    db->Execute(sql);
  db->Close();
}

}  // namespace trevlo::test
