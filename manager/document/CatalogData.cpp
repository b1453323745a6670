/*
 * Reads and updates the catalog's tables with parameterised statements. Each query copies its rows
 * into plain structures and closes the recordset before it returns, so callers hold no open
 * cursor. Fields are read by position, which ties the column order of each SELECT to the indexes
 * used beside it, and the parameter lists follow the order of the question marks in the same way.
 * A lookup by number gives an empty optional when no row matches.
 */
#include "manager/document/CatalogData.h"

#include <utility>

#include "manager/views/ListQueries.h"
#include "platform/TextUtil.h"
#include "store/CatalogValues.h"
#include "store/Database.h"

namespace trevlo {
namespace {

using namespace catalog_values;

// VendorID and name of each row, in the statement's order.
std::vector<VendorRow> ReadVendorIds(IRecordset& rows, size_t idField, size_t nameField) {
  // The two field positions are passed in because the callers select the columns in different
  // order: Vendors has the number first, VendorsByName the name.
  std::vector<VendorRow> vendors;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    VendorRow vendor;
    vendor.vendorId = Int(rows, idField);
    vendor.name = Text(rows, nameField);
    vendors.push_back(std::move(vendor));
  }
  rows.Close();
  return vendors;
}

// The VendorID and name of the first row.
std::optional<VendorRow> FirstVendor(IRecordset& rows) {
  // Neither moves on nor closes the recordset: Vendor still reads the comments from the same row
  // afterwards, and closing is left to the caller.
  if (rows.IsEOF()) return std::nullopt;
  VendorRow vendor;
  vendor.vendorId = Int(rows, 0);
  vendor.name = Text(rows, 1);
  return vendor;
}

}  // namespace

std::vector<VendorRow> CCatalogData::Vendors() const {
  const auto rows = m_database->OpenRecordset("SELECT Vendors.VendorID, Vendors.Name FROM Vendors;");
  return ReadVendorIds(*rows, 0, 1);
}

std::vector<VendorRow> CCatalogData::VendorsByName() const {
  const auto rows =
      m_database->OpenRecordset("SELECT Vendors.Name, Vendors.VendorID FROM Vendors ORDER BY Vendors.Name;");
  return ReadVendorIds(*rows, 1, 0);
}

std::optional<VendorRow> CCatalogData::Vendor(long vendorId) const {
  const auto rows = m_database->OpenRecordset(
      "SELECT Vendors.VendorID, Vendors.Name, Vendors.Comments FROM Vendors WHERE Vendors.VendorID = ?;",
      {N(vendorId)});
  std::optional<VendorRow> vendor = FirstVendor(*rows);
  // Must come before Close, while the first row is still the current one. VendorOfApplication
  // selects no comments and leaves them at their default.
  if (vendor) vendor->comments = Text(*rows, 2);
  rows->Close();
  return vendor;
}

std::optional<VendorRow> CCatalogData::VendorOfApplication(long appId) const {
  const auto rows = m_database->OpenRecordset(
      "SELECT Vendors.VendorID, Vendors.Name FROM Apps INNER JOIN Vendors "
      "ON Apps.VendorID = Vendors.VendorID WHERE Apps.AppID = ?;",
      {N(appId)});
  // The inner join gives no row when the application is missing or its VendorID matches no vendor;
  // both end as nullopt.
  std::optional<VendorRow> vendor = FirstVendor(*rows);
  rows->Close();
  return vendor;
}

void CCatalogData::UpdateVendor(long vendorId, const std::string& name, const std::string& comments) {
  m_database->Execute("UPDATE Vendors SET Name = ?, Comments = ? WHERE VendorID = ?;",
                      {T(name), T(comments), N(vendorId)});
}

std::vector<ApplicationRow> CCatalogData::VendorApplications(long vendorId) const {
  const auto rows = m_database->OpenRecordset(
      "SELECT Apps.AppID, Apps.Name, Apps.Version FROM Apps WHERE Apps.VendorID = ? ORDER BY Apps.Name, Apps.Version;",
      {N(vendorId)});
  std::vector<ApplicationRow> applications;
  for (; !rows->IsEOF(); rows->MoveNext()) {
    ApplicationRow application;
    // Taken from the argument, since the statement filters by it and does not select it.
    application.vendorId = vendorId;
    application.appId = Int(*rows, 0);
    application.name = Text(*rows, 1);
    application.version = Text(*rows, 2);
    applications.push_back(std::move(application));
  }
  rows->Close();
  return applications;
}

