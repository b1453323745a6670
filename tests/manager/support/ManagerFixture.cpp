/*
 * Gives the manager tests their language modules, a store of the chosen engine and short queries
 * on it. The constructor keeps only the store's location; Db() opens it on first use and reuses
 * that connection. Count goes through Scalar, and Scalar through Db().
 */
#include "tests/manager/support/ManagerFixture.h"

#include <map>

#include "store/DatabaseSetup.h"
#include "store/DbValue.h"

namespace trevlo::test {

const CLanguageModule& Module(const char* fileName) {
  static std::map<std::string, std::unique_ptr<CLanguageModule>> modules;
  std::unique_ptr<CLanguageModule>& module = modules[fileName];
  // A failed load is reported once per file name, as later calls find the module already in the
  // map.
  if (!module) {
    module = std::make_unique<CLanguageModule>();
    QString error;
    if (!module->Load(QString(TREVLO_DIST_DIR) + fileName, &error))
      ADD_FAILURE() << "cannot load " << fileName << ": " << error.toStdString();
  }
  return *module;
}

ManagerTest::ManagerTest(Engine engine) : context{Module(), prompter} {
  const std::optional<CStoreLocation> made = MakeStore(engine, folder.path(), m_skip);
  if (made) m_location = *made;
}

IDatabase& ManagerTest::Db() {
  if (!m_db) m_db = DefaultDatabaseEngine().OpenDatabase(m_location);
  return *m_db;
}

std::string ManagerTest::Scalar(const std::string& sql, const CDbParams& params) {
  auto rows = Db().OpenRecordset(sql, params);
  // No row and an empty text both give "".
  return rows->IsEOF() ? std::string() : FieldToText(rows->GetField(size_t{0}));
}

// The condition can't be empty; "1 = 1" counts the whole table.
long ManagerTest::Count(const std::string& table, const std::string& where, const CDbParams& params) {
  return std::stol(Scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where + ";", params));
}

CTrevloInventoryManagerApp::Options ManagerTest::AppOptions(int level) {
  CTrevloInventoryManagerApp::Options options;
  options.programPath = QString::fromStdString(folder / "Trevlo Inventory Manager");
  options.prompter = &prompter;
  // Captures level by value because the login runs after this call has returned.
  options.login = [level](IDatabase&, QWidget*) -> std::optional<CLoginResult> {
    return CLoginResult{"Administrator", level};
  };
  return options;
}

}  // namespace trevlo::test
