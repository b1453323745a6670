// The licence compliance statement the list runs gives the very rows and
// values of the plain statement that joins every found file with every
// licence and lets DISTINCT remove the product.
#include <functional>
#include <string>
#include <vector>

#include "manager/views/ListQueries.h"
#include "tests/support/StoreEngines.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

// Runs the list's compliance statement and the product statement below on one store and expects
// equal rows, then checks it once more against rows written out by hand. The fixture empties the
// four tables first, so that the rows come from what a test inserts. Its helpers insert vendors,
// applications, licences and found files, in that order, because the later ones need the ids the
// earlier ones return. Rows turns a result into texts, which makes values and order comparable in
// one step.
constexpr const char* kProductStatement =
    "SELECT DISTINCT Vendors.VendorID, Vendors.Name, Apps.AppID, Apps.Name, Apps.Version, (SELECT SUM( "
    "Licences.Copies) FROM Licences WHERE Licences.AppID = Apps.AppID AND Required = TRUE) AS \"Licences "
    "Bought\", (SELECT COUNT(AppID) FROM Results WHERE Results.AppID=Apps.AppID) AS \"Copies Found\" FROM "
    "Results, Licences, Vendors INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID WHERE "
    "((Licences.AppID)=Apps.AppID AND Licences.required = TRUE) ORDER BY Vendors.Name, Apps.Name, "
    "Apps.Version;";

class ListViewComplianceTest : public test::ManagerTest, public ::testing::WithParamInterface<test::Engine> {
 protected:
  ListViewComplianceTest() : ManagerTest(GetParam()) {
    // Rows that name an application go before the applications, and those before their vendors, so
    // no step leaves a row pointing at a deleted one.
    for (const char* table : {"Licences", "Results", "Apps", "Vendors"})
      Db().Execute(std::string("DELETE FROM ") + table);
  }

  // Every value of every row, as text, in the statement's order.
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    auto set = Db().OpenRecordset(sql);
    for (; !set->IsEOF(); set->MoveNext()) {
      std::vector<std::string> row;
      // A null becomes an empty text here: the sum for a licence without copies reads "" and stays
      // distinct from the "0" of a licence of 0 copies.
      for (size_t field = 0; field < set->FieldCount(); ++field)
        row.push_back(FieldToText(set->GetField(field)));
      rows.push_back(row);
    }
    return rows;
  }
  long Vendor(const char* name) {
    Db().Execute("INSERT INTO Vendors (Name, Comments) VALUES (?, '')", {CDbValue::Text(name)});
    // The id belongs to the latest insert, so it is read before anything else is inserted.
    return static_cast<long>(Db().LastInsertId());
  }
  long App(long vendor, const char* name, const char* version) {
    Db().Execute(
        "INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
        "VALUES (?, ?, ?, 'a.exe', 0, TRUE)",
        {CDbValue::Int(vendor), CDbValue::Text(name), CDbValue::Text(version)});
    return static_cast<long>(Db().LastInsertId());
  }
  // The copies come as a CDbValue and not as a number so that a test can pass Null.
  void Licence(long app, CDbValue copies, bool required) {
    Db().Execute(
        "INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (?, '2024-01-01', ?, ?, "
        "'')",
        {CDbValue::Int(app), copies, CDbValue::Bool(required)});
  }
  void Found(const char* device, long app, int copies) {
    // One row is one found copy: Found("PC1", several, 2) adds two equal rows, which the count
    // takes as 2.
    for (int i = 0; i < copies; ++i)
      Db().Execute(
          "INSERT INTO Results (MachineID, AppID, Filepath, Filename, Filesize, Fileversion) "
          "VALUES (?, ?, 'C:\\', 'a.exe', 1, '')",
          {CDbValue::Text(device), CDbValue::Int(app)});
  }
};

TEST_P(ListViewComplianceTest, GivesTheRowsOfTheProductStatement) {
  const long acme = Vendor("Acme"), zeta = Vendor("Zeta");
  Vendor("Nobody");                                  // a vendor without applications
  const long several = App(acme, "Editor", "2.0");   // two required licences and one that is not
  const long optional = App(acme, "Viewer", "1.0");  // a licence that is not required only
  const long noCopies = App(acme, "Tool", "1");      // a required licence without copies, nothing found
  const long unlicensed = App(zeta, "Player", "9");  // found, never licensed
  const long zeroCopies = App(zeta, "Backup", "5");  // a required licence of 0 copies, found often
  Licence(several, CDbValue::Int(3), true);
  Licence(several, CDbValue::Int(4), true);
  Licence(several, CDbValue::Int(10), false);
  Licence(optional, CDbValue::Int(5), false);
  Licence(noCopies, CDbValue::Null(), true);
  Licence(zeroCopies, CDbValue::Int(0), true);
  Licence(9999, CDbValue::Int(1), true);  // of an application no longer in the catalog

  const struct {
    const char* state;
    std::function<void()> change;
    // Three rows once files are found: several, noCopies and zeroCopies have a required licence.
    // Without any found file the product is empty, so the licences alone give 0.
    size_t rows;
  } steps[] = {
      {"no file found yet", [] {}, 0},
      {"files found",
       [&] {
         Found("PC1", several, 2);
         Found("PC2", several, 1);
         Found("PC1", unlicensed, 1);
         Found("PC3", zeroCopies, 5);
         Found("PC3", 4242, 1);  // a file of an application not in the catalog
       },
       3},
      {"the required licences of one application gone",
       [&] {
         Db().Execute("DELETE FROM Licences WHERE AppID = ? AND Required = TRUE", {CDbValue::Int(several)});
       },
       2},
      {"every file gone again", [&] { Db().Execute("DELETE FROM Results"); }, 0},
  };
  // The steps build on each other: a change works on the store as the step before left it.
  for (const auto& step : steps) {
    step.change();
    const auto expected = Rows(kProductStatement);
    // The fixed count keeps two empty results from passing as agreement.
    EXPECT_EQ(expected.size(), step.rows) << step.state;
    EXPECT_EQ(Rows(kComplianceQuery), expected) << step.state;
  }
}

TEST_P(ListViewComplianceTest, BoughtAndFoundAreTheApplicationsOwn) {
  const long acme = Vendor("Acme");
  const long editor = App(acme, "Editor", "2.0"), tool = App(acme, "Tool", "1");
  Licence(editor, CDbValue::Int(3), true);
  Licence(editor, CDbValue::Int(4), true);
  Licence(editor, CDbValue::Int(10), false);
  Licence(tool, CDbValue::Null(), true);
  Found("PC1", editor, 2);
  Found("PC2", editor, 1);
  // Editor's required licences give 3 + 4 = 7, without the optional 10, and its files 2 + 1 = 3.
  // Neither number may be multiplied by the other table's rows. Tool is listed with nothing found
  // because Editor's files keep the product from being empty.
  const std::vector<std::vector<std::string>> expected = {
      {std::to_string(acme), "Acme", std::to_string(editor), "Editor", "2.0", "7", "3"},
      {std::to_string(acme), "Acme", std::to_string(tool), "Tool", "1", "", "0"},
  };
  EXPECT_EQ(Rows(kComplianceQuery), expected);
}

TREVLO_ON_BOTH_ENGINES(ListViewComplianceTest);

}  // namespace
}  // namespace trevlo
