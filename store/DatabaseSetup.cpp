#include "DatabaseSetup.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "store/DefaultSettings.h"
#include "store/PasswordHash.h"
#include "store/SqliteDatabase.h"
#include "store/StarterCatalog.h"

namespace trevlo {

void CreateInventoryDatabase(const std::string& path, const std::string& administrator,
                             const std::string& password) {
  if (administrator.empty()) throw CDaoException(0, "The administrator needs a name.");
  if (password.empty()) throw CDaoException(0, "The administrator needs a password.");
  const std::string hash = HashPassword(password);
  if (hash.empty()) throw CDaoException(0, "The system cannot hash passwords.");
  if (::access(path.c_str(), F_OK) == 0) throw CDaoException(0, "'" + path + "' exists already.");

  const std::string building = path + ".new";
  ::unlink(building.c_str());
  try {
    CSqliteEngine engine;
    auto db = engine.CreateDatabase(building, InventorySchemaSql());
    db->BeginTrans();
    for (const CConfigRow& row : DefaultSettings())
      db->Execute("INSERT INTO Config (Name, intValue, textValue, Notes) VALUES (?, ?, ?, ?)",
                  {CDbValue::Text(row.Name), CDbValue::Int(row.intValue), CDbValue::Text(row.textValue),
                   CDbValue::Text(row.Notes)});
    std::map<std::string, int64_t> vendors;
    for (const CCatalogRow& row : StarterCatalog()) {
      int64_t& vendor = vendors[row.Vendor];
      if (!vendor) {
        db->Execute("INSERT INTO Vendors (Name, Comments) VALUES (?, ?)", {CDbValue::Text(row.Vendor), CDbValue::Text("")});
        vendor = db->LastInsertId();
      }
      const CApplication& app = row.Application;
      db->Execute("INSERT INTO Apps (AppID, VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)",
                  {CDbValue::Int(app.AppID), CDbValue::Int(vendor), CDbValue::Text(app.Name), CDbValue::Text(app.Version),
                   CDbValue::Text(app.Filename), CDbValue::Int(app.Filesize), CDbValue::Bool(row.CheckForThisApp)});
    }
    db->Execute("INSERT INTO Operators (OperatorID, OperatorPassword, OperatorFirstName, OperatorLastName, "
                "OperatorAccess, OperatorComments) VALUES (?, ?, ?, ?, ?, ?)",
                {CDbValue::Text(administrator), CDbValue::Text(hash), CDbValue::Text(""), CDbValue::Text(""),
                 CDbValue::Int(2), CDbValue::Text("Made at installation")});
    db->CommitTrans();
    db->Close();
  } catch (...) {
    ::unlink(building.c_str());
    throw;
  }
  // Appears whole, and never over a database that appeared meanwhile.
  if (::link(building.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(building.c_str());
    throw CDaoException(0, "'" + path + "': " + std::strerror(error));
  }
  ::unlink(building.c_str());
}

}  // namespace trevlo
