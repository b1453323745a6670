// Password hashes on Windows: SHA-crypt with SHA-512 ("$6$", the scheme of
// glibc and libxcrypt, which every Linux system verifies), its digests from
// the system's CNG (BCryptHash) and its salt from BCryptGenRandom. Windows
// has no yescrypt, the Linux build's scheme ("$y$"): a hash of that kind
// does not verify here (no Windows program checks a login; the manager,
// which does, is a Linux program and verifies both).
#include "store/PasswordHash.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace trevlo {

namespace {

using Digest = std::array<uint8_t, 64>;

constexpr char kAlphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr unsigned kDefaultRounds = 5000;
// Rounds new hashes get: about the work of libxcrypt's yescrypt default.
constexpr unsigned kNewRounds = 535000;
constexpr size_t kMaxSalt = 16;

// SHA-512 of data fed in parts, from CNG.
class CSha512 {
 public:
  CSha512() {
    ::BCryptOpenAlgorithmProvider(&m_algorithm, BCRYPT_SHA512_ALGORITHM, nullptr, 0);
    if (m_algorithm) ::BCryptCreateHash(m_algorithm, &m_hash, nullptr, 0, nullptr, 0, 0);
  }
  ~CSha512() {
    if (m_hash) ::BCryptDestroyHash(m_hash);
    if (m_algorithm) ::BCryptCloseAlgorithmProvider(m_algorithm, 0);
  }
  CSha512(const CSha512&) = delete;
  CSha512& operator=(const CSha512&) = delete;
  bool Ready() const { return m_hash != nullptr; }
  void Add(const void* data, size_t size) {
    ::BCryptHashData(m_hash, static_cast<PUCHAR>(const_cast<void*>(data)), static_cast<ULONG>(size), 0);
  }
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  void Add(const Digest& digest, size_t size) { Add(digest.data(), size); }
  Digest Finish() {
    Digest digest{};
    ::BCryptFinishHash(m_hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    return digest;
  }

 private:
  BCRYPT_ALG_HANDLE m_algorithm = nullptr;
  BCRYPT_HASH_HANDLE m_hash = nullptr;
};

// bytes repeated to size bytes.
std::string Repeated(const Digest& bytes, size_t size) {
  std::string text;
  for (size_t done = 0; done < size; done += 64) text.append(reinterpret_cast<const char*>(bytes.data()), std::min<size_t>(64, size - done));
  return text;
}

// SHA-crypt's digest of the password with the salt after rounds rounds.
std::optional<Digest> ShaCrypt(std::string_view password, std::string_view salt, unsigned rounds) {
  CSha512 alternate;
  if (!alternate.Ready()) return std::nullopt;
  alternate.Add(password);
  alternate.Add(salt);
  alternate.Add(password);
  const Digest b = alternate.Finish();

  CSha512 first;
  first.Add(password);
  first.Add(salt);
  size_t left = password.size();
  for (; left > 64; left -= 64) first.Add(b, 64);
  first.Add(b, left);
  for (size_t bits = password.size(); bits > 0; bits >>= 1) {
    if (bits & 1) first.Add(b, 64);
    else first.Add(password);
  }
  Digest c = first.Finish();

  CSha512 passwordRepeat;
  for (size_t i = 0; i < password.size(); ++i) passwordRepeat.Add(password);
  const std::string p = Repeated(passwordRepeat.Finish(), password.size());
  CSha512 saltRepeat;
  for (unsigned i = 0; i < 16u + c[0]; ++i) saltRepeat.Add(salt);
  const std::string s = Repeated(saltRepeat.Finish(), salt.size());

  for (unsigned round = 0; round < rounds; ++round) {
    CSha512 step;
    if (round & 1) step.Add(p);
    else step.Add(c, 64);
    if (round % 3) step.Add(s);
    if (round % 7) step.Add(p);
    if (round & 1) step.Add(c, 64);
    else step.Add(p);
    c = step.Finish();
  }
  return c;
}

void Encode(std::string& out, uint8_t b2, uint8_t b1, uint8_t b0, int count) {
  unsigned word = (unsigned{b2} << 16) | (unsigned{b1} << 8) | b0;
  for (int i = 0; i < count; ++i, word >>= 6) out += kAlphabet[word & 0x3F];
}

std::string EncodeDigest(const Digest& c) {
  static constexpr int kOrder[21][3] = {
      {0, 21, 42},  {22, 43, 1},  {44, 2, 23},  {3, 24, 45},  {25, 46, 4},  {47, 5, 26},  {6, 27, 48},
      {28, 49, 7},  {50, 8, 29},  {9, 30, 51},  {31, 52, 10}, {53, 11, 32}, {12, 33, 54}, {34, 55, 13},
      {56, 14, 35}, {15, 36, 57}, {37, 58, 16}, {59, 17, 38}, {18, 39, 60}, {40, 61, 19}, {62, 20, 41}};
  std::string out;
  for (const auto& group : kOrder) Encode(out, c[group[0]], c[group[1]], c[group[2]], 4);
  Encode(out, 0, 0, c[63], 2);
  return out;
}

// "$6$[rounds=N$]salt$digest" for the settings part of a stored hash (or a
// new one); nothing when it is not SHA-crypt with SHA-512.
std::optional<std::string> Crypt(const std::string& password, std::string_view settings) {
  constexpr std::string_view kPrefix = "$6$", kRounds = "rounds=";
  if (settings.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  settings.remove_prefix(kPrefix.size());
  unsigned rounds = kDefaultRounds;
  bool namedRounds = false;
  if (settings.substr(0, kRounds.size()) == kRounds) {
    const size_t end = settings.find('$');
    if (end == std::string_view::npos) return std::nullopt;
    unsigned long long number = 0;
    for (char digit : settings.substr(kRounds.size(), end - kRounds.size())) {
      if (digit < '0' || digit > '9' || number > 999999999) return std::nullopt;
      number = number * 10 + static_cast<unsigned>(digit - '0');
    }
    rounds = static_cast<unsigned>(std::clamp<unsigned long long>(number, 1000, 999999999));
    namedRounds = true;
    settings.remove_prefix(end + 1);
  }
  const std::string_view salt = settings.substr(0, std::min(settings.find('$'), kMaxSalt));
  const std::optional<Digest> digest = ShaCrypt(password, salt, rounds);
  if (!digest) return std::nullopt;
  std::string hash(kPrefix);
  if (namedRounds) hash += std::string(kRounds) + std::to_string(rounds) + "$";
  return hash + std::string(salt) + "$" + EncodeDigest(*digest);
}

}  // namespace

std::string HashPassword(const std::string& password) {
  uint8_t random[kMaxSalt];
  if (BCryptGenRandom(nullptr, random, sizeof random, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return std::string();
  std::string salt;
  for (uint8_t byte : random) salt += kAlphabet[byte & 0x3F];
  return Crypt(password, "$6$rounds=" + std::to_string(kNewRounds) + "$" + salt + "$").value_or("");
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
  if (!IsPasswordHash(stored)) return false;
  const std::optional<std::string> hash = Crypt(password, stored);
  if (!hash || hash->size() != stored.size()) return false;
  unsigned char difference = 0;  // every byte compared, whatever differs first
  for (size_t i = 0; i < stored.size(); ++i) difference |= static_cast<unsigned char>((*hash)[i] ^ stored[i]);
  return difference == 0;
}

}  // namespace trevlo
