// The statements the lists are filled from and the reading of their rows
// into the lines' records, and the reading of the device pages' lists. Every
// value is bound as a parameter. Each reader appends to rows as it goes, so
// that the rows read before an error stay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "manager/views/ListRows.h"
#include "store/Database.h"

namespace trevlo {

// The device list: flat (one device or all) or the network map (the devices
// linked to one, or the top level); one parameter when withDevice.
std::string DevicesQuery(bool flat, bool withDevice);
// A device's rows of LogicalDrives, Graphics, Printers and Network: the
// columns of the table's records, in the order of the list.
const char* DrivesQuery();    // (device)
const char* AdaptersQuery();  // (device)
const char* PrintersQuery();  // (device)
const char* NetworkQuery();   // (device)
extern const char* const kDeviceSoftwareQuery;  // (device)
extern const char* const kAllSoftwareQuery;
// One line per application with a required licence while any file is found:
// the copies its required licences bought and the files found of it.
extern const char* const kComplianceQuery;
extern const char* const kSoftwareCountQuery;
extern const char* const kVendorsQuery;
extern const char* const kVendorQuery;      // (vendor)
extern const char* const kVendorAppsQuery;  // (vendor)
extern const char* const kSettingsQuery;
extern const char* const kOperatorsQuery;
extern const char* const kOperatorQuery;  // (operator)
extern const char* const kAccessLogsQuery;
extern const char* const kDeviceAccessLogQuery;  // (device)
extern const char* const kVendorLicencesQuery;   // (vendor)
// The searches: the files of one device; the files of one application or of
// any application of a vendor; the devices without such files.
extern const char* const kSearchDeviceQuery;         // (device)
extern const char* const kSearchAppFilesQuery;       // (application)
extern const char* const kSearchVendorFilesQuery;    // (vendor)
extern const char* const kSearchWithoutAppQuery;     // (application)
extern const char* const kSearchWithoutVendorQuery;  // (vendor)

// Which values the device cells show ("BIOS View" and "User View").
struct CDeviceViews {
  int bios = 0;
  int user = 0;
};

void ReadMachines(IRecordset& set, const CDeviceViews& views, std::vector<MachineRow>& rows);
// The rows of the four statements above, each read as its table's record;
// the adapters', printers' and network adapters' cells in the list's column
// order.
void ReadDrives(IRecordset& set, std::vector<DriveRow>& rows);
void ReadAdapters(IRecordset& set, std::vector<TextRow>& rows);
void ReadPrinters(IRecordset& set, std::vector<TextRow>& rows);
void ReadNetworks(IRecordset& set, std::vector<TextRow>& rows);
// Every value as text, in query order.
void ReadTexts(IRecordset& set, std::vector<TextRow>& rows);
void ReadSoftware(IRecordset& set, std::vector<SoftwareRow>& rows);
void ReadCompliance(IRecordset& set, std::vector<ComplianceRow>& rows);
void ReadCounts(IRecordset& set, std::vector<CountRow>& rows);
void ReadVendors(IRecordset& set, std::vector<VendorRow>& rows);
void ReadApplications(IRecordset& set, long vendorId, std::vector<ApplicationRow>& rows);
void ReadOptions(IRecordset& set, std::vector<OptionRow>& rows);
void ReadOperators(IRecordset& set, std::vector<OperatorRow>& rows);
void ReadAccesses(IRecordset& set, std::vector<AccessRow>& rows);
void ReadLicences(IRecordset& set, long vendorId, std::vector<LicenceRow>& rows);

// ------------------------------------------------------------ the device pages

// The lists of a device's property pages, read for one device with the
// statements and readers of the device's lists. A drive as its page shows
// it: the sizes and the count as stored, -1 where none is stored.
struct DrivePageRow {
  std::string letter;
  std::string type;
  std::string fileSystem;
  int64_t total = -1;  // MB
  int64_t free = -1;   // MB
  int64_t files = -1;
  std::string volume;
};
std::vector<DrivePageRow> DevicePageDrives(IDatabase& database, const std::string& device);
std::vector<TextRow> DevicePageAdapters(IDatabase& database, const std::string& device);
std::vector<TextRow> DevicePagePrinters(IDatabase& database, const std::string& device);
std::vector<TextRow> DevicePageNetwork(IDatabase& database, const std::string& device);
// The device's files, every value as text with the device first.
std::vector<TextRow> DevicePageSoftware(IDatabase& database, const std::string& device);
std::vector<AccessRow> DevicePageAccessLog(IDatabase& database, const std::string& device);

}  // namespace trevlo
