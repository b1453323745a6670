// A large inventory written straight into an existing inventory database, for
// the lists' benchmark and the console's test on a real X server: a catalog of
// kLargeVendors vendors, kLargeApps applications and their licences, then
// devices devices (Hardware, BIOS, two drives, every other one with a Comments
// row) with results found files and logons logons each. One transaction, prepared statements:
// 10,000 devices with 100 found files each take a few seconds.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace trevlo::test {

constexpr int kLargeVendors = 40;
constexpr int kLargeApps = 300;

namespace large_inventory {

// Binds values in order (texts, or integers when they start with '#') and runs the statement.
inline bool Run(sqlite3_stmt* statement, const std::vector<std::string>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& v = values[i];
    const int at = static_cast<int>(i) + 1;
    if (!v.empty() && v[0] == '#')
      sqlite3_bind_int64(statement, at, std::atoll(v.c_str() + 1));
    else
      sqlite3_bind_text(statement, at, v.c_str(), -1, SQLITE_TRANSIENT);
  }
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  return code == SQLITE_DONE || code == SQLITE_ROW;
}

inline std::string N(long long value) { return "#" + std::to_string(value); }

// Opens file to write; "" or the engine's error (db then closed).
inline std::string Open(const std::string& file, sqlite3*& db) {
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) return {};
  const std::string error = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close(db);
  db = nullptr;
  return file + ": " + error;
}

}  // namespace large_inventory

// Fills the database file (made by CreateInventoryDatabase or TrevloSetup) as
// described above and sets AutoImport to 0. Returns "" or the engine's error.
inline std::string FillLargeInventory(const std::string& file, int devices, int results, int logons = 0) {
  using large_inventory::N;
  using large_inventory::Run;
  sqlite3* db = nullptr;
  if (std::string error = large_inventory::Open(file, db); !error.empty()) return error;
  const char* sql[] = {
      "INSERT INTO Vendors (Name, Comments) VALUES (?, '')",
      "INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) VALUES (?, ?, ?, ?, "
      "?, 1)",
      "INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (?, '2024-01-01', ?, ?, '')",
      "INSERT INTO Hardware (MachineID, OSName, OSVersion, OSComment, ProcessorType, ProcessorSpeed, "
      "NumberOfProcessor, PhysicalMemory, PageFileSize, IPAddress, ExecutionTime, LastCheckDate, UserName, "
      "Type, Description) VALUES (?, 'Windows', '10.0', 'Build 19045', 'Intel Core i5', ?, 4, ?, 2048, ?, "
      "'00:01:00', ?, ?, ?, '')",
      "INSERT INTO BIOS (MachineID, SystemManufacturer, SystemModel, SerialNumber, MachineType, "
      "BIOSManufacturer, BIOSVersion, BIOSDate) VALUES (?, 'Dell', 'OptiPlex', ?, 'Desktop', 'Dell', '1.0', "
      "'2023-01-01')",
      "INSERT INTO LogicalDrives (MachineID, DriveLetter, Type, TotalSize, FreeSpace, VolumName, FileSystem, "
      "NumberOfFiles) VALUES (?, ?, 'Fixed', ?, ?, 'DISK', 'NTFS', 100000)",
      "INSERT INTO Comments (MachineID, BuyDate, Location, WarantyProvider, WarantyLength, WarantyComments, "
      "PrimaryUser, Comments) VALUES (?, '2022-01-01', ?, '', 0, '', ?, '')",
      "INSERT INTO Results (MachineID, AppID, Filepath, Filename, Filesize, Fileversion) VALUES (?, ?, ?, ?, "
      "?, ?)",
      "INSERT INTO AccessLogs (MachineID, UserID, LogonDate, Process) VALUES (?, ?, ?, ?)",
  };
  std::vector<sqlite3_stmt*> s(std::size(sql), nullptr);
  bool ok = sqlite3_exec(db, "BEGIN; UPDATE Config SET intValue = 0 WHERE Name = 'AutoImport';", nullptr, nullptr,
                         nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < s.size(); ++i) ok = sqlite3_prepare_v2(db, sql[i], -1, &s[i], nullptr) == SQLITE_OK;
  std::vector<long long> vendors, apps;
  for (int v = 0; ok && v < kLargeVendors; ++v) {
    ok = Run(s[0], {"Bench Vendor " + std::to_string(v)});
    vendors.push_back(sqlite3_last_insert_rowid(db));
  }
  for (int a = 0; ok && a < kLargeApps; ++a) {
    ok = Run(s[1], {N(vendors[a % kLargeVendors]), "Product " + std::to_string(a), "1." + std::to_string(a % 7),
                    "product" + std::to_string(a) + ".exe", N(100000 + a)});
    apps.push_back(sqlite3_last_insert_rowid(db));
    if (ok && a % 6 != 5) ok = Run(s[2], {N(apps.back()), N(50 + a % 400), N(a % 10 != 9)});
    if (ok && a % 3 == 0) ok = Run(s[2], {N(apps.back()), N(25), N(1)});
  }
  for (int d = 0; ok && d < devices; ++d) {
    char id[32];
    std::snprintf(id, sizeof id, "DEV-%05d", d);
    const std::string ip = "10." + std::to_string(d / 65536) + "." + std::to_string(d / 256 % 256) + "." +
                           std::to_string(d % 256);
    ok = Run(s[3], {id, std::to_string(1800 + d % 12 * 100) + " MHz", N(4096 << (d % 3)), ip,
                    "2024-" + std::to_string(1 + d % 12) + "-" + std::to_string(1 + d % 28),
                    "user" + std::to_string(d), N(d % 3)}) &&
         Run(s[4], {id, "SN-" + std::string(id)}) && Run(s[5], {id, "C:\\", N(200000), N(10000 + d % 90000)}) &&
         Run(s[5], {id, "D:\\", N(500000), N(250000)}) &&
         (d % 2 == 0 || Run(s[6], {id, "Floor " + std::to_string(d % 9), "owner" + std::to_string(d)}));
    for (int r = 0; ok && r < results; ++r) {
      const int a = (d * 7 + r * 13) % kLargeApps;
      ok = Run(s[7], {id, N(apps[a]), "C:\\Program Files\\Bench Vendor " + std::to_string(a % kLargeVendors) + "\\",
                      "product" + std::to_string(a) + ".exe", N(100000 + a),
                      "Bench;Product;Product;1." + std::to_string(a % 7)});
    }
    for (int l = 0; ok && l < logons; ++l) {
      char date[32];
      std::snprintf(date, sizeof date, "2024-%02d-%02d %02d:%02d:00", 1 + l % 12, 1 + (d + l) % 28, l % 24,
                    (d * 7 + l) % 60);
      ok = Run(s[8], {id, "user" + std::to_string((d + l * 31) % 5000), date, "agent.exe Started, "});
    }
  }
  std::string error = ok ? "" : file + ": " + sqlite3_errmsg(db);
  for (sqlite3_stmt* statement : s) sqlite3_finalize(statement);
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    error = file + ": " + sqlite3_errmsg(db);
  sqlite3_close(db);  // an open transaction is rolled back
  return error;
}

