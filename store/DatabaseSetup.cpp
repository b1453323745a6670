#include "DatabaseSetup.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdio>

#include <cerrno>
#include <cstring>
#include <map>

#include "store/DefaultSettings.h"
#include "store/PasswordHash.h"
#include "store/SqliteDatabase.h"
#include "store/StarterCatalog.h"

namespace trevlo {

namespace {

// A name beside path that no other run can guess or take: random letters,
// and the file made exclusively. Its mode is the engine's own (0644 less
// the umask), as if the engine had made it.
std::string MakeBuildingFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[12];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
      throw CDaoException(0, "'" + path + "': no random name: " + std::strerror(errno));
    std::string building = folder + "." + name + ".";
    for (unsigned char byte : random) building += kLetters[byte % (sizeof kLetters - 1)];
    building += ".new";
    const int fd = ::open(building.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return building;
    }
    if (errno != EEXIST) throw CDaoException(0, "'" + building + "': " + std::strerror(errno));
  }
  throw CDaoException(0, "'" + path + "': no free temporary name beside it");
}

// Gives the finished file its real name unless that name exists: renameat2
// with RENAME_NOREPLACE, which is atomic and leaves no second name. A file
// system without it (network ones) gets link(), which also never replaces,
// and the temporary name is then removed. The error number, or 0.
int Publish(const std::string& building, const std::string& path) {
  if (::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  if (::link(building.c_str(), path.c_str()) != 0) return errno;
  ::unlink(building.c_str());
  return 0;
}

void RemoveBuilding(const std::string& building) {
  ::unlink(building.c_str());
  ::unlink((building + "-journal").c_str());
}

}  // namespace

void CreateInventoryDatabase(const std::string& path, const std::string& administrator,
                             const std::string& password) {
  if (administrator.empty()) throw CDaoException(0, "The administrator needs a name.");
  if (password.empty()) throw CDaoException(0, "The administrator needs a password.");
  const std::string hash = HashPassword(password);
  if (hash.empty()) throw CDaoException(0, "The system cannot hash passwords.");
  if (::access(path.c_str(), F_OK) == 0) throw CDatabaseExists(0, "'" + path + "' exists already.");

  const std::string building = MakeBuildingFile(path);
  try {
    CSqliteEngine engine;
    auto db = engine.FillEmptyFile(building, InventorySchemaSql());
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
    RemoveBuilding(building);
    throw;
  }
  if (const int error = Publish(building, path); error != 0) {
    RemoveBuilding(building);
    if (error == EEXIST)
      throw CDatabaseExists(0, "'" + path + "' was made meanwhile by another run; that one is kept.");
    throw CDaoException(0, "'" + path + "': " + std::strerror(error));
  }
}

}  // namespace trevlo
