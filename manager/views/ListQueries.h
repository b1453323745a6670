// The statements the lists are filled from and the reading of their rows
// into the lines' records. Every value is bound as a parameter. Each reader
// appends to rows as it goes, so that the rows read before an error stay.
#pragma once

#include <string>
#include <vector>

#include "manager/views/ListRows.h"
#include "store/Database.h"

namespace trevlo {

// The device list: flat (one device or all) or the network map (the devices
// linked to one, or the top level); one parameter when withDevice.
std::string DevicesQuery(bool flat, bool withDevice);
extern const char* const kDrivesQuery;          // (device)
extern const char* const kAdaptersQuery;        // (device)
extern const char* const kPrintersQuery;        // (device)
extern const char* const kNetworkQuery;         // (device)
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
void ReadDrives(IRecordset& set, std::vector<DriveRow>& rows);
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

}  // namespace trevlo
