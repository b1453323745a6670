#include "DatabaseSetup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/TreePath.h"
#include "store/DefaultSettings.h"
#include "store/PasswordHash.h"
#include "store/PostgresDatabase.h"
#include "store/Schema.h"
#include "store/SqliteDatabase.h"
#include "store/StarterCatalog.h"
#include "store/Tables.h"

namespace trevlo {

namespace {

constexpr size_t kRandomLetters = 12;
constexpr const char kBuildingSuffix[] = ".new";
// A building file that no run holds and that has not changed for this long
// was left by a run that was stopped.
constexpr auto kLeftoverAge = std::chrono::minutes(5);

// The building run holds a write lock on the first byte of its file (an
// open file description lock, which the engine's own locks, further on in
// the file, never meet) from its making to its publishing; the lock ends
// with the run, however it ends. Another run tells a held file by a read
// lock it cannot have.
bool LockBuildingByte(int fd, short type = F_WRLCK) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// The file a building run works on, held open for its lock.
struct CBuildingFile {
  std::string path;
  int fd = -1;
  CBuildingFile() = default;
  CBuildingFile(const CBuildingFile&) = delete;
  CBuildingFile& operator=(const CBuildingFile&) = delete;
  ~CBuildingFile() {
    if (fd >= 0) ::close(fd);
  }
};

// A name beside path that no other run can guess or take: random letters,
// and the file made exclusively. Its mode is the engine's own (0644 less
// the umask), as if the engine had made it.
void MakeBuildingFile(const std::string& path, CBuildingFile& file) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::optional<std::string> random = RandomLetters(kRandomLetters);
    if (!random) throw CDaoException(0, "'" + path + "': no random name: " + std::strerror(errno));
    const std::string building = folder + "." + name + "." + *random + kBuildingSuffix;
    const int fd = ::open(building.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      // Where the file system takes no such lock the age alone tells a
      // leftover from a file being built.
      LockBuildingByte(fd);
      file.path = building;
      file.fd = fd;
      return;
    }
    if (errno != EEXIST) throw CDaoException(0, "'" + building + "': " + std::strerror(errno));
  }
  throw CDaoException(0, "'" + path + "': no free temporary name beside it");
}

// Gives the finished file its real name unless that name exists (never a
// replaced database). The error number, or 0.
int Publish(const std::string& building, const std::string& path) {
  return RenameNoReplace(AT_FDCWD, building.c_str(), AT_FDCWD, path.c_str());
}

void RemoveBuilding(const std::string& building) {
  ::unlink(building.c_str());
  ::unlink((building + "-journal").c_str());
}

