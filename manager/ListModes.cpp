/*
 * Keeps a table of list modes, where an entry joins the string ids, the statements and the reader
 * that turns a record set into typed rows. FindListMode looks an entry up by mode. The reader
 * takes a set that is already open, a CListReadContext and an exception_ptr, and the templates
 * wrap readers with different parameters so that they all fit that one signature.
 */
#include "manager/ListModes.h"

#include "manager/Views.h"

namespace trevlo {

namespace {

// A null set gives an empty list. A throw from Read or Close is kept in failure instead of being
// passed on, and rows added before it are still returned, so the caller must look at failure too.
// Nothing here resets failure; it has to come in empty.
template <typename Row, void (*Read)(IRecordset&, const CListReadContext&, std::vector<Row>&)>
std::unique_ptr<IListRows> ReadRows(IRecordset* set, const CListReadContext& context,
                                    std::exception_ptr& failure) {
  std::vector<Row> rows;
  if (set) {
    try {
      Read(*set, context, rows);
      set->Close();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  return std::make_unique<CListRows<Row>>(std::move(rows));
}

// The readers of ListQueries.h with the context they take.
template <typename Row, void (*Read)(IRecordset&, std::vector<Row>&)>
void Plain(IRecordset& set, const CListReadContext&, std::vector<Row>& rows) {
  Read(set, rows);
}
void Machines(IRecordset& set, const CListReadContext& context, std::vector<MachineRow>& rows) {
  ReadMachines(set, context.views, rows);
}
void Applications(IRecordset& set, const CListReadContext& context, std::vector<ApplicationRow>& rows) {
  ReadApplications(set, context.vendorId, rows);
}
void Licences(IRecordset& set, const CListReadContext& context, std::vector<LicenceRow>& rows) {
  ReadLicences(set, context.vendorId, rows);
}

// Read is a template argument, so each instance is an ordinary function whose address can be a
// constant.
template <typename Row, void (*Read)(IRecordset&, std::vector<Row>&)>
constexpr ListReader kPlain = ReadRows<Row, Plain<Row, Read>>;

// The third and fourth numbers are the titles of the full list and of a single item, 0 where there
// is none: NodeVendors uses 1245 with kVendorsQuery and 1246 with kVendorQuery. True marks the
// lists of one device that drop the device heading.
const CListMode kListModes[] = {
    // Devices: four titles (flat or map, one or all) and a built statement.
    {NodeAllDevices, 1078, 1263, 1219, false, nullptr, nullptr, ReadRows<MachineRow, Machines>},
    {NodeDeviceDrives, 1087, 1237, 0, false, kDrivesQuery, nullptr, kPlain<DriveRow, ReadDrives>},
    {NodeDeviceGraphics, 1089, 1238, 0, false, kAdaptersQuery, nullptr, kPlain<TextRow, ReadTexts>},
    {NodeDevicePrinters, 1090, 1239, 0, false, kPrintersQuery, nullptr, kPlain<TextRow, ReadTexts>},
    {NodeDeviceNetwork, 1091, 1240, 0, false, kNetworkQuery, nullptr, kPlain<TextRow, ReadTexts>},
    {NodeAllSoftware, 1079, 1241, 0, false, kAllSoftwareQuery, nullptr, kPlain<SoftwareRow, ReadSoftware>},
    {NodeDeviceSoftware, 1079, 1242, 0, true, kDeviceSoftwareQuery, nullptr,
     kPlain<SoftwareRow, ReadSoftware>},
    {NodeLicenceCompliance, 1080, 1243, 0, false, kComplianceQuery, nullptr,
     kPlain<ComplianceRow, ReadCompliance>},
    {NodeSoftwareCount, 1081, 1244, 0, false, kSoftwareCountQuery, nullptr, kPlain<CountRow, ReadCounts>},
    {NodeSettings, 1085, 1248, 0, false, kSettingsQuery, nullptr, kPlain<OptionRow, ReadOptions>},
    {NodeVendors, 1082, 1245, 1246, false, kVendorsQuery, kVendorQuery, kPlain<VendorRow, ReadVendors>},
    {NodeVendorApps, 1083, 1247, 0, false, kVendorAppsQuery, nullptr, ReadRows<ApplicationRow, Applications>},
    {NodeVendorLicences, 1084, 1253, 0, false, kVendorLicencesQuery, nullptr, ReadRows<LicenceRow, Licences>},
    {NodeOperators, 1086, 1249, 1250, false, kOperatorsQuery, kOperatorQuery,
     kPlain<OperatorRow, ReadOperators>},
    {NodeAccessLogs, 1088, 1251, 0, false, kAccessLogsQuery, nullptr, kPlain<AccessRow, ReadAccesses>},
    {NodeDeviceAccessLog, 1088, 1252, 0, true, kDeviceAccessLogQuery, nullptr,
     kPlain<AccessRow, ReadAccesses>},
    // The search: the statement is the request's.
    {NodeSearch, 1079, 1254, 0, false, nullptr, nullptr, kPlain<TextRow, ReadTexts>},
};

}  // namespace

// Null for a mode without an entry, such as NodeVendor, so test the result before use.
const CListMode* FindListMode(int mode) {
  for (const CListMode& entry : kListModes)
    if (entry.mode == mode) return &entry;
  return nullptr;
}

}  // namespace trevlo
