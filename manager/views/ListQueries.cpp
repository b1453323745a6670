/*
 * Supplies the SQL of the lists and turns its rows into records. Most readers take fields by
 * position, so a statement's columns and its reader's numbers have to change together. ReadAll is
 * the loop they share: it appends to the vector it is given, which lets a caller hand over a whole
 * recordset or one row at a time. The statements of the per-device tables are built from the table
 * descriptions, and ReadRecord reads their rows. The DevicePage functions bind one device to a
 * statement through ReadForDevice and, except for the drives, use the same readers as the lists.
 */
#include "manager/views/ListQueries.h"

#include <strings.h>

#include "manager/document/DeviceKinds.h"
#include "store/Tables.h"

namespace trevlo {

namespace {

// A macro, because adjacent string literals are joined at compile time and the statements stay
// plain constants. The closing space lets a WHERE or ORDER BY follow directly. ReadSoftware counts
// on these eight columns in this order.
#define TREVLO_SOFTWARE_COLUMNS                                                                           \
  "SELECT Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, Results.Filepath, Results.Filename, " \
  "Results.Filesize, Results.Fileversion FROM (Vendors INNER JOIN Apps ON Vendors.VendorID = "            \
  "Apps.VendorID) INNER JOIN Results ON Apps.AppID = Results.AppID "

// Lists devices that have some found file but none that meets the condition. The outer SELECT
// draws on Results as well, so a device without a single found file is not listed at all.
#define TREVLO_SEARCH_WITHOUT(condition)                                                                     \
  "SELECT DISTINCT Results.MachineID FROM Results WHERE Results.MachineID NOT IN (SELECT DISTINCT "          \
  "Results.MachineID FROM (Vendors INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID) INNER JOIN Results " \
  "ON Apps.AppID = Results.AppID WHERE " condition ") ORDER BY Results.MachineID;"

// The count is a subquery and not a join, so a vendor without applications still appears, with 0.
// A condition passed in must end with a space, as ORDER BY follows it directly.
#define TREVLO_VENDORS(condition)                                                                        \
  "SELECT Vendors.VendorID, Vendors.Name, Vendors.Comments, (SELECT COUNT( Apps.AppID) FROM Apps WHERE " \
  "Vendors.VendorID = Apps.VendorID) AS RegisteredApps FROM Vendors " condition "ORDER BY Vendors.Name;"

#define TREVLO_OPERATORS(condition)                                                        \
  "SELECT Operators.OperatorID, Operators.OperatorFirstName, Operators.OperatorLastName, " \
  "Operators.OperatorAccess, Operators.OperatorComments FROM Operators " condition         \
  "ORDER BY Operators.OperatorID, Operators.OperatorFirstName, Operators.OperatorLastName;"

// The rowid settles the order of logons equal in all three columns before it, the same order the
// paged reading of this list uses.
#define TREVLO_ACCESS_LOGS(condition)                                                              \
  "SELECT AccessLogs.MachineID, AccessLogs.UserID, AccessLogs.LogonDate, AccessLogs.Process FROM " \
  "AccessLogs " condition "ORDER BY AccessLogs.MachineID, AccessLogs.UserID, AccessLogs.LogonDate, AccessLogs.rowid;"

// A text value is moved out of its copy rather than copied again.
std::string Text(const IRecordset& set, size_t field) {
  CDbValue value = set.GetField(field);
  return value.type == CDbValue::Type::Text ? std::move(value.text) : FieldToText(value);
}
// A date as stored ("YYYY-MM-DD"), which the list writes in the module's language.
std::string StoredDate(const IRecordset& set, size_t field) {
  CDbValue value = set.GetField(field);
  return value.type == CDbValue::Type::Date ? std::move(value.text) : FieldToText(value);
}
long Int(const IRecordset& set, size_t field) { return FieldToInt(set.GetField(field)); }
int32_t Int32(const IRecordset& set, size_t field) { return static_cast<int32_t>(Int(set, field)); }
// Tells a value that is not stored from a stored 0, which a plain Int could not promise.
int32_t IntOr(const IRecordset& set, size_t field, int32_t absent) {
  const CDbValue value = set.GetField(field);
  return value.IsNull() ? absent : static_cast<int32_t>(FieldToInt(value));
}
// A Bool value is tested directly; a value of another type counts as true when its number is not
// 0.
bool Flag(const IRecordset& set, size_t field) {
  const CDbValue value = set.GetField(field);
  return value.type == CDbValue::Type::Bool ? value.integer != 0 : FieldToInt(value) != 0;
}

// Neither empty nor the agent's "N/A".
bool Known(const std::string& text) { return !text.empty() && ::strcasecmp(text.c_str(), "N/A") != 0; }

// A part that is not known is left out together with the space: "N/A" and "X200" give "X200", and
// two unknown parts give an empty text.
std::string Joined(const std::string& first, const std::string& second) {
  if (Known(first) && Known(second)) return first + " " + second;
  if (Known(first)) return first;
  if (Known(second)) return second;
  return {};
}

// A device's records of a per-device table, in the order given.
std::string DeviceRecordsQuery(const CTable& table, const char* order) {
  // The order is pasted in as it stands, so it must be column names written in the code, never a
  // user's text.
  return SelectSql(table) + " ORDER BY " + order + ";";
}

template <typename Row, typename Read>
void ReadAll(IRecordset& set, std::vector<Row>& rows, Read read) {
  // When rows are streamed, this function is called once per row with the vector already filled,
  // so only a call with an empty vector reserves. A row count of 0 means unknown and reserves
  // nothing.
  if (rows.empty()) rows.reserve(set.RowCount());
  for (; !set.IsEOF(); set.MoveNext()) {
    // A new record for each row, so that a field the reader skips cannot carry over the value of
    // the row before.
    Row row;
    read(row);
    rows.push_back(std::move(row));
  }
}

// Reads each row as the table's record and appends what cells makes of it.
template <typename Record, typename Cells>
void ReadRecords(IRecordset& set, const CTableOf<Record>& table, std::vector<TextRow>& rows, Cells cells) {
  ReadAll(set, rows, [&](TextRow& row) {
    // Made anew for each row and then moved into cells, which may take its texts apart without a
    // copy.
    Record record;
    ReadRecord(table, set, record);
    row.cells = cells(std::move(record));
  });
}

// The statement's rows for one device, its identifier bound.
template <typename Row, typename Read>
std::vector<Row> ReadForDevice(IDatabase& database, const char* statement, const std::string& device, Read read) {
  std::vector<Row> rows;
  // The identifier is bound and not written into the SQL, so a quote in it does not disturb the
  // statement.
  const auto set = database.OpenRecordset(statement, {CDbValue::Text(device)});
  // The rows are all read before the set is closed, and the records own their texts.
  read(*set, rows);
  set->Close();
  return rows;
}

}  // namespace

// Picks one of four lists. Flat gives every device, or the one bound; the map gives the devices
// linked to the one bound, or those linked to none. DevicesQuery(false, true) with PC1 bound
// therefore lists what hangs below PC1 and not PC1 itself. Only the forms with withDevice have a
// placeholder, so a device may be bound for those alone.
std::string DevicesQuery(bool flat, bool withDevice) {
  static const std::string columns =
      "Hardware.MachineID, Hardware.Type, Hardware.ProcessorType, Hardware.ProcessorSpeed, "
      "Hardware.NumberOfProcessor, Hardware.PhysicalMemory, Hardware.PageFileSize";
  // ReadMachines goes by position: the first group of columns is fields 0 to 6, the two drive sums
  // are 7 and 8, and this group is 9 to 23. A column put in anywhere but at the end shifts the
  // numbers after it. The joins below are LEFT JOINs, so a device without drives, BIOS or comments
  // keeps its line with those fields null.
  static const std::string others =
      "Hardware.OSName, Hardware.OSVersion, Hardware.OSComment, Hardware.IPAddress, Hardware.Manufacturer, "
      "Hardware.Model, Hardware.SerialNumber, BIOS.SystemManufacturer, BIOS.SystemModel, BIOS.BIOSDate, "
      "BIOS.SerialNumber, Hardware.UserName, Comments.PrimaryUser, Comments.Location, Hardware.LastCheckDate";
  // Stays empty for the flat list of every device, which needs no condition.
  std::string where;
  if (flat && withDevice)
    where = "WHERE Hardware.MachineID = ? ";
  else if (withDevice)
    where = "WHERE Hardware.LinkedTo = ? ";
  else if (!flat)
    where = "WHERE Hardware.LinkedTo IS NULL OR Hardware.LinkedTo = '' ";
  // The sums come from a grouping of the drives alone, so that a device's
  // other rows never multiply them.
  return "SELECT " + columns + ", Drives.SumTotalSize, Drives.SumFreeSpace, " + others +
         " FROM ((Hardware LEFT JOIN (SELECT MachineID, SUM(TotalSize) AS SumTotalSize, SUM(FreeSpace) AS "
         "SumFreeSpace FROM LogicalDrives GROUP BY MachineID) AS Drives ON Hardware.MachineID = "
         "Drives.MachineID) "
         "LEFT JOIN BIOS ON Hardware.MachineID = BIOS.MachineID) LEFT JOIN Comments ON Hardware.MachineID = "
         "Comments.MachineID " +
         where + "ORDER BY Hardware.MachineID;";
}

// The text is built on the first call and kept in a static, so the pointer stays valid to the
// program's end and the table of list modes may store it. The same holds for the three functions
// that follow.
const char* DrivesQuery() {
  static const std::string sql = DeviceRecordsQuery(LogicalDrivesTable(), "DriveLetter");
  return sql.c_str();
}
const char* AdaptersQuery() {
  static const std::string sql = DeviceRecordsQuery(GraphicsTable(), "AdapterDesc");
  return sql.c_str();
}
const char* PrintersQuery() {
  static const std::string sql = DeviceRecordsQuery(PrintersTable(), "PrinterDesc");
  return sql.c_str();
}
// Sorted by type first, so that adapters of one type stand together.
const char* NetworkQuery() {
  static const std::string sql = DeviceRecordsQuery(NetworkTable(), "Type, Description");
  return sql.c_str();
}
// The order is that of the paged software list, ResultID included, so the list reads the same
// whether it is filled at once or by pages.
const char* const kDeviceSoftwareQuery = TREVLO_SOFTWARE_COLUMNS
    "WHERE Results.MachineID = ? ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, "
    "Results.Filename, Results.ResultID;";
const char* const kAllSoftwareQuery = TREVLO_SOFTWARE_COLUMNS
    "ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, Results.Filename, Results.ResultID;";
// Shows applications with at least one required licence, and nothing at all while Results is
// empty. Copies and files are summed in subqueries of their own: joined together, 2 licences and 3
// found files would make 6 rows and spoil both figures. An application that is licensed but not
// found stays in the list with 0.
const char* const kComplianceQuery =
    "SELECT Vendors.VendorID, Vendors.Name, Apps.AppID, Apps.Name, Apps.Version, "
    "(SELECT SUM(Licences.Copies) FROM Licences WHERE Licences.AppID = Apps.AppID AND Licences.Required = "
    "TRUE) "
    "AS LicencesBought, "
    "(SELECT COUNT(Results.AppID) FROM Results WHERE Results.AppID = Apps.AppID) AS CopiesFound "
    "FROM Vendors INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID "
    "WHERE EXISTS (SELECT 1 FROM Licences WHERE Licences.AppID = Apps.AppID AND Licences.Required = TRUE) "
    "AND EXISTS (SELECT 1 FROM Results) "
    "ORDER BY Vendors.Name, Apps.Name, Apps.Version;";
// The inner join with Results leaves out applications that were not found anywhere. Grouping by
// the ids as well as the names keeps two applications of the same name and version apart.
const char* const kSoftwareCountQuery =
    "SELECT Vendors.VendorID, Vendors.Name, Apps.AppID, Apps.Name, Apps.Version, Count(Results.ResultID) AS "
    "Licenses FROM (Vendors INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID) INNER JOIN Results ON "
    "Apps.AppID = Results.AppID GROUP BY Vendors.VendorID, Vendors.Name, Apps.AppID, Apps.Name, Apps.Version "
    "ORDER BY Vendors.Name, Apps.Name, Apps.Version;";
const char* const kVendorsQuery = TREVLO_VENDORS("");
const char* const kVendorQuery = TREVLO_VENDORS("WHERE Vendors.VendorID = ? ");
// The vendor is only the condition and not a column; ReadApplications gets its id as an argument.
const char* const kVendorAppsQuery =
    "SELECT AppID, Name, Version, Filename, Filesize, CheckForThisApp FROM Apps WHERE VendorID = ? "
    "ORDER BY Name, Filename, Version;";
const char* const kSettingsQuery =
    "SELECT Config.Name, Config.intValue, Config.textValue, Config.Notes FROM Config ORDER BY Config.Name;";
const char* const kOperatorsQuery = TREVLO_OPERATORS("");
const char* const kOperatorQuery = TREVLO_OPERATORS("WHERE Operators.OperatorID = ? ");
const char* const kAccessLogsQuery = TREVLO_ACCESS_LOGS("");
const char* const kDeviceAccessLogQuery = TREVLO_ACCESS_LOGS("WHERE AccessLogs.MachineID = ? ");
// Also without the vendor's id, which ReadLicences takes as an argument. The application's name
// and version are separate columns here and become one text in the reader.
const char* const kVendorLicencesQuery =
    "SELECT Licences.LicenceID, Licences.AppID, Apps.Name, Apps.Version, Licences.BuyDate, Licences.Copies, "
    "Licences.Required, Licences.Comments FROM Apps INNER JOIN Licences ON Licences.AppID = Apps.AppID "
    "WHERE Apps.VendorID = ? ORDER BY Apps.Name, Apps.Version;";
// This search and the two after it return the software list's columns, so the same headings and
// print layout fit them.
const char* const kSearchDeviceQuery = TREVLO_SOFTWARE_COLUMNS
    "WHERE Results.MachineID = ? ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version;";
const char* const kSearchAppFilesQuery = TREVLO_SOFTWARE_COLUMNS
    "WHERE Results.AppID = ? ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version;";
const char* const kSearchVendorFilesQuery = TREVLO_SOFTWARE_COLUMNS
    "WHERE Apps.VendorID = ? ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version;";
// These two return a single column, the device, unlike the other searches; ReadTexts copes because
// it asks the set for its number of fields.
const char* const kSearchWithoutAppQuery = TREVLO_SEARCH_WITHOUT("Results.AppID = ?");
// Testing the vendor is possible because the inner SELECT joins Apps to Results.
const char* const kSearchWithoutVendorQuery = TREVLO_SEARCH_WITHOUT("Apps.VendorID = ?");

void ReadMachines(IRecordset& set, const CDeviceViews& views, std::vector<MachineRow>& rows) {
  ReadAll(set, rows, [&](MachineRow& row) {
    row.deviceId = Text(set, 0);
    // 1000 stands in when no type is stored, so that a missing type is not taken for type 0.
    row.type = IntOr(set, 1, 1000);
    // Leaves only the function for this row: ReadAll still appends the record, with its identifier
    // and type set and the other fields as they were made.
    if (row.type == static_cast<int32_t>(kKindUserWorkgroup)) return;  // nothing more to show
    const long processors = Int(set, 4);
    // A count of 0 leaves both cells as they were made. Otherwise the count goes before the type:
    // 2 and "x86" give "2 x86".
    if (processors != 0) {
      row.processors = std::to_string(static_cast<unsigned long>(processors)) + " " + Text(set, 2);
      row.speed = Text(set, 3);
    }
    // -1 marks a size that is not stored, as 0 could be a real value.
    row.memory = IntOr(set, 5, -1);
    row.pageFile = IntOr(set, 6, -1);
    const long long total = set.GetField(7).integer, free = set.GetField(8).integer;
    // The test for a positive total also rules out a division by 0. The fraction is dropped: 1
    // free of 3 gives 33. In other cases the field keeps its initial value.
    if (total > 0 && free > 0) row.freePercent = static_cast<int32_t>(free * 100 / total);
    row.system = Text(set, 9) + " " + Text(set, 10) + " " + Text(set, 11);
    row.address = Text(set, 12);
    // 1 always takes the BIOS values, 0 takes them when the BIOS serial number is known, and other
    // values take those stored with the hardware. One decision covers maker, model and serial
    // number, so a line never mixes the two sources: with 0 and a BIOS serial of "N/A", fields 13,
    // 14 and 15 are used.
    const bool bios = views.bios == 1 || (views.bios == 0 && Known(Text(set, 19)));
    row.manufacturerModel =
        bios ? Joined(Text(set, 16), Text(set, 17)) : Joined(Text(set, 13), Text(set, 14));
    const std::string serial = bios ? Text(set, 19) : Text(set, 15);
    // An "N/A" is not copied, so the cell does not show it.
    if (Known(serial)) row.serialNumber = serial;
    // The same rule for the user: 1 takes the account name in field 20, 0 takes it when it is
    // known, and otherwise the primary user from the comments is shown.
    const bool account = views.user == 1 || (views.user == 0 && Known(Text(set, 20)));
    const std::string user = account ? Text(set, 20) : Text(set, 21);
    if (Known(user)) row.user = user;
    row.location = Text(set, 22);
    row.lastInventory = Text(set, 23);
  });
}

void ReadDrives(IRecordset& set, std::vector<DriveRow>& rows) {
  ReadAll(set, rows, [&](DriveRow& row) {
    CLogicalDrive drive;
    // Read through the table description and not by position, so this reader follows the table
    // when its columns change. Sizes and counts stay numbers in the record.
    ReadRecord(LogicalDrivesTable(), set, drive);
    row.letter = std::move(drive.DriveLetter);
    row.type = std::move(drive.Type);
    row.fileSystem = std::move(drive.FileSystem);
    row.total = drive.TotalSize;
    row.free = drive.FreeSpace;
    row.files = drive.NumberOfFiles;
    row.volume = std::move(drive.VolumName);
  });
}

void ReadAdapters(IRecordset& set, std::vector<TextRow>& rows) {
  ReadRecords(set, GraphicsTable(), rows, [](CGraphicAdapter a) {
    // The order here is the order of the cells on screen and has to agree with the headings; the
    // order in the table does not matter.
    return std::vector<std::string>{std::move(a.AdapterDesc), std::move(a.Chipset), std::move(a.Memory),
                                    std::move(a.Resolution)};
  });
}

void ReadPrinters(IRecordset& set, std::vector<TextRow>& rows) {
  ReadRecords(set, PrintersTable(), rows, [](CPrinterEntry p) {
    return std::vector<std::string>{std::move(p.PrinterDesc), std::move(p.Driver), std::move(p.Port)};
  });
}

void ReadNetworks(IRecordset& set, std::vector<TextRow>& rows) {
  ReadRecords(set, NetworkTable(), rows, [](CNetworkAdapter n) {
    // Type and description come first, the two columns the statement sorts by.
    return std::vector<std::string>{std::move(n.Type),   std::move(n.Description), std::move(n.Speed),
                                    std::move(n.HWAddr), std::move(n.IPAddr),      std::move(n.IPNetMask),
                                    std::move(n.Status), std::move(n.TypeMIB)};
  });
}

void ReadTexts(IRecordset& set, std::vector<TextRow>& rows) {
  // The reader knows nothing of the statement: it makes one text cell for each column, in the
  // statement's order. The number of fields is the same for every row, so it is asked for once.
  const size_t fields = set.FieldCount();
  ReadAll(set, rows, [&](TextRow& row) {
    row.cells.reserve(fields);
    for (size_t field = 0; field < fields; ++field) row.cells.push_back(Text(set, field));
  });
}

void ReadSoftware(IRecordset& set, std::vector<SoftwareRow>& rows) {
  ReadAll(set, rows, [&](SoftwareRow& row) {
    row.deviceId = Text(set, 0);
    row.vendor = Text(set, 1);
    row.application = Text(set, 2);
    row.version = Text(set, 3);
    row.folder = Text(set, 4);
    row.fileName = Text(set, 5);
    // Taken directly as the wide integer, without the narrowing to 32 bits that Int32 would do, so
    // large files keep their size.
    row.fileSize = set.GetField(6).integer;
    row.fileVersion = Text(set, 7);
  });
}

void ReadCompliance(IRecordset& set, std::vector<ComplianceRow>& rows) {
  ReadAll(set, rows, [&](ComplianceRow& row) {
    row.vendorId = Int(set, 0);
    row.vendor = Text(set, 1);
    row.appId = Int(set, 2);
    row.application = Text(set, 3);
    row.version = Text(set, 4);
    // Field 5 is the copies bought and field 6 the copies found; both are narrowed to 32 bits.
    row.bought = Int32(set, 5);
    row.found = Int32(set, 6);
  });
}

void ReadCounts(IRecordset& set, std::vector<CountRow>& rows) {
  ReadAll(set, rows, [&](CountRow& row) {
    row.vendorId = Int(set, 0);
    row.vendor = Text(set, 1);
    row.appId = Int(set, 2);
    row.application = Text(set, 3);
    row.version = Text(set, 4);
    // This statement has no column for copies bought, so the found copies are field 5 here and not
    // 6 as in ReadCompliance.
    row.found = Int32(set, 5);
  });
}

void ReadVendors(IRecordset& set, std::vector<VendorRow>& rows) {
  ReadAll(set, rows, [&](VendorRow& row) {
    row.vendorId = Int(set, 0);
    row.name = Text(set, 1);
    row.comments = Text(set, 2);
    // The count made by the subquery in TREVLO_VENDORS, 0 for a vendor without applications.
    row.applications = Int32(set, 3);
  });
}

void ReadApplications(IRecordset& set, long vendorId, std::vector<ApplicationRow>& rows) {
  ReadAll(set, rows, [&](ApplicationRow& row) {
    // The same id goes into each record, so a line can be traced to its vendor without a column
    // for it.
    row.vendorId = vendorId;
    row.appId = Int(set, 0);
    row.name = Text(set, 1);
    row.version = Text(set, 2);
    row.fileName = Text(set, 3);
    row.fileSize = Int32(set, 4);
    row.search = Flag(set, 5);
  });
}

void ReadOptions(IRecordset& set, std::vector<OptionRow>& rows) {
  ReadAll(set, rows, [&](OptionRow& row) {
    row.name = Text(set, 0);
    row.intValue = Int32(set, 1);
    // The same field as intValue, kept a second time as text, so the record holds both the number
    // and its written form.
    row.intText = Text(set, 1);
    row.textValue = Text(set, 2);
    row.comments = Text(set, 3);
  });
}

void ReadOperators(IRecordset& set, std::vector<OperatorRow>& rows) {
  ReadAll(set, rows, [&](OperatorRow& row) {
    // The identifier stays a text while the access level is read as a number.
    row.operatorId = Text(set, 0);
    row.firstName = Text(set, 1);
    row.lastName = Text(set, 2);
    row.level = Int(set, 3);
    row.comments = Text(set, 4);
  });
}

void ReadAccesses(IRecordset& set, std::vector<AccessRow>& rows) {
  ReadAll(set, rows, [&](AccessRow& row) {
    row.deviceId = Text(set, 0);
    row.user = Text(set, 1);
    // Read with Text, unlike the licences' purchase date, which goes through StoredDate.
    row.date = Text(set, 2);
    row.process = Text(set, 3);
  });
}

void ReadLicences(IRecordset& set, long vendorId, std::vector<LicenceRow>& rows) {
  ReadAll(set, rows, [&](LicenceRow& row) {
    row.vendorId = vendorId;
    row.licenceId = Int(set, 0);
    row.appId = Int(set, 1);
    // "Editor" and "2.1" become "Editor version 2.1"; the word is added even when the version is
    // empty.
    row.application = Text(set, 2) + " version " + Text(set, 3);
    row.buyDate = StoredDate(set, 4);
    row.copies = Int32(set, 5);
    // Copies are held as a number and as text, both from field 5.
    row.copiesText = Text(set, 5);
    row.required = Flag(set, 6);
    row.comments = Text(set, 7);
  });
}

// ------------------------------------------------------------ the device pages

std::vector<DrivePageRow> DevicePageDrives(IDatabase& database, const std::string& device) {
  // A size or count not stored reads -1: the record would read it as 0.
  const auto number = [](const IRecordset& set, const char* field) -> int64_t {
    const CDbValue value = set.GetField(field);
    return value.IsNull() ? -1 : FieldToInt(value);
  };
  // The same statement as the drive list, but the fields are taken by name from the set and not
  // through ReadRecord, since only the raw value still tells null from 0.
  return ReadForDevice<DrivePageRow>(database, DrivesQuery(), device,
                                     [&](IRecordset& set, std::vector<DrivePageRow>& rows) {
    ReadAll(set, rows, [&](DrivePageRow& row) {
      row.letter = FieldToText(set.GetField("DriveLetter"));
      row.type = FieldToText(set.GetField("Type"));
      row.fileSystem = FieldToText(set.GetField("FileSystem"));
      row.total = number(set, "TotalSize");
      row.free = number(set, "FreeSpace");
      row.files = number(set, "NumberOfFiles");
      // The name is spelled as the table description spells it and must match the column exactly.
      row.volume = FieldToText(set.GetField("VolumName"));
    });
  });
}

std::vector<TextRow> DevicePageAdapters(IDatabase& database, const std::string& device) {
  // The list's statement and reader, so the page and the list show the same cells in the same
  // order; printers and network work alike.
  return ReadForDevice<TextRow>(database, AdaptersQuery(), device, ReadAdapters);
}

std::vector<TextRow> DevicePagePrinters(IDatabase& database, const std::string& device) {
  return ReadForDevice<TextRow>(database, PrintersQuery(), device, ReadPrinters);
}

std::vector<TextRow> DevicePageNetwork(IDatabase& database, const std::string& device) {
  return ReadForDevice<TextRow>(database, NetworkQuery(), device, ReadNetworks);
}

std::vector<TextRow> DevicePageSoftware(IDatabase& database, const std::string& device) {
  // Read as plain texts and not as SoftwareRow: the page gets eight cells in the statement's
  // order, the device itself in cell 0.
  return ReadForDevice<TextRow>(database, kDeviceSoftwareQuery, device, ReadTexts);
}

std::vector<AccessRow> DevicePageAccessLog(IDatabase& database, const std::string& device) {
  // Gives typed records, with the device's id repeated in each, in the order of the logon list.
  return ReadForDevice<AccessRow>(database, kDeviceAccessLogQuery, device, ReadAccesses);
}

}  // namespace trevlo
