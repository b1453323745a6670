// What the agent takes from each real SMBIOS dump agrees with what dmidecode
// printed for the same table (../shared/fixtures/smbios/): the BIOS
// block, each processor's family, status and current speed, the processors
// counted, and each memory device's size.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>

#include "agent/BiosProbe.h"
#include "smbios/DecodeTables.h"
#include "smbios/MemoryImage.h"
#include "tests/smbios/SmbiosFixtures.h"

namespace trevlo {
namespace {

using test::CDecodedStructure;

// dmidecode prints "Not Specified" for string number 0, where the agent
// records "N/A".
bool SameString(const std::string& ours, const std::string& decoded) {
  return ours == ReplaceQuotes(decoded) || (ours == kNotAvailable && decoded == "Not Specified");
}

std::string Letters(const std::string& text) {
  std::string letters;
  for (const char c : text)
    if (std::isalnum(static_cast<unsigned char>(c)))
      letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return letters;
}

// The enclosure names agree but for letter case and blanks ("LapTop" and
// "Laptop"); a type the agent has no name for must be one it cannot know.
void ExpectSameChassis(const std::string& ours, const std::string& decoded, const std::string& where) {
  if (ours.starts_with("Unknown Chassis Type (")) {
    for (uint32_t code = 1; code <= 23; ++code)
      EXPECT_NE(Letters(CDmiReader::ChassisTypeName(code)), Letters(decoded)) << where;
  } else {
    EXPECT_EQ(Letters(ours), Letters(decoded)) << where;
  }
}

// dmidecode's names of the processor families these machines have, with
// their SMBIOS codes.
const std::map<std::string, uint8_t> kFamilyCodes = {
    {"Other", 0x01},   {"Unknown", 0x02}, {"Zen", 0x6B},     {"Xeon", 0xB3},
    {"Core i7", 0xC6}, {"Core i5", 0xCD}, {"Core i3", 0xCE},
};

// dmidecode's status text is the agent's without "CPU Socket " and "Status ".
std::string StatusWords(uint8_t status) {
  std::string text = ProcessorStatusName(status);
  for (const char* words : {"CPU Socket ", "Status "})
    if (const size_t at = text.find(words); at != std::string::npos) text.erase(at, std::strlen(words));
  return text;
}

// A memory size in kB from dmidecode ("16 GB", "512 MB"); -1 when none is
// installed, -2 when unknown.
int64_t DecodedSizeKb(const std::string& text) {
  if (text == "No Module Installed") return -1;
  if (text == "Unknown") return -2;
  long long number = 0;
  char unit[8] = {};
  if (std::sscanf(text.c_str(), "%lld %7s", &number, unit) != 2) return -3;
  const std::map<std::string, int64_t> units = {
      {"kB", 1}, {"MB", 1024}, {"GB", 1024 * 1024}, {"TB", 1024LL * 1024 * 1024}};
  return units.count(unit) ? number * units.at(unit) : -3;
}

// The size word of a memory device in kB, as the standard defines it.
int64_t SizeKb(const CDmiReader& reader, const uint8_t* device) {
  const uint16_t size = reader.Word(device, 0x0C);
  if (size == 0) return -1;
  if (size == 0xFFFF) return -2;
  if (size == 0x7FFF) return static_cast<int64_t>(reader.Dword(device, 0x1C) & 0x7FFFFFFF) * 1024;
  return size & 0x8000 ? size & 0x7FFF : static_cast<int64_t>(size) * 1024;
}

class Dump {
 public:
  explicit Dump(const std::string& name)
      : m_image(CMemoryImage::FromDumpFile(test::FixtureFile(name, ".dump-bin"))),
        m_decoded(test::ParseDecoderText(test::FixtureFile(name, ".dmidecode.txt"))) {}

  CDmiReader& reader() { return m_reader; }
  CBiosProbe& probe() { return m_probe; }
  // The decoded structures of one type, in table order.
  std::vector<const CDecodedStructure*> Decoded(int type) const {
    std::vector<const CDecodedStructure*> found;
    for (const CDecodedStructure& s : m_decoded)
      if (s.type == type) found.push_back(&s);
    return found;
  }
  // The structure of the table with that handle.
  const uint8_t* ByHandle(int type, uint16_t handle) {
    m_reader.BeginSearch(type);
    const uint8_t* structure = nullptr;
    while (m_reader.NextStructure(structure) != -1)
      if (m_reader.Word(structure, 2) == handle) return structure;
    return nullptr;
  }

