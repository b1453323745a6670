/*
 * Makes and checks password hashes with the reentrant crypt calls, each working in a local
 * crypt_data, so no state is shared between calls; a failure comes back as an empty text or false.
 */
#include "PasswordHash.h"

#include <crypt.h>

#include <cstring>

namespace trevlo {

std::string HashPassword(const std::string& password) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // A count of 0 takes the method's default cost, and null random bytes make the library draw the
  // salt itself.
  if (!crypt_gensalt_rn("$y$", 0, nullptr, 0, salt, sizeof salt)) return std::string();
  crypt_data data{};
  const char* hash = crypt_rn(password.c_str(), salt, &data, sizeof data);
  if (!hash || hash[0] == '*') return std::string();
  return hash;
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
  if (!IsPasswordHash(stored)) return false;
  crypt_data data{};
  // The stored hash serves as the setting: its prefix and salt make crypt_rn repeat the same
  // computation.
  const char* hash = crypt_rn(password.c_str(), stored.c_str(), &data, sizeof data);
  if (!hash || hash[0] == '*') return false;
  // Compare the whole text without stopping early at the first difference.
  const size_t length = std::strlen(hash);
  if (length != stored.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < length; ++i) difference |= static_cast<unsigned char>(hash[i] ^ stored[i]);
  return difference == 0;
}

}  // namespace trevlo
