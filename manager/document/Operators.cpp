/*
 * Checks and maintains operator accounts through parameterised SQL on the Operators table. A login
 * reads the rows of one identifier and tests the typed password against each; a match on a
 * password that is not yet a hash hands back the stored text, which UpgradePassword needs to find
 * and rewrite that row. Add and Update hash a password before they write, so a failed hash leaves
 * the table as it was. Delete, and Update when the new level is not Administrator, first ask
 * AdministratorRemainsWithout and throw if it says no.
 */
#include "manager/document/Operators.h"

#include <QString>
#include <algorithm>
#include <stdexcept>

#include "manager/document/AccessLevel.h"
#include "store/Database.h"
#include "store/PasswordHash.h"

namespace trevlo {
namespace {

// A password still kept as typed compares as the database's text columns do:
// without regard to case.
bool SameClearPassword(const std::string& stored, const std::string& typed) {
  return QString::fromStdString(stored).compare(QString::fromStdString(typed), Qt::CaseInsensitive) == 0;
}

// Turns the empty result of a failed hash into an exception, so that Add and Update cannot store
// an empty password.
std::string HashOf(const std::string& password) {
  std::string hash = HashPassword(password);
  if (hash.empty()) throw std::runtime_error("the password could not be hashed");
  return hash;
}

}  // namespace

COperatorLogin COperators::CheckLogin(const std::string& operatorId, const std::string& password) {
  COperatorLogin login;
  auto rows = m_database.OpenRecordset("SELECT OperatorAccess, OperatorPassword FROM Operators WHERE OperatorID = ?;",
                                       {CDbValue::Text(operatorId)});
  for (; !rows->IsEOF(); rows->MoveNext()) {
    const CDbValue stored = rows->GetField(1);
    // A row without a password matches no typed text, not even an empty one.
    if (stored.IsNull()) continue;
    const std::string text = FieldToText(stored);
    const bool hashed = IsPasswordHash(text);
    if (hashed ? !VerifyPassword(password, text) : !SameClearPassword(text, password)) continue;
    login.level = FieldToInt(rows->GetField(size_t{0}));
    // Holds the stored text, not the typed one, because UpgradePassword hashes it and matches the
    // row by it: "secret" may have been typed for "Secret". Both fields are set together, so with
    // several matching rows they describe the last.
    login.clearPassword = hashed ? std::nullopt : std::optional(text);
  }
  rows->Close();
  return login;
}

void COperators::UpgradePassword(const std::string& operatorId, const std::string& clearPassword) {
  const std::string hash = HashPassword(clearPassword);
  // Unlike HashOf, a failure here is silent: the row keeps its password as typed, which CheckLogin
  // still accepts.
  if (hash.empty()) return;
  m_database.Execute("UPDATE Operators SET OperatorPassword = ? WHERE OperatorID = ? AND OperatorPassword = ?;",
                     {CDbValue::Text(hash), CDbValue::Text(operatorId), CDbValue::Text(clearPassword)});
}

std::optional<COperatorProfile> COperators::Profile(const std::string& operatorId) {
  std::optional<COperatorProfile> profile;
  auto rows = m_database.OpenRecordset(
      "SELECT OperatorFirstName, OperatorLastName, OperatorAccess, OperatorComments FROM Operators "
      "WHERE OperatorID = ?;",
      {CDbValue::Text(operatorId)});
  const auto text = [&rows](const char* field) { return FieldToText(rows->GetField(field)); };
  // The identifier is the caller's spelling, not read from the row; the other fields come from the
  // current row, so they are read before MoveNext.
  for (; !rows->IsEOF(); rows->MoveNext())
    profile = COperatorProfile{operatorId, text("OperatorFirstName"), text("OperatorLastName"),
                               FieldToInt(rows->GetField("OperatorAccess")), text("OperatorComments")};
  rows->Close();
  return profile;
}

void COperators::Add(const COperatorProfile& profile, const std::string& password) {
  const std::string hash = HashOf(password);
  m_database.Execute(
      "INSERT INTO Operators (OperatorID, OperatorFirstName, OperatorLastName, OperatorPassword, OperatorAccess, "
      "OperatorComments) VALUES (?, ?, ?, ?, ?, ?);",
      {CDbValue::Text(profile.operatorId), CDbValue::Text(profile.firstName), CDbValue::Text(profile.lastName),
       CDbValue::Text(hash), CDbValue::Int(profile.access), CDbValue::Text(profile.comments)});
}

// With Administrators A and B, naming "a" leaves B and gives true; naming both gives false.
bool COperators::AdministratorRemainsWithout(const std::vector<std::string>& operatorIds) {
  // A database that has no Administrator now loses nothing by the change.
  bool any = false;
  bool remains = false;
  auto rows = m_database.OpenRecordset("SELECT OperatorID FROM Operators WHERE OperatorAccess = ?;",
                                       {CDbValue::Int(kLevelAdministrator)});
  for (; !rows->IsEOF(); rows->MoveNext()) {
    any = true;
    const QString id = QString::fromStdString(FieldToText(rows->GetField(size_t{0})));
    // Identifiers compare as the table's text columns do: without regard to case.
    const bool named = std::any_of(operatorIds.begin(), operatorIds.end(), [&](const std::string& other) {
      return id.compare(QString::fromStdString(other), Qt::CaseInsensitive) == 0;
    });
    if (!named) remains = true;
  }
  rows->Close();
  return remains || !any;
}

void COperators::Delete(const std::vector<std::string>& operatorIds) {
  // Checked once for the whole list before the first DELETE: checking one by one would come too
  // late for the operators already deleted.
  if (!AdministratorRemainsWithout(operatorIds)) throw CLastAdministratorError();
  for (const std::string& id : operatorIds)
    m_database.Execute("DELETE FROM Operators WHERE OperatorID = ?;", {CDbValue::Text(id)});
}

void COperators::Update(const std::string& operatorId, const COperatorProfile& profile,
                        const std::optional<std::string>& password) {
  if (profile.access != kLevelAdministrator && !AdministratorRemainsWithout({operatorId}))
    throw CLastAdministratorError();
  CDbParams values = {CDbValue::Text(profile.operatorId), CDbValue::Text(profile.firstName),
                      CDbValue::Text(profile.lastName)};
  // The values must follow the order of the question marks below: the password comes fourth, and
  // only when the statement has a place for it. The last value is the old identifier for the WHERE
  // clause, while the first is the new one.
  if (password) values.push_back(CDbValue::Text(HashOf(*password)));
  values.push_back(CDbValue::Int(profile.access));
  values.push_back(CDbValue::Text(profile.comments));
  values.push_back(CDbValue::Text(operatorId));
  m_database.Execute(std::string("UPDATE Operators SET OperatorID = ?, OperatorFirstName = ?, OperatorLastName = ?, ") +
                         (password ? "OperatorPassword = ?, " : "") +
                         "OperatorAccess = ?, OperatorComments = ? WHERE OperatorID = ?;",
                     values);
}

}  // namespace trevlo