std::optional<CCatalogApplication> CCatalogData::Application(long appId) const {
  const auto rows = m_database->OpenRecordset(
      "SELECT Apps.Name, Apps.Filename, Apps.Version, Apps.Filesize, Apps.CheckForThisApp FROM Apps "
      "WHERE Apps.AppID = ?;",
      {N(appId)});
  // Stays empty when the loop sees no row, which is how a caller tells a missing application from
  // one with empty values. The search flag is true only for the text TRUE in upper or lower case.
  std::optional<CCatalogApplication> application;
  for (; !rows->IsEOF(); rows->MoveNext())
    application = CCatalogApplication{Text(*rows, 0), Text(*rows, 1), Text(*rows, 2), Int(*rows, 3),
                                      EqualsNoCase(Text(*rows, 4), "TRUE")};
  rows->Close();
  return application;
}

void CCatalogData::UpdateApplication(long appId, long vendorId, const CCatalogApplication& application) {
  // VendorID is among the values set, so this can also move the application to another vendor.
  // AppID comes last in the list because its question mark is in the WHERE clause.
  m_database->Execute(
      "UPDATE Apps SET Name = ?, Filename = ?, Version = ?, Filesize = ?, CheckForThisApp = ?, VendorID = ? "
      "WHERE AppID = ?;",
      {T(application.name), T(application.fileName), T(application.version), N(application.fileSize),
       CDbValue::Bool(application.search), N(vendorId), N(appId)});
}

std::vector<CCatalogEntry> CCatalogData::Entries() const {
  // The inner join leaves out vendors without applications; a vendor with three applications gives
  // three entries, each repeating its name. The columns stand in the order of the members of
  // CCatalogEntry, which is filled by position.
  const auto rows = m_database->OpenRecordset(
      "SELECT Apps.Name, Apps.Version, Apps.Filename, Apps.Filesize, Vendors.Name FROM Vendors "
      "INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID ORDER BY Vendors.Name, Apps.Name, Apps.Version;");
  std::vector<CCatalogEntry> entries;
  for (; !rows->IsEOF(); rows->MoveNext())
    entries.push_back({Text(*rows, 0), Text(*rows, 1), Text(*rows, 2), Int(*rows, 3), Text(*rows, 4)});
  rows->Close();
  return entries;
}

std::vector<TextRow> CCatalogData::ApplicationFiles(long appId) const {
  // One row comes back for each file found, so an application found in two folders of a device
  // gives two rows with the same device and user. The inner joins drop results whose device or
  // application has no matching row. The column order is the order of the texts callers see, so
  // changing it changes what they show.
  const auto rows = m_database->OpenRecordset(
      "SELECT Results.MachineID, Hardware.UserName, Vendors.Name, Apps.Name, Apps.Version, Results.Filepath, "
      "Results.Filename, Results.Filesize, Results.Fileversion "
      "FROM (Vendors INNER JOIN Apps ON Vendors.VendorID = Apps.VendorID) "
      "INNER JOIN (Hardware INNER JOIN Results ON Hardware.MachineID = Results.MachineID) "
      "ON Apps.AppID = Results.AppID WHERE Results.AppID = ? "
      "ORDER BY Results.MachineID, Hardware.UserName, Vendors.Name, Apps.Name, Apps.Version, Results.Filename;",
      {N(appId)});
  std::vector<TextRow> files;
  ReadTexts(*rows, files);
  rows->Close();
  return files;
}

std::optional<LicenceRow> CCatalogData::Licence(long licenceId) const {
  const auto rows = m_database->OpenRecordset(
      "SELECT Licences.BuyDate, Licences.Copies, Licences.Required, Licences.Comments FROM Licences "
      "WHERE Licences.LicenceID = ?;",
      {N(licenceId)});
  std::optional<LicenceRow> licence;
  for (; !rows->IsEOF(); rows->MoveNext()) {
    licence.emplace();
    licence->licenceId = licenceId;
    // Kept as the stored text rather than a Date; the licence dialog parses it and shows a blank
    // picker when that gives no day.
    licence->buyDate = rows->GetField(size_t{0}).text;  // "YYYY-MM-DD", or null
    licence->copiesText = Text(*rows, 1);
    licence->required = Text(*rows, 2) == "TRUE";
    licence->comments = Text(*rows, 3);
  }
  rows->Close();
  return licence;
}

void CCatalogData::UpdateLicence(long licenceId, long appId, const std::optional<Date>& buyDate, long copies,
                                 bool required, const std::string& comments) {
  // All five values are overwritten, so a caller must pass the unchanged ones too; the licence
  // dialog sends the full state of its controls.
  m_database->Execute(
      "UPDATE Licences SET AppID = ?, BuyDate = ?, Copies = ?, Required = ?, Comments = ? WHERE LicenceID = ?;",
      {N(appId), DateValue(buyDate), N(copies), CDbValue::Bool(required), T(comments), N(licenceId)});
}

}  // namespace trevlo
