// Operator passwords are stored as salted hashes (yescrypt through the
// system's crypt library) and checked against the hash at login.
#pragma once

#include <string>

namespace trevlo {

// A new salted hash of the password; empty when the system cannot make one.
std::string HashPassword(const std::string& password);
// True when the password matches the stored hash.
bool VerifyPassword(const std::string& password, const std::string& stored);
// True when a stored value is a hash (a database of an older version holds
// passwords as typed; those are replaced by a hash at the next login).
inline bool IsPasswordHash(const std::string& stored) {
  return stored.size() > 3 && stored[0] == '$' && stored.find('$', 1) != std::string::npos;
}

}  // namespace trevlo
