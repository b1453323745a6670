#include "manager/views/ListQueries.h"

#include <strings.h>

#include "manager/document/DeviceKinds.h"

namespace trevlo {

namespace {

#define TREVLO_SOFTWARE_COLUMNS                                                                           \
  "SELECT Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, Results.Filepath, Results.Filename, " \
  "Results.Filesize, Results.Fileversion FROM (Vendors INNER JOIN Apps ON Vendors.VendorID = "            \
  "Apps.VendorID) INNER JOIN Results ON Apps.AppID = Results.AppID "

#define TREVLO_SEARCH_WITHOUT(condition)                                                                     \
  "SELECT DISTINCT Results.MachineID FROM Results WHERE Results.MachineID NOT IN (SELECT DISTINCT "          \
  "Results.MachineID FROM (Vendors INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID) INNER JOIN Results " \
  "ON Apps.AppID = Results.AppID WHERE " condition ") ORDER BY Results.MachineID;"

#define TREVLO_VENDORS(condition)                                                                        \
  "SELECT Vendors.VendorID, Vendors.Name, Vendors.Comments, (SELECT COUNT( Apps.AppID) FROM Apps WHERE " \
  "Vendors.VendorID = Apps.VendorID) AS RegisteredApps FROM Vendors " condition "ORDER BY Vendors.Name;"

#define TREVLO_OPERATORS(condition)                                                        \
  "SELECT Operators.OperatorID, Operators.OperatorFirstName, Operators.OperatorLastName, " \
  "Operators.OperatorAccess, Operators.OperatorComments FROM Operators " condition         \
  "ORDER BY Operators.OperatorID, Operators.OperatorFirstName, Operators.OperatorLastName;"

#define TREVLO_ACCESS_LOGS(condition)                                                              \
  "SELECT AccessLogs.MachineID, AccessLogs.UserID, AccessLogs.LogonDate, AccessLogs.Process FROM " \
  "AccessLogs " condition "ORDER BY AccessLogs.MachineID, AccessLogs.UserID, AccessLogs.LogonDate;"

// A text value is moved out of its copy rather than copied again.
std::string Text(const IRecordset& set, size_t field) {
  CDbValue value = set.GetField(field);
  return value.type == CDbValue::Type::Text ? std::move(value.text) : FieldToText(value);
}
long Int(const IRecordset& set, size_t field) { return FieldToInt(set.GetField(field)); }
int32_t Int32(const IRecordset& set, size_t field) { return static_cast<int32_t>(Int(set, field)); }
int32_t IntOr(const IRecordset& set, size_t field, int32_t absent) {
  const CDbValue value = set.GetField(field);
  return value.IsNull() ? absent : static_cast<int32_t>(FieldToInt(value));
}
bool Flag(const IRecordset& set, size_t field) {
  const CDbValue value = set.GetField(field);
  return value.type == CDbValue::Type::Bool ? value.integer != 0 : FieldToInt(value) != 0;
}

// Neither empty nor the agent's "N/A".
bool Known(const std::string& text) { return !text.empty() && ::strcasecmp(text.c_str(), "N/A") != 0; }

std::string Joined(const std::string& first, const std::string& second) {
  if (Known(first) && Known(second)) return first + " " + second;
  if (Known(first)) return first;
  if (Known(second)) return second;
  return {};
}

template <typename Row, typename Read>
void ReadAll(IRecordset& set, std::vector<Row>& rows, Read read) {
  rows.reserve(rows.size() + set.RowCount());
  for (; !set.IsEOF(); set.MoveNext()) {
    Row row;
    read(row);
    rows.push_back(std::move(row));
  }
}

}  // namespace

std::string DevicesQuery(bool flat, bool withDevice) {
  static const std::string columns =
      "Hardware.MachineID, Hardware.Type, Hardware.ProcessorType, Hardware.ProcessorSpeed, "
      "Hardware.NumberOfProcessor, Hardware.PhysicalMemory, Hardware.PageFileSize";
  static const std::string others =
      "Hardware.OSName, Hardware.OSVersion, Hardware.OSComment, Hardware.IPAddress, Hardware.Manufacturer, "
      "Hardware.Model, Hardware.SerialNumber, BIOS.SystemManufacturer, BIOS.SystemModel, BIOS.BIOSDate, "
      "BIOS.SerialNumber, Hardware.UserName, Comments.PrimaryUser, Comments.Location, Hardware.LastCheckDate";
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

const char* const kDrivesQuery =
    "SELECT DriveLetter, Type, FileSystem, TotalSize, FreeSpace, NumberOfFiles, VolumName FROM LogicalDrives "
    "WHERE MachineID = ? ORDER BY DriveLetter;";
const char* const kAdaptersQuery =
    "SELECT AdapterDesc, Chipset, Memory, Resolution FROM Graphics WHERE MachineID = ? ORDER BY AdapterDesc;";
const char* const kPrintersQuery =
    "SELECT PrinterDesc, Driver, Port FROM Printers WHERE MachineID = ? ORDER BY PrinterDesc;";
const char* const kNetworkQuery =
    "SELECT Type, Description, Speed, HWAddr, IPAddr, IPNetMask, Status, TypeMIB FROM Network "
    "WHERE MachineID = ? ORDER BY Type, Description;";
const char* const kDeviceSoftwareQuery = TREVLO_SOFTWARE_COLUMNS
    "WHERE Results.MachineID = ? ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, "
    "Results.Filename;";
const char* const kAllSoftwareQuery = TREVLO_SOFTWARE_COLUMNS
    "ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, Results.Filename;";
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
const char* const kSoftwareCountQuery =
    "SELECT Vendors.VendorID, Vendors.Name, Apps.AppID, Apps.Name, Apps.Version, Count(Results.ResultID) AS "
    "Licenses FROM (Vendors INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID) INNER JOIN Results ON "
    "Apps.AppID = Results.AppID GROUP BY Vendors.VendorID, Vendors.Name, Apps.AppID, Apps.Name, Apps.Version "
    "ORDER BY Vendors.Name, Apps.Name, Apps.Version;";
const char* const kVendorsQuery = TREVLO_VENDORS("");
const char* const kVendorQuery = TREVLO_VENDORS("WHERE Vendors.VendorID = ? ");
const char* const kVendorAppsQuery =
    "SELECT AppID, Name, Version, Filename, Filesize, CheckForThisApp FROM Apps WHERE VendorID = ? "
    "ORDER BY Name, Filename, Version;";
const char* const kSettingsQuery =
    "SELECT Config.Name, Config.intValue, Config.textValue, Config.Notes FROM Config ORDER BY Config.Name;";
const char* const kOperatorsQuery = TREVLO_OPERATORS("");
const char* const kOperatorQuery = TREVLO_OPERATORS("WHERE Operators.OperatorID = ? ");
const char* const kAccessLogsQuery = TREVLO_ACCESS_LOGS("");
const char* const kDeviceAccessLogQuery = TREVLO_ACCESS_LOGS("WHERE AccessLogs.MachineID = ? ");
const char* const kVendorLicencesQuery =
    "SELECT Licences.LicenceID, Licences.AppID, Apps.Name, Apps.Version, Licences.BuyDate, Licences.Copies, "
    "Licences.Required, Licences.Comments FROM Apps INNER JOIN Licences ON Licences.AppID = Apps.AppID "
    "WHERE Apps.VendorID = ? ORDER BY Apps.Name, Apps.Version;";
const char* const kSearchDeviceQuery = TREVLO_SOFTWARE_COLUMNS
    "WHERE Results.MachineID = ? ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version;";
const char* const kSearchAppFilesQuery = TREVLO_SOFTWARE_COLUMNS
    "WHERE Results.AppID = ? ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version;";
const char* const kSearchVendorFilesQuery = TREVLO_SOFTWARE_COLUMNS
    "WHERE Apps.VendorID = ? ORDER BY Results.MachineID, Vendors.Name, Apps.Name, Apps.Version;";
const char* const kSearchWithoutAppQuery = TREVLO_SEARCH_WITHOUT("Results.AppID = ?");
const char* const kSearchWithoutVendorQuery = TREVLO_SEARCH_WITHOUT("Apps.VendorID = ?");

void ReadMachines(IRecordset& set, const CDeviceViews& views, std::vector<MachineRow>& rows) {
  ReadAll(set, rows, [&](MachineRow& row) {
    row.deviceId = Text(set, 0);
    row.type = IntOr(set, 1, 1000);
    if (row.type == static_cast<int32_t>(kKindUserWorkgroup)) return;  // nothing more to show
    const long processors = Int(set, 4);
    if (processors != 0) {
      row.processors = std::to_string(static_cast<unsigned long>(processors)) + " " + Text(set, 2);
      row.speed = Text(set, 3);
    }
    row.memory = IntOr(set, 5, -1);
    row.pageFile = IntOr(set, 6, -1);
    const long long total = set.GetField(7).integer, free = set.GetField(8).integer;
    if (total > 0 && free > 0) row.freePercent = static_cast<int32_t>(free * 100 / total);
    row.system = Text(set, 9) + " " + Text(set, 10) + " " + Text(set, 11);
    row.address = Text(set, 12);
    const bool bios = views.bios == 1 || (views.bios == 0 && Known(Text(set, 19)));
    row.manufacturerModel =
        bios ? Joined(Text(set, 16), Text(set, 17)) : Joined(Text(set, 13), Text(set, 14));
    const std::string serial = bios ? Text(set, 19) : Text(set, 15);
    if (Known(serial)) row.serialNumber = serial;
    const bool account = views.user == 1 || (views.user == 0 && Known(Text(set, 20)));
    const std::string user = account ? Text(set, 20) : Text(set, 21);
    if (Known(user)) row.user = user;
    row.location = Text(set, 22);
    row.lastInventory = Text(set, 23);
  });
}

void ReadDrives(IRecordset& set, std::vector<DriveRow>& rows) {
  ReadAll(set, rows, [&](DriveRow& row) {
    row.letter = Text(set, 0);
    row.type = Text(set, 1);
    row.fileSystem = Text(set, 2);
    row.total = Int32(set, 3);
    row.free = Int32(set, 4);
    row.files = Int32(set, 5);
    row.volume = Text(set, 6);
  });
}

void ReadTexts(IRecordset& set, std::vector<TextRow>& rows) {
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
    row.found = Int32(set, 5);
  });
}