 private:
  class NoFallback final : public IBiosFallback {
    bool Read(CBiosData&) override { return false; }
  };
  CMemoryImage m_image;
  std::vector<CDecodedStructure> m_decoded;
  CNullDebugLog m_log;
  CDmiReader m_reader{m_image, m_log};
  NoFallback m_fallback;
  CBiosProbe m_probe{m_reader, m_fallback, m_log};
};

TEST(BiosAgreesWithTheDecoder, EveryFixtureDump) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  const std::vector<std::string> dumps = test::FixtureDumps();
  EXPECT_GE(dumps.size(), 10u);
  for (const std::string& name : dumps) {
    SCOPED_TRACE(name);
    Dump dump(name);
    ASSERT_TRUE(dump.probe().LoadTables());

    // The BIOS block: the last structure of each type.
    CBiosData bios;
    ASSERT_TRUE(dump.probe().BiosFromTables(bios));
    const auto bioses = dump.Decoded(0), systems = dump.Decoded(1), enclosures = dump.Decoded(3);
    ASSERT_FALSE(bioses.empty() || systems.empty() || enclosures.empty());
    EXPECT_TRUE(SameString(bios.BIOSManufacturer, bioses.back()->Field("Vendor"))) << bios.BIOSManufacturer;
    EXPECT_TRUE(SameString(bios.BIOSVersion, bioses.back()->Field("Version"))) << bios.BIOSVersion;
    EXPECT_TRUE(SameString(bios.BIOSDate, bioses.back()->Field("Release Date"))) << bios.BIOSDate;
    const CDecodedStructure& system = *systems.back();
    EXPECT_TRUE(SameString(bios.SystemManufacturer, system.Field("Manufacturer"))) << bios.SystemManufacturer;
    EXPECT_TRUE(SameString(bios.SerialNumber, system.Field("Serial Number"))) << bios.SerialNumber;
    // Product and version joined; a "Not Specified" one may be no string at all.
    const std::string product = ReplaceQuotes(system.Field("Product Name")),
                      version = ReplaceQuotes(system.Field("Version"));
    std::vector<std::string> models = {product + " " + version};
    if (version == "Not Specified") models.push_back(product == "Not Specified" ? "N/A" : product);
    if (product == "Not Specified") models.push_back(version);
    EXPECT_NE(std::find(models.begin(), models.end(), bios.SystemModel), models.end()) << bios.SystemModel;
    ExpectSameChassis(bios.MachineType, enclosures.back()->Field("Type"), bios.MachineType);
    EXPECT_EQ(dump.probe().IsPortableFromTables(), CDmiReader::IsPortableChassis(dump.reader().Byte(
                                                       dump.ByHandle(3, enclosures.back()->handle), 5)));

    // Each processor socket, and what the agent counts.
    uint32_t populated = 0;
    const CDecodedStructure* lastPopulated = nullptr;
    for (const CDecodedStructure* decoded : dump.Decoded(4)) {
      const uint8_t* processor = dump.ByHandle(4, decoded->handle);
      ASSERT_NE(processor, nullptr) << decoded->handle;
      const uint8_t status = dump.reader().Byte(processor, 0x18);
      const std::string& decodedStatus = decoded->Field("Status");
      if (decodedStatus == "Unpopulated")
        EXPECT_TRUE(StatusWords(status).starts_with("Unpopulated")) << +status;
      else EXPECT_EQ(Letters(StatusWords(status)), Letters(decodedStatus)) << +status;
      const std::string& speed = decoded->Field("Current Speed");
      EXPECT_EQ(dump.reader().Word(processor, 0x16), speed == "Unknown" ? 0 : std::stoi(speed)) << speed;
      const uint8_t family = dump.reader().Byte(processor, 6);
      if (kFamilyCodes.count(decoded->Field("Family")) && family != 0xFE) {
        EXPECT_EQ(family, kFamilyCodes.at(decoded->Field("Family"))) << decoded->Field("Family");
      }
      if (decodedStatus.starts_with("Populated")) ++populated, lastPopulated = decoded;
    }
    CComputer computer;
    EXPECT_EQ(dump.probe().ProcessorsFromTables(computer), populated);
    if (lastPopulated) {
      const std::string& speed = lastPopulated->Field("Current Speed");
      EXPECT_EQ(computer.ProcessorSpeed, "~" + (speed == "Unknown" ? std::string("0 MHz") : speed));
      const uint8_t family = dump.reader().Byte(dump.ByHandle(4, lastPopulated->handle), 6);
      EXPECT_EQ(computer.ProcessorType, lastPopulated->Field("Manufacturer") == "Not Specified" || family == 0
                                            ? std::string(kNotAvailable)
                                            : CDmiReader::ProcessorFamilyName(family));
    }

    // Each memory device's size.
    for (const CDecodedStructure* decoded : dump.Decoded(17)) {
      const uint8_t* device = dump.ByHandle(17, decoded->handle);
      ASSERT_NE(device, nullptr) << decoded->handle;
      EXPECT_EQ(SizeKb(dump.reader(), device), DecodedSizeKb(decoded->Field("Size")))
          << decoded->Field("Size");
    }
    dump.probe().UnloadTables();
  }
}

}  // namespace
}  // namespace trevlo
