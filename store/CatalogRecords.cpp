/*
 * Looks up and adds the vendor, application and licence rows of the catalog through bound
 * parameters. A caller works downwards, because the id returned for a vendor is needed for its
 * applications, and an application's id for its licences. The lookups return the lowest matching
 * id or 0, and may also update the row they find; they do not insert, so a result of 0 leaves the
 * adding to the caller.
 */
#include "store/CatalogRecords.h"

#include "platform/TextUtil.h"
#include "store/CatalogValues.h"
#include "store/Database.h"

namespace trevlo {
namespace {

using namespace catalog_values;

// Reads the first column of the first row, so the statement's ORDER BY decides which of several
// matches wins.
long FirstId(IDatabase& db, const std::string& sql, const CDbParams& params) {
  const auto rows = db.OpenRecordset(sql, params);
  return rows->IsEOF() ? 0 : FieldToInt(rows->GetField(size_t{0}));
}

}  // namespace

// A missing value compares as the empty text (or 0), which is how it reads.

long CCatalogRecords::FindVendor(const std::string& name, const std::optional<std::string>& comments) {
  const long id =
      FirstId(*m_database,
              "SELECT VendorID FROM Vendors WHERE COALESCE(Name, '') = ? COLLATE NOCASE ORDER BY VendorID;", {T(name)});
  // Comments that are given but empty still overwrite the stored ones; only an absent value leaves
  // them alone.
  if (id && comments) m_database->Execute("UPDATE Vendors SET Comments = ? WHERE VendorID = ?;", {T(*comments), N(id)});
  return id;
}

long CCatalogRecords::AddVendor(const std::string& name, const std::optional<std::string>& comments) {
  m_database->Execute("INSERT INTO Vendors (Name, Comments) VALUES (?, ?);", {T(name), T(comments.value_or(""))});
  // The id is that of the latest insert, so no other insert may come between these two statements.
  return static_cast<long>(m_database->LastInsertId());
}

long CCatalogRecords::FindApplication(long vendorId, const std::string& name, const std::string& version,
                                   const std::string& fileName, long fileSize, bool search, bool* searchChanged) {
  const auto rows = m_database->OpenRecordset(
      "SELECT AppID, CheckForThisApp FROM Apps WHERE VendorID = ? AND COALESCE(Name, '') = ? COLLATE NOCASE "
      "AND COALESCE(Version, '') = ? COLLATE NOCASE AND COALESCE(Filename, '') = ? COLLATE NOCASE "
      "AND COALESCE(Filesize, 0) = ? ORDER BY AppID;",
      {N(vendorId), T(name), T(version), T(fileName), N(fileSize)});
  // Nothing found leaves *searchChanged unwritten, so the caller must give it a value beforehand.
  if (rows->IsEOF()) return 0;
  const long id = Int(*rows, 0);
  // The old flag has to be taken before the UPDATE replaces it. Text other than "TRUE", in
  // whatever letter case, counts as not searched.
  const bool searched = EqualsNoCase(Text(*rows, 1), "TRUE");
  m_database->Execute("UPDATE Apps SET CheckForThisApp = ? WHERE AppID = ?;", {CDbValue::Bool(search), N(id)});
  if (searchChanged) *searchChanged = searched != search;
  return id;
}

long CCatalogRecords::AddApplication(long vendorId, const std::string& name, const std::string& version,
                                  const std::string& fileName, long fileSize, bool search) {
  m_database->Execute(
      "INSERT INTO Apps (VendorID, Name, Version, Filename, Filesize, CheckForThisApp) "
      "VALUES (?, ?, ?, ?, ?, ?);",
      {N(vendorId), T(name), T(version), T(fileName), N(fileSize), CDbValue::Bool(search)});
  return static_cast<long>(m_database->LastInsertId());
}

long CCatalogRecords::FindLicence(long appId, const std::optional<Date>& buyDate, long copies, bool required,
                               const std::optional<std::string>& comments) {
  // Dates are compared as dates, whatever form the stored text has.
  long id = 0;
  const auto rows = m_database->OpenRecordset(
      "SELECT LicenceID, BuyDate FROM Licences WHERE AppID = ? AND COALESCE(Copies, 0) = ? ORDER BY LicenceID;",
      {N(appId), N(copies)});
  // A non-zero id ends the loop, so the lowest LicenceID wins among licences with the same date
  // and copies.
  for (; !rows->IsEOF() && !id; rows->MoveNext()) {
    const CDbValue date = rows->GetField(size_t{1});
    // Both sides are optional dates and two empty ones compare equal, which is how a licence
    // without a valid date matches a missing buyDate.
    if (ParseDate(date.IsNull() ? std::string() : date.text) == buyDate) id = Int(*rows, 0);
  }
  // Required is written only together with Comments: without comments a found licence keeps its
  // old Required, even if required differs.
  if (id && comments)
    m_database->Execute("UPDATE Licences SET Required = ?, Comments = ? WHERE LicenceID = ?;",
                        {CDbValue::Bool(required), T(*comments), N(id)});
  return id;
}

long CCatalogRecords::AddLicence(long appId, const std::optional<Date>& buyDate, long copies, bool required,
                              const std::optional<std::string>& comments) {
  m_database->Execute("INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (?, ?, ?, ?, ?);",
                      {N(appId), DateValue(buyDate), N(copies), CDbValue::Bool(required), T(comments.value_or(""))});
  return static_cast<long>(m_database->LastInsertId());
}

}  // namespace trevlo
