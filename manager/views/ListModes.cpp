/*
 * Gives each view mode the statement, titles, print layout and reader of its list. A caller looks
 * the mode up with FindListMode and runs the entry's reader, which streams the database's rows one
 * at a time through COneRow into a vector of the mode's records and wraps that vector in
 * CListRows. Small adapters bring readers with different parameters to the one signature
 * ListReader asks for. Entries with a CPagedList can also be read page by page through the same
 * reader, so the paged columns must stand in the order that reader expects.
 */
#include "manager/views/ListModes.h"

#include "manager/views/ListPages.h"
#include "manager/views/Views.h"

namespace trevlo {

namespace {

// The row a forward read hands over, as a recordset of that one row, so that
// the readers of ListQueries.h read it as they read a snapshot.
class COneRow final : public IRecordset {
 public:
  // Only a reference to the row is kept, so the object must not outlive the callback that was
  // handed the row.
  explicit COneRow(const IRow& row) : m_row(row) {}
  bool IsEOF() const override { return m_done; }
  void MoveFirst() override { m_done = false; }
  // One step ends the set, so a reader's loop runs exactly once for each row handed over.
  void MoveNext() override { m_done = true; }
  CDbValue GetField(const std::string& name) const override { return m_row.GetField(name); }
  CDbValue GetField(size_t index) const override { return m_row.GetField(index); }
  size_t FieldCount() const override { return m_row.FieldCount(); }
  // ReadAll reserves room for this many records; zero makes that reserve do nothing and leaves the
  // growth to push_back.
  size_t RowCount() const override { return 0; }  // not known ahead
  void Close() override {}

