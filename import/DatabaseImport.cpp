/*
 * Copies the selected parts of a source inventory database into the target database.
 * RunDatabaseImport opens the source and hands it to RunImportParts, which runs the parts on one
 * CDatabaseImport object; RunPart wraps each in a transaction and turns its outcome into true or
 * false. Parts probe the source layout through ReadLayout before they write, so a missing table or
 * column ends a part with the target untouched. A failed part does not stop the following ones.
 * Messages go through the IImportReport, and exceptions caught on the way are reported there too.
 */
#include "import/DatabaseImport.h"

#include <algorithm>
#include <cstdio>

#include "import/ImportSource.h"
#include "platform/DateTime.h"
#include "platform/TextUtil.h"
#include "store/CatalogRecords.h"
#include "store/Tables.h"

namespace trevlo {
namespace {

// The columns of the older version's tables that differ from this one's.
constexpr const char* kOlderHardware =
    "MachineID, OSName, OSVersion, OSComment, ProcessorType, ProcessorSpeed, NumberOfProcessor, PhysicalMemory, "
    "PageFileSize, Manufacturer, Model, SerialNumber, IPAddress, LastCheckDate, Username";
// Used in two ways: as the column list when the older layout is imported, and as the fallback when
// a source with the current Hardware table cannot be read with the current graphics columns.
constexpr const char* kOlderGraphics = "MachineID, AdapterDesc, Chipset, Memory";

// Builds a parameterized INSERT with one marker per column, counted by the commas: "MachineID,
// AdapterDesc, Chipset, Memory" has three commas, so four markers. The list must hold plain names,
// as a comma inside a name would add a marker with no value to bind.
std::string InsertInto(const char* table, const std::string& columns) {
  const auto count = std::count(columns.begin(), columns.end(), ',') + 1;
  std::string markers = "?";
  for (long i = 1; i < count; ++i) markers += ", ?";
  return Format("INSERT INTO %s (%s) VALUES (%s);", table, columns.c_str(), markers.c_str());
}

// The device id stays a bound parameter; only the table and column names, which come from the
// code's own layouts, are formatted into the text.
std::string DeviceRows(const char* table, const std::string& columns) {
  return Format("SELECT %s FROM %s WHERE MachineID = ?;", columns.c_str(), table);
}

// The current row's values, as the source holds them.
CDbParams Values(const IRecordset& rows) {
  // The values keep the order of the SELECT, which must be the column order given to InsertInto,
  // as the markers are bound by position.
  CDbParams values;
  for (size_t i = 0; i < rows.FieldCount(); ++i) values.push_back(rows.GetField(i));
  return values;
}

std::string Text(const IRecordset& rows, size_t column) { return FieldToText(rows.GetField(column)); }
// A Yes/No value: TRUE as text or boolean, or an integer other than 0 (how
// copies that know no boolean type hold it).
bool Flag(const IRecordset& rows, size_t column) {
  const CDbValue value = rows.GetField(column);
  if (value.type == CDbValue::Type::Bool || FieldToInt(value) != 0) return value.integer != 0;
  return EqualsNoCase(FieldToText(value), "TRUE");
}

// The text a date or time value holds, as stored.
std::string Stored(const CDbValue& value) {
  return value.type == CDbValue::Type::Date || value.type == CDbValue::Type::Text ? value.text : FieldToText(value);
}

// A check or purchase date as "%Y-%m-%d", whatever form the source keeps it
// in (a date column adds the time of day); what is no date stays as it is.
CDbValue CheckDate(const CDbValue& value) {
  if (value.IsNull()) return value;
  // A value such as "2004-03-01 00:00:00" comes out as "2004-03-01".
  const std::optional<Date> date = ParseDate(Stored(value));
  return date ? CDbValue::Text(FormatDate(*date)) : value;
}

// An execution time as "%H:%M:%S"; a date column holds it on a day of its own.
CDbValue ExecutionTime(const CDbValue& value) {
  if (value.IsNull()) return value;
  const std::string text = Stored(value);
  // The time is what follows the last space, or the whole text without one: "1899-12-30 08:05:00"
  // leaves "08:05:00".
  const size_t space = text.rfind(' ');
  unsigned hours = 0, minutes = 0, seconds = 0;
  char end = 0;
  // The trailing %c catches leftovers: exactly three conversions means the text ended after the
  // seconds. "8:5:0" gives 3 and becomes "08:05:00", while "08:05" gives 2 and "08:05:00x" gives
  // 4, and both are kept as they are.
  if (std::sscanf(text.c_str() + (space == std::string::npos ? 0 : space + 1), "%u:%u:%u%c", &hours, &minutes,
                  &seconds, &end) != 3 ||
      hours > 23 || minutes > 59 || seconds > 59)
    return value;
  return CDbValue::Text(Format("%02u:%02u:%02u", hours, minutes, seconds));
}

// The current row's values of a device table, the dates and times in the
// forms the stores write.
CDbParams DeviceValues(const IRecordset& rows, const std::string& columns) {
  // The recordset is read by position, so the column list is walked in step with the fields to
  // learn each one's name. It must be the list the SELECT was built from.
  CDbParams values;
  size_t start = 0;
  for (size_t i = 0; i < rows.FieldCount(); ++i) {
    const size_t comma = columns.find(',', start);
    // From "AdapterDesc, Chipset" the first pass takes characters 0 to 10 and sets start to 12;
    // the second takes " Chipset" up to the end, and the next line drops its leading space.
    std::string name = columns.substr(start, comma == std::string::npos ? comma : comma - start);
    name.erase(0, name.find_first_not_of(' '));
    // After the last name start rests on the end of the list, a position substr still accepts; a
    // further field would get an empty name and be copied unchanged.
    start = comma == std::string::npos ? columns.size() : comma + 1;
    const CDbValue value = rows.GetField(i);
    if (EqualsNoCase(name, "LastCheckDate") || EqualsNoCase(name, "BuyDate")) values.push_back(CheckDate(value));
    else if (EqualsNoCase(name, "ExecutionTime")) values.push_back(ExecutionTime(value));
    else values.push_back(value);
  }
  return values;
}

}  // namespace

bool CDatabaseImport::ImportCatalog() { return RunPart([this] { return Catalog(); }); }
bool CDatabaseImport::ImportSettings() { return RunPart([this] { return Settings(); }); }
bool CDatabaseImport::ImportOperators() { return RunPart([this] { return Operators(); }); }
bool CDatabaseImport::ImportDevices(bool olderLayout) {
  return RunPart([this, olderLayout] { return Devices(olderLayout); });
}

// An Empty part has written nothing that should stay, so it is rolled back, yet it counts as
// success: its own warning has been given, and the caller adds no failure message.
bool CDatabaseImport::RunPart(const std::function<End()>& part) {
  bool begun = false;
  try {
    m_target.BeginTrans();
    // Set only once BeginTrans has returned, so that the handler does not roll back a transaction
    // that never started. An exception from the commit also ends up in that handler.
    begun = true;
    const End end = part();
    if (end == End::Commit) m_target.CommitTrans();
    else m_target.Rollback();
    return end != End::Failed;
  } catch (...) {
    ReportCurrent();
    if (begun) RollbackQuietly(m_target);
    return false;
  }
}

// Any CDaoException while opening the query is taken as a sign that the source lacks the table or
// a column, and becomes the warning given by id. Other exceptions pass through to RunPart.
std::unique_ptr<IRecordset> CDatabaseImport::ReadLayout(const std::string& sql, int id,
                                                        const std::vector<std::string>& inserts) {
  try {
    return m_source.OpenRecordset(sql);
  } catch (const CDaoException&) {
    m_report.Warning(id, inserts);
    return nullptr;
  }
}

// Must be called from inside a catch block: it rethrows the exception being handled to find its
// type, and without one the program would terminate.
void CDatabaseImport::ReportCurrent() {
  try {
    throw;
  } catch (const std::exception& error) {
    m_report.Failure(&error);
  } catch (...) {
    m_report.Failure(nullptr);
  }
}

// Walks vendors, their applications and their licences in nested loops. Source ids serve only to
// query the source; rows in the target are linked by the target's own ids, so the two databases
// may number the same vendor differently.
CDatabaseImport::End CDatabaseImport::Catalog() {
  const auto vendors = ReadLayout("SELECT Vendors.VendorID, Vendors.Name, Vendors.Comments FROM Vendors "
                                  "ORDER BY Vendors.Name;",
                                  kImportNoVendorTable, {m_sourcePath});
  if (!vendors) return End::Failed;
  if (vendors->IsEOF()) {
    m_report.Warning(kImportNoVendors);
    return End::Empty;
  }
  // Nothing is deleted: what exists keeps its id and takes the source's
  // comments, search flag or Required flag.
  CCatalogRecords target(m_target);
  for (; !vendors->IsEOF(); vendors->MoveNext()) {
    const std::string name = Text(*vendors, 1), comments = Text(*vendors, 2);
    // An id of 0 means the target has no such vendor, and one is added. Either way vendorId is a
    // target id afterwards, needed for the applications below.
    long vendorId = target.FindVendor(name, comments);
    if (!vendorId) vendorId = target.AddVendor(name, comments);
    // The parameter is the source's VendorID, not vendorId, which belongs to the target.
    const auto apps = m_source.OpenRecordset(
        "SELECT Apps.AppID, Apps.Name, Apps.Version, Apps.Filename, Apps.Filesize, Apps.CheckForThisApp FROM Apps "
        "WHERE Apps.VendorID = ? ORDER BY Apps.Name;",
        {vendors->GetField(size_t{0})});
    for (; !apps->IsEOF(); apps->MoveNext()) {
      const std::string appName = Text(*apps, 1), version = Text(*apps, 2), fileName = Text(*apps, 3);
      const long fileSize = FieldToInt(apps->GetField(4));
      const bool search = Flag(*apps, 5);
      // The same find-or-add step as for the vendor, looked up under the target's vendor id.
      long appId = target.FindApplication(vendorId, appName, version, fileName, fileSize, search);
      if (!appId) appId = target.AddApplication(vendorId, appName, version, fileName, fileSize, search);
      // Again the source's own AppID selects the rows, while appId ties the licences to the
      // application in the target.
      const auto licences = m_source.OpenRecordset(
          "SELECT Licences.BuyDate, Licences.Copies, Licences.Required, Licences.Comments FROM Licences "
          "WHERE Licences.AppID = ?;",
          {apps->GetField(size_t{0})});
      for (; !licences->IsEOF(); licences->MoveNext()) {
        const CDbValue date = licences->GetField(size_t{0});
        const std::optional<Date> buyDate = ParseDate(date.IsNull() ? std::string() : date.text);
        const long copies = FieldToInt(licences->GetField(1));
        const bool required = Flag(*licences, 2);
        const std::string licenceComments = Text(*licences, 3);
        // The returned id is needed only as a yes or no here, as nothing hangs below a licence.
        if (!target.FindLicence(appId, buyDate, copies, required, licenceComments))
          target.AddLicence(appId, buyDate, copies, required, licenceComments);
      }
    }
  }
  return End::Commit;
}

// Has no Empty outcome: a Config table without rows commits with nothing changed and counts as
// success. An option unknown to the target matches no row in the UPDATE and is passed over without
// a message.
CDatabaseImport::End CDatabaseImport::Settings() {
  const auto options = ReadLayout("SELECT Config.Name, Config.intValue, Config.textValue FROM Config "
                                  "ORDER BY Config.Name;",
                                  kImportNoConfigTable);
  if (!options) return End::Failed;
  // Only the options this database has take the source's values.
  for (; !options->IsEOF(); options->MoveNext())
    m_target.Execute("UPDATE Config SET intValue = ?, textValue = ? WHERE Name = ?;",
                     {options->GetField(1), options->GetField(2), options->GetField(size_t{0})});
  return End::Commit;
}

CDatabaseImport::End CDatabaseImport::Operators() {
  // The list comes from this version's table layout, so a source whose Operators table lacks one
  // of these columns is refused as a whole by ReadLayout.
  const std::string columns = CopiedColumns(OperatorsTable());
  const auto operators = ReadLayout(Format("SELECT %s FROM Operators ORDER BY OperatorID, OperatorFirstName, "
                                           "OperatorLastName;",
                                           columns.c_str()),
                                    kImportNoOperatorTable);
  if (!operators) return End::Failed;
  if (operators->IsEOF()) {
    m_report.Warning(kImportNoOperators);
    return End::Empty;
  }
  // Passwords go as stored: hashes stay hashes, and a password still kept as
  // typed becomes a hash at its first login.
  m_target.Execute("DELETE FROM Operators;");
  // The old operators are deleted only after the source has proved readable and not empty.
  // Deletion and inserts share RunPart's transaction, so an insert that fails brings the old
  // operators back.
  const std::string insert = InsertInto("Operators", columns);
  for (; !operators->IsEOF(); operators->MoveNext()) m_target.Execute(insert, Values(*operators));
  return End::Commit;
}

// Copies each new device and then its rows in the other device tables. A device that cannot be
// inserted is skipped, and a table that cannot be copied is reported by CopyDeviceRows; neither
// ends the part.
CDatabaseImport::End CDatabaseImport::Devices(bool olderLayout) {
  // MachineID has to be the first column in either list, as field 0 is taken as the device's id
  // below. The same list drives the SELECT, the INSERT and the date handling in DeviceValues.
  const std::string columns = olderLayout ? kOlderHardware : CopiedColumns(HardwareTable());
  const auto devices = ReadLayout(Format("SELECT %s FROM Hardware;", columns.c_str()),
                                  olderLayout ? kImportNoOlderDeviceTable : kImportNotCurrentDeviceTable);
  if (!devices) return End::Failed;
  if (devices->IsEOF()) {
    m_report.Warning(kImportNoDevices);
    return End::Empty;
  }
  const std::string insert = InsertInto("Hardware", columns);
  for (; !devices->IsEOF(); devices->MoveNext()) {
    // Kept apart from the row's other values because it selects the device's rows in every further
    // table and names the device in the warning.
    const CDbValue device = devices->GetField(size_t{0});
    try {
      m_target.Execute(insert, DeviceValues(*devices, columns));
    } catch (const CDaoException& error) {
      // In practice the device is here already; it keeps what it has.
      m_report.Failure(&error);
      // Skipping the rest of the loop matters as much as the warning: the device's drives,
      // printers and comments from the source would otherwise be added to those the target already
      // holds.
      m_report.Warning(kImportDevicePresent, {FieldToText(device)});
      continue;
    }
    // The older layout is known to have the short graphics table, so it is asked for directly.
    // With the current layout the full list is tried first and the short one is the second choice.
    if (olderLayout) CopyDeviceRows(GraphicsTable().name, kOlderGraphics, device);
    else CopyDeviceRows(GraphicsTable().name, CopiedColumns(GraphicsTable()), device, kOlderGraphics);
    const CTable* const lists[] = {&LogicalDrivesTable(), &NetworkTable(), &PrintersTable()};
    for (const CTable* table : lists) CopyDeviceRows(table->name, CopiedColumns(*table), device);
    // An older source has no BIOS table; asking for it would report a failure for every device.
    if (!olderLayout) CopyDeviceRows(BiosTable().name, CopiedColumns(BiosTable()), device);
    CopyDeviceRows(CommentsTable().name, CopiedColumns(CommentsTable()), device);
  }
  return End::Commit;
}

// Takes columns by value because the fallback list may replace it. Exceptions end here, so the
// device and the tables already copied stay in the import.
void CDatabaseImport::CopyDeviceRows(const char* table, std::string columns, const CDbValue& device,
                                     const char* fallbackColumns) {
  // Runs inside the transaction RunPart has begun, so this is an inner level: rolling it back must
  // undo this table's rows only.
  m_target.BeginTrans();
  try {
    std::unique_ptr<IRecordset> rows;
    try {
      rows = m_source.OpenRecordset(DeviceRows(table, columns), {device});
    } catch (const CDaoException&) {
      // Without a fallback the error goes on to the outer handler, which rolls back and reports
      // it. If the fallback query fails as well, its error takes the same way.
      if (!fallbackColumns) throw;
      columns = fallbackColumns;
      rows = m_source.OpenRecordset(DeviceRows(table, columns), {device});
    }
    // Built only now, when it is settled which column list the source could be read with.
    const std::string insert = InsertInto(table, columns);
    for (; !rows->IsEOF(); rows->MoveNext()) m_target.Execute(insert, DeviceValues(*rows, columns));
    m_target.CommitTrans();
  } catch (...) {
    RollbackQuietly(m_target);
    ReportCurrent();
  }
}

// The selection is a sum of ImportPart bits: 5 runs the catalog (1) and the operators (4). Only
// the catalog and the settings can set configChanged.
void RunImportParts(IImportReport& report, IDatabase& source, const std::string& sourcePath, int selection,
                    IDatabase& target, bool& configChanged) {
  configChanged = false;
  CDatabaseImport import(report, source, sourcePath, target);
  if (selection & kImportCatalog) {
    report.Working(kImportWorkingCatalog);
    if (import.ImportCatalog()) configChanged = true;
    else report.Warning(kImportCatalogFailed, {sourcePath});
  }
  if (selection & kImportSettings) {
    report.Working(kImportWorkingSettings);
    if (import.ImportSettings()) configChanged = true;
    else report.Warning(kImportSettingsFailed);
  }
  if (selection & kImportOperators) {
    report.Working(kImportWorkingOperators);
    if (!import.ImportOperators()) report.Warning(kImportOperatorsFailed);
  }
  if (selection & kImportDevices) {
    report.Working(kImportWorkingDevices);
    // Any failure of the first attempt leads to the second, not just a missing column. The first
    // has been rolled back by then, so the older layout starts from an unchanged device list. The
    // final warning comes only if both fail.
    if (!import.ImportDevices(false)) {
      report.Working(kImportWorkingOlderDevices);
      if (!import.ImportDevices(true)) report.Warning(kImportDevicesFailed);
    }
  }
}

// The source is built in full before it is returned, so a caller that gets a pointer can use its
// database at once.
std::unique_ptr<CImportSource> OpenImportSource(IImportReport& report, const std::string& sourcePath) {
  report.Working(kImportOpeningSource);
  std::unique_ptr<CImportSource> source;
  try {
    source = std::make_unique<CImportSource>(sourcePath);
  } catch (const std::exception& error) {
    report.Failure(&error);
    return nullptr;
  }
  if (!source->DateWarnings().empty()) {
    // Collects one line per date for the second insert, for example "Licences.BuyDate, 3" for the
    // third row of that table.
    std::string where;
    for (const CJetDateWarning& warning : source->DateWarnings())
      where += "\n" + warning.table + "." + warning.column + ", " + std::to_string(warning.row);
    report.Warning(kImportDatesLeftEmpty, {sourcePath, where});
  }
  return source;
}

bool RunDatabaseImport(IImportReport& report, const std::string& sourcePath, int selection, IDatabase& target,
                       bool& configChanged) {
  // Set here too, because a source that does not open returns before RunImportParts could do so.
  configChanged = false;
  const std::unique_ptr<CImportSource> source = OpenImportSource(report, sourcePath);
  if (!source) return false;
  RunImportParts(report, source->Database(), sourcePath, selection, target, configChanged);
  // The parts have released their recordsets by now, so the source can be closed and its temporary
  // copy removed. The result is true even when parts failed; those failures are known only through
  // the report.
  source->Close();
  return true;
}

}  // namespace trevlo