void ReadVendors(IRecordset& set, std::vector<VendorRow>& rows) {
  ReadAll(set, rows, [&](VendorRow& row) {
    row.vendorId = Int(set, 0);
    row.name = Text(set, 1);
    row.comments = Text(set, 2);
    row.applications = Int32(set, 3);
  });
}

void ReadApplications(IRecordset& set, long vendorId, std::vector<ApplicationRow>& rows) {
  ReadAll(set, rows, [&](ApplicationRow& row) {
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
    row.intText = Text(set, 1);
    row.textValue = Text(set, 2);
    row.comments = Text(set, 3);
  });
}

void ReadOperators(IRecordset& set, std::vector<OperatorRow>& rows) {
  ReadAll(set, rows, [&](OperatorRow& row) {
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
    row.date = Text(set, 2);
    row.process = Text(set, 3);
  });
}

void ReadLicences(IRecordset& set, long vendorId, std::vector<LicenceRow>& rows) {
  ReadAll(set, rows, [&](LicenceRow& row) {
    row.vendorId = vendorId;
    row.licenceId = Int(set, 0);
    row.appId = Int(set, 1);
    row.application = Text(set, 2) + " version " + Text(set, 3);
    row.buyDate = Text(set, 4);
    row.copies = Int32(set, 5);
    row.copiesText = Text(set, 5);
    row.required = Flag(set, 6);
    row.comments = Text(set, 7);
  });
}

}  // namespace trevlo
