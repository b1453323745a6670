// The names the tree gives a device's files: a claim's name gives back the
// device and token it was made from, and no other file of the tree is taken
// for a claim.
#include <gtest/gtest.h>

#include <string>

#include "store/CsvTree.h"

namespace trevlo {
namespace {

TEST(CsvTreeTest, AClaimNameGivesBackItsDeviceAndToken) {
  const struct {
    const char* device;
    const char* token;
  } cases[] = {{"PC1", "0123456789abcdef"}, {"host.example.org", "00000000ffffffff"}, {"CAFÉ", "a"},
               {"pc.csv", "token"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const std::string name = CsvClaimFileName(c.device, c.token);
    EXPECT_EQ(name, std::string(c.device) + ".csv." + c.token + ".ingest");
    std::string device, token;
    ASSERT_TRUE(CsvClaimOfFileName(name, device, token));
    EXPECT_EQ(device, c.device);
    EXPECT_EQ(token, c.token);
  }
}

TEST(CsvTreeTest, NoOtherFileOfTheTreeIsAClaim) {
  // A device's file, its aside file, a writer's temporary file beside a
  // claim, a claim of no device.
  for (const std::string& name : {CsvDeviceFileName("PC1"), CsvAsideFileName("PC1"), std::string("PC1.ingest"),
                                  CsvClaimFileName("PC1", "x") + ".1a2b3c.tmp", std::string(".csv.x.ingest"),
                                  std::string(".ingest")}) {
    SCOPED_TRACE(name);
    std::string device, token;
    EXPECT_FALSE(CsvClaimOfFileName(name, device, token));
  }
  EXPECT_EQ(CsvDeviceFileName("PC1"), "PC1.csv");
  EXPECT_EQ(CsvAsideFileName("PC1"), "PC1.csv.bad");
}

}  // namespace
}  // namespace trevlo
