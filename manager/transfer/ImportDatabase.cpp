/*
 * Copies the chosen parts of a source inventory database into the target and tells the user how
 * each part ended. RunDatabaseImport opens the source and calls the Import functions in turn. Each
 * one hands its worker to RunPart, which turns the worker's End value into a commit or a rollback.
 * A worker first asks ReadLayout for its main table, so a source without it fails before the
 * target is written. A failed part does not stop the next one. Rows go over as the source holds
 * them, except in the catalog, where CCatalogData matches each record first.
 */
#include "manager/transfer/ImportDatabase.h"

#include <algorithm>
#include <cstring>

#include "manager/document/CatalogData.h"
#include "manager/ui/ReportException.h"
#include "manager/ui/WaitDlg.h"
#include "platform/DateTime.h"
#include "platform/TextUtil.h"
#include "store/Tables.h"

namespace trevlo {
namespace {

// The Importing and Opening texts appear in the working window. RunDatabaseImport shows the Failed
// ones after a part returned false, so they follow whatever message the part itself has shown.
enum : int {
  kOpeningSource = 1225,
  kImportingCatalog = 1226,
  kImportingSettings = 1227,
  kImportingOperators = 1228,
  kImportingDevices = 1229,
  kImportingOlderDevices = 1230,
  kCatalogFailed = 1107,
  kSettingsFailed = 1108,
  kOperatorsFailed = 1109,
  kDevicesFailed = 1110,
  kNoVendorTable = 1123,
  kNoVendors = 1124,
  kNoConfigTable = 1125,
  kNoOperatorTable = 1126,
  kNoOperators = 1127,
  kNoOlderDeviceTable = 1128,
  kNoDevices = 1129,
  kDevicePresent = 1130,
  kNotCurrentDeviceTable = 1131,
};

// The columns of the older version's tables that differ from this one's.
constexpr const char* kOlderHardware =
    "MachineID, OSName, OSVersion, OSComment, ProcessorType, ProcessorSpeed, NumberOfProcessor, PhysicalMemory, "
    "PageFileSize, Manufacturer, Model, SerialNumber, IPAddress, LastCheckDate, Username";
// Serves two cases: a source read with the older layout, and the fallback for a source whose
// Hardware table is current but whose graphics table cannot be read with the current columns.
constexpr const char* kOlderGraphics = "MachineID, AdapterDesc, Chipset, Memory";

// The number of markers comes from the commas: kOlderGraphics has three, so count is 4 and the
// text is "?, ?, ?, ?". A column list must therefore hold plain names, with no comma inside an
// entry.
std::string InsertInto(const char* table, const std::string& columns) {
  const auto count = std::count(columns.begin(), columns.end(), ',') + 1;
  std::string markers = "?";
  for (long i = 1; i < count; ++i) markers += ", ?";
  return Format("INSERT INTO %s (%s) VALUES (%s);", table, columns.c_str(), markers.c_str());
}

// A marker can stand for a value but not for a name, so only the device is a parameter. Table and
// columns go in as text and must come from the program's own definitions.
std::string DeviceRows(const char* table, const std::string& columns) {
  return Format("SELECT %s FROM %s WHERE MachineID = ?;", columns.c_str(), table);
}

// The current row's values, as the source holds them.
CDbParams Values(const IRecordset& rows) {
  // The values follow the order of the SELECT, so the INSERT that takes them must be built from
  // the same column list.
  CDbParams values;
  for (size_t i = 0; i < rows.FieldCount(); ++i) values.push_back(rows.GetField(i));
  return values;
}

std::string Text(const IRecordset& rows, size_t column) { return FieldToText(rows.GetField(column)); }
// Only the word TRUE, in any case, counts as set; empty text or "1" gives false.
bool Flag(const IRecordset& rows, size_t column) { return EqualsNoCase(Text(rows, column), "TRUE"); }

// Called while another exception is being handled: a rollback that fails as well must not replace
// the first error or leave the handler.
void RollbackQuietly(IDatabase& db) {
  try {
    db.Rollback();
  } catch (...) {
  }
}

}  // namespace

bool CDatabaseImport::ImportCatalog() { return RunPart([this] { return Catalog(); }); }
bool CDatabaseImport::ImportSettings() { return RunPart([this] { return Settings(); }); }
bool CDatabaseImport::ImportOperators() { return RunPart([this] { return Operators(); }); }
bool CDatabaseImport::ImportDevices(bool olderLayout) {
  return RunPart([this, olderLayout] { return Devices(olderLayout); });
}

bool CDatabaseImport::RunPart(const std::function<End()>& part) {
  bool begun = false;
  try {
    m_target.BeginTrans();
    // Set only after BeginTrans has succeeded, so that the handler does not roll back a
    // transaction that never started.
    begun = true;
    const End end = part();
    if (end == End::Commit) m_target.CommitTrans();
    else m_target.Rollback();
    // An empty part is rolled back but still counts as done: its worker has already warned the
    // user, and false would add the caller's failure message. A commit that throws ends in the
    // handler and gives false.
    return end != End::Failed;
  } catch (...) {
    ReportCurrentException(m_context, m_parent);
    if (begun) RollbackQuietly(m_target);
    return false;
  }
}

// Opening the query is itself the test: a missing table or column makes the source raise
// CDaoException, which becomes a warning and a null result. Other exceptions pass on to RunPart.
std::unique_ptr<IRecordset> CDatabaseImport::ReadLayout(const std::string& sql, int id,
                                                        const QStringList& arguments) {
  try {
    return m_source.OpenRecordset(sql);
  } catch (const CDaoException&) {
    Warn(id, arguments);
    return nullptr;
  }
}

void CDatabaseImport::Warn(int id, const QStringList& arguments) {
  m_context.Message(m_parent, id, MessageIcon::Warning, MessageButtons::Ok, arguments);
}

CDatabaseImport::End CDatabaseImport::Catalog() {
  const auto vendors = ReadLayout("SELECT Vendors.VendorID, Vendors.Name, Vendors.Comments FROM Vendors "
                                  "ORDER BY Vendors.Name;",
                                  kNoVendorTable, {QString::fromStdString(m_sourcePath)});
  if (!vendors) return End::Failed;
  if (vendors->IsEOF()) {
    Warn(kNoVendors);
    return End::Empty;
  }
  // Nothing is deleted: what exists keeps its id and takes the source's
  // comments, search flag or Required flag.
  CCatalogData target(m_target);
  for (; !vendors->IsEOF(); vendors->MoveNext()) {
    const std::string name = Text(*vendors, 1), comments = Text(*vendors, 2);
    // Ids differ between the two databases. A vendor may be 7 in the source and 3 here: its
    // applications are then read with 7 and stored under 3. An id of 0 means not found.
    long vendorId = target.FindVendor(name, comments);
    if (!vendorId) vendorId = target.AddVendor(name, comments);
    // Opened while the vendor rows are still being read, and the licences below while both are, so
    // the source must allow three open recordsets at once.
    const auto apps = m_source.OpenRecordset(
        "SELECT Apps.AppID, Apps.Name, Apps.Version, Apps.Filename, Apps.Filesize, Apps.CheckForThisApp FROM Apps "
        "WHERE Apps.VendorID = ? ORDER BY Apps.Name;",
        {vendors->GetField(size_t{0})});
    for (; !apps->IsEOF(); apps->MoveNext()) {
      const std::string appName = Text(*apps, 1), version = Text(*apps, 2), fileName = Text(*apps, 3);
      const long fileSize = FieldToInt(apps->GetField(4));
      const bool search = Flag(*apps, 5);
      long appId = target.FindApplication(vendorId, appName, version, fileName, fileSize, search);
      if (!appId) appId = target.AddApplication(vendorId, appName, version, fileName, fileSize, search);
      const auto licences = m_source.OpenRecordset(
          "SELECT Licences.BuyDate, Licences.Copies, Licences.Required, Licences.Comments FROM Licences "
          "WHERE Licences.AppID = ?;",
          {apps->GetField(size_t{0})});
      for (; !licences->IsEOF(); licences->MoveNext()) {
        const CDbValue date = licences->GetField(size_t{0});
        // When ParseDate gives no date, the licence is still looked up and added, just without
        // one.
        const std::optional<Date> buyDate = ParseDate(date.IsNull() ? std::string() : date.text);
        const long copies = FieldToInt(licences->GetField(1));
        const bool required = Flag(*licences, 2);
        const std::string licenceComments = Text(*licences, 3);
        if (!target.FindLicence(appId, buyDate, copies, required, licenceComments))
          target.AddLicence(appId, buyDate, copies, required, licenceComments);
      }
    }
  }
  return End::Commit;
}

// The UPDATE takes its values in marker order, so the name, column 0 of the SELECT, comes last. An
// option missing here matches no row and is passed over. A source with no options commits nothing
// and gives no warning.
CDatabaseImport::End CDatabaseImport::Settings() {
  const auto options = ReadLayout("SELECT Config.Name, Config.intValue, Config.textValue FROM Config "
                                  "ORDER BY Config.Name;",
                                  kNoConfigTable);
  if (!options) return End::Failed;
  // Only the options this database has take the source's values.
  for (; !options->IsEOF(); options->MoveNext())
    m_target.Execute("UPDATE Config SET intValue = ?, textValue = ? WHERE Name = ?;",
                     {options->GetField(1), options->GetField(2), options->GetField(size_t{0})});
  return End::Commit;
}

CDatabaseImport::End CDatabaseImport::Operators() {
  const std::string columns = CopiedColumns(OperatorsTable());
  const auto operators = ReadLayout(Format("SELECT %s FROM Operators ORDER BY OperatorID, OperatorFirstName, "
                                           "OperatorLastName;",
                                           columns.c_str()),
                                    kNoOperatorTable);
  if (!operators) return End::Failed;
  if (operators->IsEOF()) {
    Warn(kNoOperators);
    return End::Empty;
  }
  // Passwords go as stored: hashes stay hashes, and a password still kept as
  // typed becomes a hash at its first login.
  m_target.Execute("DELETE FROM Operators;");
  // The delete and the inserts share one transaction, so an insert that fails brings the former
  // operators back.
  const std::string insert = InsertInto("Operators", columns);
  for (; !operators->IsEOF(); operators->MoveNext()) m_target.Execute(insert, Values(*operators));
  return End::Commit;
}

// Both layouts must list the device's id as their first column, since it is read from field 0 and
// then selects the rows of the other tables.
CDatabaseImport::End CDatabaseImport::Devices(bool olderLayout) {
  const std::string columns = olderLayout ? kOlderHardware : CopiedColumns(HardwareTable());
  const auto devices = ReadLayout(Format("SELECT %s FROM Hardware;", columns.c_str()),
                                  olderLayout ? kNoOlderDeviceTable : kNotCurrentDeviceTable);
  if (!devices) return End::Failed;
  if (devices->IsEOF()) {
    Warn(kNoDevices);
    return End::Empty;
  }
  const std::string insert = InsertInto("Hardware", columns);
  for (; !devices->IsEOF(); devices->MoveNext()) {
    const CDbValue device = devices->GetField(size_t{0});
    try {
      m_target.Execute(insert, Values(*devices));
    } catch (const CDaoException& error) {
      // In practice the device is here already; it keeps what it has.
      ReportException(m_context, m_parent, &error);
      // The user sees the database's error first and then this warning with the device's id.
      // Skipping to the next device also leaves its drives, printers and other rows as they are
      // here.
      Warn(kDevicePresent, {QString::fromStdString(FieldToText(device))});
      continue;
    }
    // With the older layout the short column list is the only choice; otherwise the current list
    // is tried first and the short one is the fallback.
    if (olderLayout) CopyDeviceRows(GraphicsTable().name, kOlderGraphics, device);
    else CopyDeviceRows(GraphicsTable().name, CopiedColumns(GraphicsTable()), device, kOlderGraphics);
    const CTable* const lists[] = {&LogicalDrivesTable(), &NetworkTable(), &PrintersTable()};
    for (const CTable* table : lists) CopyDeviceRows(table->name, CopiedColumns(*table), device);
    if (!olderLayout) CopyDeviceRows(BiosTable().name, CopiedColumns(BiosTable()), device);
    CopyDeviceRows(CommentsTable().name, CopiedColumns(CommentsTable()), device);
  }
  return End::Commit;
}

void CDatabaseImport::CopyDeviceRows(const char* table, std::string columns, const CDbValue& device,
                                     const char* fallbackColumns) {
  // RunPart's transaction is already open here, so this one is nested. It limits a failure to one
  // table of one device: the error is reported, the function returns normally and the import goes
  // on.
  m_target.BeginTrans();
  try {
    std::unique_ptr<IRecordset> rows;
    try {
      rows = m_source.OpenRecordset(DeviceRows(table, columns), {device});
    } catch (const CDaoException&) {
      // Without a fallback the error goes to the outer handler. With one, columns is replaced as
      // well, because the INSERT below must name the same columns as the SELECT that worked.
      if (!fallbackColumns) throw;
      columns = fallbackColumns;
      rows = m_source.OpenRecordset(DeviceRows(table, columns), {device});
    }
    const std::string insert = InsertInto(table, columns);
    for (; !rows->IsEOF(); rows->MoveNext()) m_target.Execute(insert, Values(*rows));
    m_target.CommitTrans();
  } catch (...) {
    // The inner exception, if any, is finished when this returns, so the current exception is
    // again the one that stopped the copy and is the one reported.
    RollbackQuietly(m_target);
    ReportCurrentException(m_context, m_parent);
  }
}

bool RunDatabaseImport(const CManagerContext& context, IDatabaseEngine& engine, const std::string& sourcePath,
                       int selection, IDatabase& target, QWidget* mainWindow, bool& configChanged) {
  configChanged = false;
  CWaitDlg wait(context.module, mainWindow);
  wait.Show(kOpeningSource);
  std::unique_ptr<IDatabase> source;
  try {
    source = engine.OpenDatabase(LocationNamedBy(sourcePath));
  } catch (...) {
    wait.Close();
    ReportCurrentException(context, mainWindow);
    return false;
  }
  CDatabaseImport import(context, *source, sourcePath, target, mainWindow);
  const auto failed = [&](int id, const QStringList& arguments = {}) {
    context.Message(mainWindow, id, MessageIcon::Warning, MessageButtons::Ok, arguments);
  };
  // The selection is a sum of bits: 5 is 1 + 4, the catalog and the operators.
  if (selection & kImportCatalog) {
    wait.SetText(kImportingCatalog);
    if (import.ImportCatalog()) configChanged = true;
    else failed(kCatalogFailed, {QString::fromStdString(sourcePath)});
  }
  if (selection & kImportSettings) {
    wait.SetText(kImportingSettings);
    if (import.ImportSettings()) configChanged = true;
    else failed(kSettingsFailed);
  }
  if (selection & kImportOperators) {
    wait.SetText(kImportingOperators);
    if (!import.ImportOperators()) failed(kOperatorsFailed);
  }
  if (selection & kImportDevices) {
    wait.SetText(kImportingDevices);
    // The older layout is tried after any failure of the current one. RunPart has undone the first
    // attempt by then, so the second starts from the same target. An empty device table returns
    // true and skips the retry.
    if (!import.ImportDevices(false)) {
      wait.SetText(kImportingOlderDevices);
      if (!import.ImportDevices(true)) failed(kDevicesFailed);
    }
  }
  source->Close();
  wait.Close();
  // True means that the source was opened and the chosen parts were tried, even if some of them
  // failed.
  return true;
}

}  // namespace trevlo
