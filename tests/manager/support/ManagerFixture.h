// What most manager tests start from: a language module loaded from the
// installed folder, a scripted operator, and a new inventory database in a
// folder of its own (Administrator with the password "secret").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include <QString>

#include "manager/document/CatalogData.h"
#include "manager/ui/LanguageModule.h"
#include "manager/shell/ManagerApp.h"
#include "manager/document/ManagerDoc.h"
#include "manager/ui/Prompter.h"
#include "store/Database.h"
#include "tests/manager/support/ScriptedPrompter.h"
#include "tests/support/StoreEngines.h"
#include "tests/support/TempFolder.h"

// Failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace trevlo::test {

// The module of that file name in the installed folder, loaded once per
// process and kept.
const CLanguageModule& Module(const char* fileName = "TrevloLangENG.dll");

class ManagerTest : public ::testing::Test {
 protected:
  // The folder's store on that engine (tests/support/StoreEngines.h), made
  // at construction; a test whose server cannot run here is skipped.
  explicit ManagerTest(Engine engine = Engine::File);
  void SetUp() override {
    if (!m_skip.empty()) GTEST_SKIP() << m_skip;
  }

  // The database file of the folder (for the file engine).
  std::string DatabasePath() const { return folder / "TrevloInventory.mdb"; }
  // Whether the store could not be made (the test is skipped at SetUp).
  bool Skipped() const { return !m_skip.empty(); }
  // A connection of the test's own, to look at or prepare the tables.
  IDatabase& Db();
  // The catalog over that connection.
  CCatalogData Catalog() { return CCatalogData(Db()); }
  // The first column of the first row of a query, as text; empty when none.
  std::string Scalar(const std::string& sql, const CDbParams& params = {});
  long Count(const std::string& table, const std::string& where = "1 = 1", const CDbParams& params = {});
  // Options that start the manager of the test's folder with the scripted
  // prompter, the login letting an Administrator of that level in.
  CTrevloInventoryManagerApp::Options AppOptions(int level = kLevelAdministrator);

  TempFolder folder;
  ScriptedPrompter prompter;
  CManagerContext context;

 private:
  CStoreLocation m_location;
  std::string m_skip;
  std::unique_ptr<IDatabase> m_db;
};

}  // namespace trevlo::test