 private:
  const IRow& m_row;
  bool m_done = false;
};

// Read is a template argument, not a parameter, so that each combination becomes a plain function
// whose address fits ListReader. It is called once per row and must append to rows without
// clearing it, since the same vector collects the whole result.
template <typename Row, void (*Read)(IRecordset&, const CListReadContext&, std::vector<Row>&)>
std::unique_ptr<IListRows> ReadRows(IDatabase* database, const std::string& sql, const CDbParams& params,
                                    const CListReadContext& context, std::exception_ptr& failure) {
  std::vector<Row> rows;
  if (database) {
    try {
      database->ReadRows(sql, params, [&](const IRow& row) {
        COneRow one(row);
        Read(one, context, rows);
      });
    } catch (...) {
      // The error is handed back beside the records instead of being thrown, so a caller has to
      // look at failure to tell a broken read from a short list. With a null database nothing is
      // read and failure stays untouched.
      failure = std::current_exception();
    }
  }
  // Growth by push_back can leave much unused room, and the records live as long as the list does.
  rows.shrink_to_fit();
  return std::make_unique<CListRows<Row>>(std::move(rows));
}

// The readers of ListQueries.h with the context they take.
template <typename Row, void (*Read)(IRecordset&, std::vector<Row>&)>
void Plain(IRecordset& set, const CListReadContext&, std::vector<Row>& rows) {
  // The context is dropped here; these readers find all they need in the row.
  Read(set, rows);
}
void Machines(IRecordset& set, const CListReadContext& context, std::vector<MachineRow>& rows) {
  // The views choose, for each device, which of two stored sources fills a cell.
  ReadMachines(set, context.views, rows);
}
void Applications(IRecordset& set, const CListReadContext& context, std::vector<ApplicationRow>& rows) {
  // The statement does not select the vendor's id, so the records get it from the context.
  ReadApplications(set, context.vendorId, rows);
}
void Licences(IRecordset& set, const CListReadContext& context, std::vector<LicenceRow>& rows) {
  ReadLicences(set, context.vendorId, rows);
}

void Changes(IRecordset& set, const CListReadContext& context, std::vector<ChangeRow>& rows) {
  ReadChanges(set, context.changeTexts, rows);
}

// The address of the finished reader: kPlain<DriveRow, ReadDrives> is ReadRows<DriveRow,
// Plain<DriveRow, ReadDrives>>.
template <typename Row, void (*Read)(IRecordset&, std::vector<Row>&)>
constexpr ListReader kPlain = ReadRows<Row, Plain<Row, Read>>;

// How each list prints.
const CListPrintLayout kDevices{
    1092, {0, 12, 27, 47, 57, 62, 87, 96, 116, 126, 138, 150}, 2, CellFit::Wrap, -1, -1, true};
// In each of these layouts the positions rise from 0 to 150.
const CListPrintLayout kDrives{1101, {0, 10, 25, 40, 55, 70, 85, 100, 150}};
// Shared by the lists of all software, of one device's software and of the search; a change here
// shows in all three.
const CListPrintLayout kSoftware{1093, {0, 15, 30, 50, 60, 90, 105, 115, 150}, 1, CellFit::Clip, 1, 7};
const CListPrintLayout kCompliance{1094, {0, 40, 80, 90, 110, 130, 150}};
const CListPrintLayout kSoftwareCount{1095, {0, 40, 80, 90, 150}};
const CListPrintLayout kVendors{1096, {0, 40, 135, 150}, 1, CellFit::Clip, 1, 1};
const CListPrintLayout kVendorApps{1097, {0, 50, 80, 100, 120, 150}};
const CListPrintLayout kVendorLicences{1098, {0, 60, 70, 85, 95, 150}, 1, CellFit::Clip, 4, 4};
const CListPrintLayout kSettings{1099, {0, 20, 30, 90, 150}, 1, CellFit::Clip, 3, 3};
const CListPrintLayout kOperators{1100, {0, 25, 50, 75, 90, 150}, 1, CellFit::Clip, 4, 4};
// Serves both the log of all devices and that of one device.
const CListPrintLayout kAccessLogs{1102, {0, 20, 40, 55, 150}, 1, CellFit::Clip, 3, 3};
const CListPrintLayout kGraphics{1103, {0, 70, 110, 130, 150}};
const CListPrintLayout kPrinters{1104, {0, 70, 110, 150}};
const CListPrintLayout kNetwork{1105, {0, 15, 65, 75, 90, 105, 120, 130, 150}};
const CListPrintLayout kChanges{1320, {0, 15, 27, 37, 50, 70, 110, 130, 150}, 1, CellFit::Ellipsis};

// The large lists, read as they are shown: the found files and the logons.
const CPagedList kPagedSoftware{
    "Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, Results.Filepath, Results.Filename, "
    "Results.Filesize, Results.Fileversion",
    "Results INNER JOIN Apps ON Apps.AppID = Results.AppID INNER JOIN Vendors ON Vendors.VendorID = Apps.VendorID",
    "Results",
    "Results.ResultID",
    "Results.MachineID = ?",
    "Results.MachineID, Vendors.Name, Apps.Name, Apps.Version, Results.Filename, Results.ResultID",
    {{"Results.MachineID"},
     {"Vendors.Name", false, true},
     {"Apps.Name", false, true},
     {"Apps.Version", false, true},
     {"Results.Filepath"},
     {"Results.Filename"},
     {"Results.Filesize", true},
     {"Results.Fileversion"}}};
// The order ends with the rowid, so that logons equal in the other three columns still have one
// fixed order. The first page and the list of keys come from two separate statements, and a row
// number means the same line in both only while that order is total. No cell is marked joined, so
// a sort reads this one table alone.
const CPagedList kPagedAccessLogs{
    "AccessLogs.MachineID, AccessLogs.UserID, AccessLogs.LogonDate, AccessLogs.Process",
    "AccessLogs",
    "AccessLogs",
    "AccessLogs.rowid",
    "AccessLogs.MachineID = ?",
    "AccessLogs.MachineID, AccessLogs.UserID, AccessLogs.LogonDate, AccessLogs.rowid",
    {{"AccessLogs.MachineID"}, {"AccessLogs.UserID"}, {"AccessLogs.LogonDate"}, {"AccessLogs.Process"}}};

// The history of every computer: a year of a large fleet's changes.
const CPagedList kPagedChanges{kChangesColumns,
                               kChangesFrom,
                               "History",
                               "History.HistoryID",
                               kChangesFilter,
                               kChangesOrder,
                               {{"History.MachineID"},
                                {"History.ChangeDate"},
                                {"History.Kind", true},
                                {"History.Area"},
                                {kChangesApplication, false, true},
                                {"History.Item"},
                                {"History.Before"},
                                {"History.After"}}};

}  // namespace

// The table is made on first use: some statements are built from the
// table descriptions.
const CListMode* FindListMode(int mode) {
  // Entries are in the order of CListMode's fields. Two modes may share all but a few of them:
  // NodeAllSoftware and NodeDeviceSoftware have the same header, layout, reader and paged
  // description, but differ in title, in statement and in whether the device column is left out.
  // The static table lives to the program's end, so callers may keep the pointers they get.
  static const CListMode kListModes[] = {
      // Devices: four titles (flat or map, one or all) and a built statement.
      {NodeAllDevices, 1078, 1263, 1219, false, nullptr, nullptr, &kDevices, ReadRows<MachineRow, Machines>, nullptr},
      {NodeDeviceDrives, 1087, 1237, 0, false, DrivesQuery(), nullptr, &kDrives, kPlain<DriveRow, ReadDrives>, nullptr},
      {NodeDeviceGraphics, 1089, 1238, 0, false, AdaptersQuery(), nullptr, &kGraphics,
       kPlain<TextRow, ReadAdapters>, nullptr},
      {NodeDevicePrinters, 1090, 1239, 0, false, PrintersQuery(), nullptr, &kPrinters,
       kPlain<TextRow, ReadPrinters>, nullptr},
      {NodeDeviceNetwork, 1091, 1240, 0, false, NetworkQuery(), nullptr, &kNetwork,
       kPlain<TextRow, ReadNetworks>, nullptr},
      {NodeAllSoftware, 1079, 1241, 0, false, kAllSoftwareQuery, nullptr, &kSoftware,
       kPlain<SoftwareRow, ReadSoftware>, &kPagedSoftware},
      {NodeDeviceSoftware, 1079, 1242, 0, true, kDeviceSoftwareQuery, nullptr, &kSoftware,
       kPlain<SoftwareRow, ReadSoftware>, &kPagedSoftware},
      {NodeLicenceCompliance, 1080, 1243, 0, false, kComplianceQuery, nullptr, &kCompliance,
       kPlain<ComplianceRow, ReadCompliance>, nullptr},
      {NodeSoftwareCount, 1081, 1244, 0, false, kSoftwareCountQuery, nullptr, &kSoftwareCount,
       kPlain<CountRow, ReadCounts>, nullptr},
      {NodeSettings, 1085, 1248, 0, false, kSettingsQuery, nullptr, &kSettings, kPlain<OptionRow, ReadOptions>, nullptr},
      {NodeVendors, 1082, 1245, 1246, false, kVendorsQuery, kVendorQuery, &kVendors,
       kPlain<VendorRow, ReadVendors>, nullptr},
      {NodeVendorApps, 1083, 1247, 0, false, kVendorAppsQuery, nullptr, &kVendorApps,
       ReadRows<ApplicationRow, Applications>, nullptr},
      {NodeVendorLicences, 1084, 1253, 0, false, kVendorLicencesQuery, nullptr, &kVendorLicences,
       ReadRows<LicenceRow, Licences>, nullptr},
      {NodeOperators, 1086, 1249, 1250, false, kOperatorsQuery, kOperatorQuery, &kOperators,
       kPlain<OperatorRow, ReadOperators>, nullptr},
      {NodeAccessLogs, 1088, 1251, 0, false, kAccessLogsQuery, nullptr, &kAccessLogs,
       kPlain<AccessRow, ReadAccesses>, &kPagedAccessLogs},
      {NodeDeviceAccessLog, 1088, 1252, 0, true, kDeviceAccessLogQuery, nullptr, &kAccessLogs,
       kPlain<AccessRow, ReadAccesses>, &kPagedAccessLogs},
      {NodeRecentChanges, 1300, 1301, 1302, false, kRecentChangesQuery, kFilteredChangesQuery, &kChanges,
       ReadRows<ChangeRow, Changes>, &kPagedChanges},
      // The search: the statement is the request's.
      {NodeSearch, 1079, 1254, 0, false, nullptr, nullptr, &kSoftware, kPlain<TextRow, ReadTexts>, nullptr},
  };
  // The first entry with the mode wins, so a second entry for the same mode would never be
  // reached.
  for (const CListMode& entry : kListModes)
    if (entry.mode == mode) return &entry;
  // Tree nodes without a list end here; a caller has to test for null before using the entry.
  return nullptr;
}

}  // namespace trevlo