// A year of history (store/tables/History.h) of devices devices named as
// above: each of days daily inventories from 2026-01-01 on changed changes
// things, in turn a found file added, the same removed, the memory changed.
// Returns "" or the engine's error.
inline std::string FillLargeHistory(const std::string& file, int devices, int days, int changes) {
  using large_inventory::N;
  using large_inventory::Run;
  sqlite3* db = nullptr;
  if (std::string error = large_inventory::Open(file, db); !error.empty()) return error;
  sqlite3_stmt* insert = nullptr;
  bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "INSERT INTO History (MachineID, ChangeDate, Kind, Area, AppID, Item, Before, After) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               -1, &insert, nullptr) == SQLITE_OK;
  long long first = 0;
  if (ok) {
    sqlite3_stmt* app = nullptr;
    ok = sqlite3_prepare_v2(db, "SELECT min(AppID) FROM Apps WHERE Name <> 'Unknown'", -1, &app, nullptr) == SQLITE_OK &&
         sqlite3_step(app) == SQLITE_ROW;
    if (ok) first = sqlite3_column_int64(app, 0);
    sqlite3_finalize(app);
  }
  for (int day = 0; ok && day < days; ++day) {
    const std::chrono::year_month_day on{std::chrono::sys_days(std::chrono::year{2026} / 1 / 1) +
                                         std::chrono::days(day)};
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02u-%02u", static_cast<int>(on.year()), static_cast<unsigned>(on.month()),
                  static_cast<unsigned>(on.day()));
    for (int d = 0; ok && d < devices; ++d) {
      char id[32];
      std::snprintf(id, sizeof id, "DEV-%05d", d);
      for (int c = 0; ok && c < changes; ++c) {
        const int turn = (day * changes + c) % 3, a = (d + day + c) % kLargeApps;
        const std::string path = "C:\\Program Files\\Bench\\product" + std::to_string(a) + ".exe";
        if (turn == 2)
          ok = Run(insert, {id, date, N(3), "Hardware", N(0), "PhysicalMemory", std::to_string(4096 + day),
                            std::to_string(4097 + day)});
        else
          ok = Run(insert, {id, date, N(turn + 1), "Results", N(first + a), path, "", ""});
      }
    }
  }
  std::string error = ok ? "" : file + ": " + sqlite3_errmsg(db);
  sqlite3_finalize(insert);
  if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    error = file + ": " + sqlite3_errmsg(db);
  sqlite3_close(db);
  return error;
}

}  // namespace trevlo::test
