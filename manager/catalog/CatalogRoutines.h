// The catalog lookups and insertions the imports share: vendors by name,
// applications by their five values, licences by purchase date and copies.
// Each runs one or two statements inside the caller's transaction and raises
// the engine's error (CDaoException) when one fails; the caller rolls back.
#pragma once

#include <optional>
#include <string>

#include "platform/DateTime.h"

namespace trevlo {

class IDatabase;

// The VendorID of the vendor of that name, 0 when none. When found and
// comments are given, they replace the vendor's Comments.
long FindVendor(IDatabase& db, const std::string& name, const std::optional<std::string>& comments);
// Inserts a vendor (no comments: empty ones) and returns its VendorID.
long AddVendor(IDatabase& db, const std::string& name, const std::optional<std::string>& comments);

// The AppID of the vendor's application with exactly these values, 0 when
// none. When found, its CheckForThisApp becomes search; searchChanged (when
// given) is set to whether that changed it.
long FindApplication(IDatabase& db, long vendorId, const std::string& name, const std::string& version,
                     const std::string& fileName, long fileSize, bool search, bool* searchChanged = nullptr);
// Inserts the application and returns its AppID.
long AddApplication(IDatabase& db, long vendorId, const std::string& name, const std::string& version,
                    const std::string& fileName, long fileSize, bool search);

// The LicenceID of the application's licence bought on that date (compared
// as a date; no date matches a licence without a valid one) with that many
// copies, 0 when none. When found and comments are given, its Required and
// Comments are replaced.
long FindLicence(IDatabase& db, long appId, const std::optional<Date>& buyDate, long copies, bool required,
                 const std::optional<std::string>& comments);
// Inserts the licence (BuyDate stored as a date) and returns its LicenceID.
long AddLicence(IDatabase& db, long appId, const std::optional<Date>& buyDate, long copies, bool required,
                const std::optional<std::string>& comments);

}  // namespace trevlo
