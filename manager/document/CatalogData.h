// The software catalog as the dialogs, the vendor file and the database
// import read and write it: vendors, their applications and licences, the
// devices an application is found on. Each method runs its statements on the
// database it was made with (inside the caller's transaction, if any) and
// raises the engine's error (CDaoException) when one fails.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/views/ListRows.h"
#include "platform/DateTime.h"
#include "store/CatalogRecords.h"

namespace trevlo {

class IDatabase;

// An application's values as its dialog edits them.
struct CCatalogApplication {
  std::string name;
  std::string fileName;
  std::string version;
  long fileSize = 0;
  bool search = false;
};

// One application of the whole catalog with its vendor's name.
struct CCatalogEntry {
  std::string name;
  std::string version;
  std::string fileName;
  long fileSize = 0;
  std::string vendor;
};

class CCatalogData : public CCatalogRecords {
 public:
  explicit CCatalogData(IDatabase& database) : CCatalogRecords(database) {}

  // Vendors.
  // Every vendor (VendorID and name), in the order the database keeps them.
  std::vector<VendorRow> Vendors() const;
  // Every vendor (VendorID and name), in name order.
  std::vector<VendorRow> VendorsByName() const;
  // The vendor's VendorID, name and comments; nothing when there is none.
  std::optional<VendorRow> Vendor(long vendorId) const;
  // The VendorID and name of the application's vendor; nothing when either is missing.
  std::optional<VendorRow> VendorOfApplication(long appId) const;
  void UpdateVendor(long vendorId, const std::string& name, const std::string& comments);

  // Applications.
  // The vendor's applications (vendorId, AppID, name and version), in name and version order.
  std::vector<ApplicationRow> VendorApplications(long vendorId) const;
  // The application's values; nothing when there is none.
  std::optional<CCatalogApplication> Application(long appId) const;
  void UpdateApplication(long appId, long vendorId, const CCatalogApplication& application);
  // Every application with its vendor, in vendor, name and version order.
  std::vector<CCatalogEntry> Entries() const;
  // The files found of the application, each as the texts of device, user,
  // vendor, application, version, path, file name, size and file version;
  // sorted by device, user, vendor, application, version and file name.
  std::vector<TextRow> ApplicationFiles(long appId) const;

  // Licences.
  // The licence's purchase date (the stored text), copies (as read), Required
  // and comments; nothing when there is none.
  std::optional<LicenceRow> Licence(long licenceId) const;
  void UpdateLicence(long licenceId, long appId, const std::optional<Date>& buyDate, long copies, bool required,
                     const std::string& comments);

};

}  // namespace trevlo