// Whether name is one a building file beside a database named database has.
bool IsBuildingName(const std::string& name, const std::string& database) {
  const std::string prefix = "." + database + ".";
  const size_t suffix = std::char_traits<char>::length(kBuildingSuffix);
  if (name.size() != prefix.size() + kRandomLetters + suffix || !name.starts_with(prefix) ||
      !name.ends_with(kBuildingSuffix))
    return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                     name.end() - static_cast<std::ptrdiff_t>(suffix),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// The rows a new database starts with: the default settings, the starter
// catalog and the first Administrator (hash: the password's hash).
void SeedInventory(IDatabase& db, const std::string& administrator, const std::string& hash) {
  const std::string configInsert = InsertSql(ConfigTable(), {"Name", "intValue", "textValue", "Notes"});
  const std::string vendorInsert = InsertSql(VendorsTable(), {"Name", "Comments"});
  const std::string appInsert = InsertSql(
      AppsTable(), {"AppID", "VendorID", "Name", "Version", "Filename", "Filesize", "CheckForThisApp"});
  for (const CConfigRow& row : DefaultSettings())
    db.Execute(configInsert, {CDbValue::Text(row.Name), CDbValue::Int(row.intValue), CDbValue::Text(row.textValue),
                               CDbValue::Text(row.Notes)});
  std::map<std::string, int64_t> vendors;
  for (const CCatalogRow& row : StarterCatalog()) {
    int64_t& vendor = vendors[row.Vendor];
    if (!vendor) {
      db.Execute(vendorInsert, {CDbValue::Text(row.Vendor), CDbValue::Text("")});
      vendor = db.LastInsertId();
    }
    const CApplication& app = row.Application;
    db.Execute(appInsert, {CDbValue::Int(app.AppID), CDbValue::Int(vendor), CDbValue::Text(app.Name),
                            CDbValue::Text(app.Version), CDbValue::Text(app.Filename), CDbValue::Int(app.Filesize),
                            CDbValue::Bool(row.CheckForThisApp)});
  }
  db.Execute(InsertSql(OperatorsTable(), {"OperatorID", "OperatorPassword", "OperatorFirstName",
                                           "OperatorLastName", "OperatorAccess", "OperatorComments"}),
              {CDbValue::Text(administrator), CDbValue::Text(hash), CDbValue::Text(""), CDbValue::Text(""),
               CDbValue::Int(2), CDbValue::Text("Made at installation")});
}

// The administrator's password hash; raises for what cannot make one.
std::string AdministratorHash(const std::string& administrator, const std::string& password) {
  if (administrator.empty()) throw CDaoException(0, "The administrator needs a name.");
  if (password.empty()) throw CDaoException(0, "The administrator needs a password.");
  std::string hash = HashPassword(password);
  if (hash.empty()) throw CDaoException(0, "The system cannot hash passwords.");
  return hash;
}

}  // namespace

const char* InventorySchemaSql() {
  static const std::string script = SchemaScript();
  return script.c_str();
}

std::vector<std::string> RemoveLeftoverBuildingFiles(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string database = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> removed;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
    const std::string name = entry.path().filename().string();
    if (!IsBuildingName(name, database)) continue;
    const std::string building = folder + name;
    const int fd = ::open(building.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    const bool left = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(info.st_mtime) >
                          kLeftoverAge &&
                      LockBuildingByte(fd, F_RDLCK);
    // Removed while locked, so that no run takes it meanwhile.
    if (left) {
      RemoveBuilding(building);
      removed.push_back(building);
    }
    ::close(fd);
  }
  return removed;
}

void CreateInventoryDatabase(const std::string& path, const std::string& administrator,
                             const std::string& password) {
  const std::string hash = AdministratorHash(administrator, password);
  if (::access(path.c_str(), F_OK) == 0) throw CDatabaseExists(0, "'" + path + "' exists already.");

  CBuildingFile buildingFile;
  MakeBuildingFile(path, buildingFile);
  const std::string& building = buildingFile.path;
  try {
    CSqliteEngine engine;
    auto db = engine.FillEmptyFile(building, InventorySchemaSql());
    db->BeginTrans();
    SeedInventory(*db, administrator, hash);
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

namespace trevlo {

void CreateServerInventory(const std::string& connection, const std::string& administrator,
                           const std::string& password, const std::function<void(IDatabase&)>& fill) {
  const std::string hash = fill ? std::string() : AdministratorHash(administrator, password);
  CPostgresEngine engine;
  const std::unique_ptr<IDatabase> db = engine.Connect(connection);
  const auto tables = db->OpenRecordset(
      "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
      "WHERE c.relkind IN ('r', 'p') AND n.nspname = ANY (current_schemas(false)) AND lower(c.relname) = 'hardware'");
  if (FieldToInt(tables->GetField(size_t{0})) != 0)
    throw CDatabaseExists(0, "The server " + connection + " holds an inventory database already.");
  // The schema and its rows are one transaction: a failure leaves the
  // database as empty as it was.
  db->BeginTrans();
  try {
    ExecuteScript(*db, SchemaScript(PostgresDialect()));
    if (fill) fill(*db);
    else SeedInventory(*db, administrator, hash);
    db->CommitTrans();
  } catch (...) {
    RollbackQuietly(*db);
    throw;
  }
  db->Close();
}

}  // namespace trevlo
