// The catalog rows an import merges into: finding a vendor, an application
// or a licence as the dialogs and the imports compare them, and adding one.
// Each method runs its statements on the database it was made with (inside
// the caller's transaction, if any) and raises the engine's error
// (CDaoException) when one fails.
#pragma once

#include <optional>
#include <string>

#include "platform/DateTime.h"

namespace trevlo {

class IDatabase;

class CCatalogRecords {
 public:
  explicit CCatalogRecords(IDatabase& database) : m_database(&database) {}

  // The VendorID of the vendor of that name, 0 when none. When found and
  // comments are given, they replace the vendor's Comments.
  long FindVendor(const std::string& name, const std::optional<std::string>& comments);
  // Inserts a vendor (no comments: empty ones) and returns its VendorID.
  long AddVendor(const std::string& name, const std::optional<std::string>& comments);

  // The AppID of the vendor's application with exactly these values, 0 when
  // none. When found, its CheckForThisApp becomes search; searchChanged (when
  // given) is set to whether that changed it.
  long FindApplication(long vendorId, const std::string& name, const std::string& version, const std::string& fileName,
                       long fileSize, bool search, bool* searchChanged = nullptr);
  // Inserts the application and returns its AppID.
  long AddApplication(long vendorId, const std::string& name, const std::string& version, const std::string& fileName,
                      long fileSize, bool search);

  // The LicenceID of the application's licence bought on that date (compared
  // as a date; no date matches a licence without a valid one) with that many
  // copies, 0 when none. When found and comments are given, its Required and
  // Comments are replaced.
  long FindLicence(long appId, const std::optional<Date>& buyDate, long copies, bool required,
                   const std::optional<std::string>& comments);
  // Inserts the licence (BuyDate stored as a date) and returns its LicenceID.
  long AddLicence(long appId, const std::optional<Date>& buyDate, long copies, bool required,
                  const std::optional<std::string>& comments);

 protected:
  IDatabase* m_database;
};

}  // namespace trevlo
