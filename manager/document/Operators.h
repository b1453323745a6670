// The Operators table of the open database as the login and the operator
// dialog use it: checking a login, upgrading a password still kept as typed,
// reading, adding and changing a profile. Passwords are written as salted
// hashes only. Every operation throws the database's errors to its caller.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace trevlo {

class IDatabase;

// What a login found: the stored level of the row whose password matched
// (nothing when none did) and, when that row's password is not a hash yet,
// the password as stored.
struct COperatorLogin {
  std::optional<long> level;
  std::optional<std::string> clearPassword;
};

// An operator as the operator dialog shows and saves him; never his password.
struct COperatorProfile {
  std::string operatorId;
  std::string firstName;
  std::string lastName;
  long access = 0;
  std::string comments;
};

// A change refused because it would leave the database without an
// Administrator: nobody could then manage operators or settings again.
class CLastAdministratorError : public std::runtime_error {
 public:
  CLastAdministratorError() : std::runtime_error("the last Administrator cannot be removed or lowered") {}
};

class COperators {
 public:
  explicit COperators(IDatabase& database) : m_database(database) {}

  // The rows of operatorId whose password is password: a hash verifies it, a
  // password kept as typed compares without regard to case.
  COperatorLogin CheckLogin(const std::string& operatorId, const std::string& password);
  // Replaces the password kept as typed by the hash of that stored text,
  // only while the row still holds it; nothing when no hash can be made.
  void UpgradePassword(const std::string& operatorId, const std::string& clearPassword);

  // The stored profile of operatorId; nothing when there is no such row.
  std::optional<COperatorProfile> Profile(const std::string& operatorId);
  // A new operator with the hash of password.
  void Add(const COperatorProfile& profile, const std::string& password);
  // Rewrites the row of operatorId (the identifier may change with it); the
  // stored password stays when password is nothing. Lowering the last
  // Administrator raises CLastAdministratorError and changes nothing.
  void Update(const std::string& operatorId, const COperatorProfile& profile,
              const std::optional<std::string>& password);
  // Deletes the operators named; raises CLastAdministratorError, deleting
  // none, when no Administrator would remain. Call it inside a transaction.
  void Delete(const std::vector<std::string>& operatorIds);
  // Whether an Administrator remains once the operators named lose that level.
  bool AdministratorRemainsWithout(const std::vector<std::string>& operatorIds);

 private:
  IDatabase& m_database;
};

}  // namespace trevlo
