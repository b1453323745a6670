// Password hashes on Windows: SHA-crypt with SHA-512 over CNG, the scheme
// Linux's libxcrypt verifies too (the hashes below are its answers).
#include <gtest/gtest.h>

#include "store/PasswordHash.h"

namespace trevlo {
namespace {

TEST(Win32PasswordHash, VerifiesWhatLinuxMade) {
  // The cases cover a hash that names its rounds, one that leaves them out, and an empty password.
  struct Case {
    const char* password;
    const char* hash;
  } cases[] = {
      {"Trevlo secret",
       "$6$rounds=5000$saltsaltsaltsalt$8sWO5dRTmxnWAEnwCT2WHx2abcZ0B6/G96I.fVc6N.AR2VZ225uG3o8hqeiXERw5pu0pCX.wk3Ew6t/"
       "T9.mpx0"},
      {"Trevlo secret",
       "$6$saltsalt$WohPma6cD0wsxex6sLdBsvwoUxg.HWoaPKCz0DYWOWCMoFUxjeHghGNUtvscgdiXU0cUoJeFRIlK6Qx/8/E9a/"},
      {"", "$6$rounds=1000$x$JUgHESfT/mKR2X.Qz/PrkEgBINN.wbH/GsJhhFRcgrb0a4MjVYFixxXtKicccBbv9PSG/n1kVdpVqZiR7Brv1."},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(VerifyPassword(c.password, c.hash)) << c.hash;
    // One character more must fail, which a check that accepts everything would not show; for the
    // empty password this tries "x".
    EXPECT_FALSE(VerifyPassword(std::string(c.password) + "x", c.hash)) << c.hash;
  }
}

TEST(Win32PasswordHash, NewHashesAreSaltedAndVerify) {
  const std::string first = HashPassword("Trevlo secret"), second = HashPassword("Trevlo secret");
  // rfind from position 0 looks at the start only, so this checks the prefix.
  ASSERT_EQ(first.rfind("$6$rounds=", 0), 0u) << first;
  // The same password gives two different texts because each hash has its own salt.
  EXPECT_NE(first, second);
  EXPECT_TRUE(VerifyPassword("Trevlo secret", first));
  EXPECT_FALSE(VerifyPassword("Trevlo Secret", first));
}

TEST(Win32PasswordHash, OtherSchemesAndDamagedHashesDoNotVerify) {
  // Another scheme, rounds that are no number, a hash cut short, and the password itself as stored
  // text, which must not pass by plain comparison.
  for (const char* stored : {"$y$j9T$abc$def", "$6$rounds=abc$salt$x", "$6$saltsalt$short", "Trevlo secret"})
    EXPECT_FALSE(VerifyPassword("Trevlo secret", stored)) << stored;
}

}  // namespace
}  // namespace trevlo
