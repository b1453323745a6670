// The BIOS probe over SMBIOS tables: hand-made ones for the rules, and a real
// one through the host probe, as the agent's run uses it.
#include <gtest/gtest.h>

#include "agent/BiosProbe.h"
#include "agent/HostProbe.h"
#include "hostfacts/CpuidRecording.h"
#include "tests/hostfacts/FakeSources.h"
#include "tests/smbios/SmbiosFixtures.h"
#include "tests/smbios/SyntheticTable.h"
#include "tests/support/FakeWindows.h"

namespace trevlo {
namespace {

using test::EndOfTable;
using test::Structure;

// Takes the place of the registry source. It counts its reads and leaves a mark in BIOSVersion, so
// a test can tell whether a value came from the tables or from here.
class RecordingFallback final : public IBiosFallback {
 public:
  bool Read(CBiosData& bios) override {
    ++reads;
    bios.BIOSVersion = "from the fallback";
    return true;
  }
  int reads = 0;
};

class BiosProbeTest : public ::testing::Test {
 protected:
  // Loads the table into the probe's reader.
  void Load(const std::string& table) {
    // The reader was built over m_image, so a new table is assigned into that same object before
    // LoadTables looks at it.
    m_image = test::ImageOf(table);
    // A failed ASSERT leaves only Load, not the test that called it, so later failures may just
    // follow from this one.
    ASSERT_TRUE(probe.LoadTables());
    // Drops the messages about loading, so that a test can compare the whole log with what its own
    // calls wrote.
    log.Clear();
  }

  // The order of these members matters: the reader is built from the image and the log, and the
  // probe from the reader, the fallback and the log, so each must be declared after what it uses.
  CMemoryImage m_image;
  CMemoryDebugLog log;
  CDmiReader reader{m_image, log};
  RecordingFallback fallback;
  CBiosProbe probe{reader, fallback, log};
};

// A processor: socket string 1, family, manufacturer string number, current
// speed and status.
std::string Processor(uint16_t handle, uint8_t family, uint8_t manufacturer, uint16_t speed, uint8_t status) {
  // SMBIOS offsets count from the start of the structure, but this vector begins after the
  // four-byte header, hence the "- 4". The speed is a little-endian word: 2400 is 0x0960, so 0x60
  // goes to index 18 and 0x09 to index 19.
  std::vector<uint8_t> fields(0x1E, 0);
  fields[0x06 - 4] = family;
  fields[0x07 - 4] = manufacturer;
  fields[0x16 - 4] = static_cast<uint8_t>(speed);
  fields[0x17 - 4] = static_cast<uint8_t>(speed >> 8);
  fields[0x18 - 4] = status;
  return Structure(4, handle, fields, {"Intel"});
}

// The numbers choose from the strings, counting from 1, and 0 means no string. The manufacturer is
// fixed to string 1 and the serial number to 0.
std::string System(uint8_t product, uint8_t version, std::initializer_list<std::string> strings) {
  return Structure(1, 1, {1, product, version, 0}, strings);
}

TEST_F(BiosProbeTest, TheBlockFromTypesZeroOneAndThree) {
  // Two structures of type 0 with different strings show which one the block keeps. The
  // enclosure's type byte is 0x89: the top bit is a flag for a chassis lock, and the remaining
  // 0x09 is the laptop type.
  Load(Structure(0, 0, {1, 2, 0, 0, 0}, {"Old", "1.0"}) +
       Structure(0, 1, {1, 2, 0, 0, 3}, {"Phoenix", "6.00 PG", "12/31/2003"}) +
       System(2, 3, {"Acme \"Best\"", "Desk 3000", "Rev A"}) + Structure(3, 3, {1, 0x89}, {"Acme"}) +
       EndOfTable());
  CBiosData bios;
  // The table gives no serial number, so "N/A" must replace this value rather than leave it
  // standing.
  bios.SerialNumber = "stale";
  EXPECT_TRUE(probe.BiosFromTables(bios));
  EXPECT_EQ(log.Text(), "\tRetrieving BIOS informations from DMI...OK.\n");
  EXPECT_EQ(bios.BIOSManufacturer, "Phoenix") << "the last structure wins";
  EXPECT_EQ(bios.BIOSVersion, "6.00 PG");
  EXPECT_EQ(bios.BIOSDate, "12/31/2003");
  // Double quotes in a string from the table become single ones.
  EXPECT_EQ(bios.SystemManufacturer, "Acme 'Best'");
  EXPECT_EQ(bios.SystemModel, "Desk 3000 Rev A");
  EXPECT_EQ(bios.SerialNumber, "N/A");
  EXPECT_EQ(bios.MachineType, "LapTop");
  EXPECT_EQ(fallback.reads, 0);
}

TEST_F(BiosProbeTest, SystemModelFromWhatTheStructureHas) {
  const struct {
    uint8_t product, version;
    const char* model;
  } cases[] = {{1, 2, "Desk Rev A"}, {1, 0, "Desk"}, {0, 2, "Rev A"}, {0, 0, "N/A"}};
  for (const auto& c : cases) {
    // String 1 serves as both manufacturer and product here, so the manufacturer stays "Desk" even
    // in the rounds where the product number is 0. With one part missing, the model is the other
    // part alone, without a stray blank.
    Load(System(c.product, c.version, {"Desk", "Rev A"}) + EndOfTable());
    CBiosData bios;
    EXPECT_TRUE(probe.BiosFromTables(bios));
    EXPECT_EQ(bios.SystemModel, c.model);
    EXPECT_EQ(bios.SystemManufacturer, "Desk");
    EXPECT_EQ(bios.BIOSVersion, "") << "a type the table lacks leaves its fields empty";
    EXPECT_EQ(bios.MachineType, "");
    probe.UnloadTables();
  }
}

TEST_F(BiosProbeTest, OnlyPopulatedSocketsCount) {
  // Bit 6 of the status marks a filled socket, and the low three bits give its state. 0x41 counts
  // and 0x00 is empty. 0x45 has bit 6 set but state 5, which the standard reserves, and is not
  // counted either. The cases below show that states 0, 1, 2, 4 and 7 do count.
  Load(Processor(1, 0xB3, 1, 2400, 0x41) + Processor(2, 0x02, 0, 0, 0x00) +
       Processor(3, 0xB3, 1, 2400, 0x45) + EndOfTable());
  CComputer computer;
  EXPECT_EQ(probe.ProcessorsFromTables(computer), 1u);
  EXPECT_EQ(computer.ProcessorType, "Intel Xeon(TM)");
  EXPECT_EQ(computer.ProcessorSpeed, "~2400 MHz");
  EXPECT_EQ(log.Text(), "\tRetrieving Processor(s) Informations from BIOS...OK.\n");

  // The type is "N/A" when either the manufacturer string or the family is 0. A family the agent
  // has no name for is recorded with its code in decimal: 0xCD is 205.
  const struct {
    uint8_t family, manufacturer, status;
    const char* type;
  } cases[] = {{0xB3, 0, 0x40, "N/A"},
               {0, 1, 0x42, "N/A"},
               {0x0F, 1, 0x47, "Intel Celeron(TM)"},
               {0xCD, 1, 0x44, "Unknown Processor Familly (205)"}};
  for (const auto& c : cases) {
    // The first socket counts too, but at 100 MHz, so its speed would show up if the fields came
    // from the wrong one.
    Load(Processor(1, 0x0B, 1, 100, 0x41) + Processor(2, c.family, c.manufacturer, 1800, c.status) +
         EndOfTable());
    CComputer last;
    EXPECT_EQ(probe.ProcessorsFromTables(last), 2u);
    EXPECT_EQ(last.ProcessorType, c.type) << "the last socket counted gives the fields";
    EXPECT_EQ(last.ProcessorSpeed, "~1800 MHz");
  }
}

TEST_F(BiosProbeTest, PortableByTheLastEnclosure) {
  const struct {
    // Types 8, 9, 10 and 14 are portable, and 0x8A is 10 with the lock flag set. The pairs {10, 3}
    // and {3, 10} differ only in order, which proves that the last enclosure decides.
    std::vector<uint8_t> types;
    bool portable;
  } cases[] = {{{9}, true},  {{0x8A}, true},   {{14}, true},    {{8}, true},
               {{3}, false}, {{10, 3}, false}, {{3, 10}, true}, {{}, false}};
  for (const auto& c : cases) {
    std::string table;
    for (const uint8_t type : c.types) table += Structure(3, 3, {0, type});
    Load(table + EndOfTable());
    EXPECT_EQ(probe.IsPortableFromTables(), c.portable) << c.types.size();
    // The log says OK even for the table without an enclosure: finding none is an answer, "not
    // portable", while a table that was never loaded is a failure.
    EXPECT_EQ(log.Text(), "\tRetrieving Notebook informations from DMI...OK.\n");
    log.Clear();
  }
}

TEST_F(BiosProbeTest, LoadingUnloadingAndWalksWithoutATable) {
  m_image = CMemoryImage();  // no entry point
  EXPECT_FALSE(probe.LoadTables());
  EXPECT_TRUE(log.Text().starts_with(
      "\tTrying to load BIOS DMI Tables structures into memory...\n\t\tLoading WinIO"));
  EXPECT_TRUE(log.Text().ends_with("Failed !\n\tFailed ! So using Registry and HostFacts.dll\n"))
      << log.Text();
  log.Clear();
  CBiosData bios;
  CComputer computer;
  // Without loaded tables each walk reports its failure by false or 0 and a line in the log, so a
  // caller need not ask first whether loading worked.
  EXPECT_FALSE(probe.BiosFromTables(bios));
  EXPECT_EQ(probe.ProcessorsFromTables(computer), 0u);
  EXPECT_FALSE(probe.IsPortableFromTables());
  EXPECT_EQ(
      log.Text(),
      "\tRetrieving BIOS informations from DMI...Failed because unable to get DMI Structure Type 0 !\n"
      "\tRetrieving Processor(s) Informations from BIOS...Failed because unable to get DMI Structure Type 4 "
      "!\n"
      "\tRetrieving Notebook informations from DMI...Failed because unable to get DMI Structure Type 3 !\n");
  // This way needs no tables and takes its answer from the fallback.
  EXPECT_TRUE(probe.BiosFromRegistry(bios));
  EXPECT_EQ(bios.BIOSVersion, "from the fallback");

  Load(EndOfTable());
  probe.UnloadTables();
  EXPECT_EQ(log.Text(), "\tUnloading BIOS DMI Tables structures from memory...OK.\n");
  // Once unloaded, the reader must refuse to start a search rather than walk a table that is gone.
  EXPECT_FALSE(reader.BeginSearch(-1));
}

// The host probe with the BIOS probe over a real notebook's table: what the
// agent records.
TEST(BiosProbeOnARealTable, TheHostProbeRecordsTheBlockTheProcessorAndTheKind) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  std::string error;
  // Each row holds leaf, subleaf, EAX, EBX, ECX and EDX. The vendor name is spelled by EBX, EDX
  // and ECX in that order, which is why the words look shuffled in the row.
  const auto cpuid = CCpuidRecording::Parse(
      "00000000 00000000 00000001 756e6547 6c65746e 49656e69\n"  // GenuineIntel
      "00000001 00000000 000306c3 00000000 00000000 00000000\n",
      &error);
  ASSERT_TRUE(cpuid) << error;
  test::FakeClock clock;
  test::FixedSystem system({2, 15, 0x0306, 4096});
  test::FixedMemory memory;
  test::FakeOsVersion version;
  // This is the version of Windows XP, 5.1 build 2600. The facts and the host probe share the
  // object, so both see the same system whatever machine runs the test.
  version.extendedAnswer = COsVersionInfo{5, 1, 2600, kPlatformWindowsNT, "", 0, 0, 0, 1};
  HostFacts facts(CHostFactsSources{cpuid.get(), &clock, &system, &memory,
                                    COsSources{&version, nullptr, nullptr, nullptr}});

  CMemoryImage image =
      CMemoryImage::FromDumpFile(test::FixtureFile("hw-toshiba-satellite-pro-l70a-sm27", ".dump-bin"));
  CMemoryDebugLog log;
  CDmiReader reader(image, log);
  RecordingFallback fallback;
  CBiosProbe bios(reader, fallback, log);
  CNoAdapterProbe display, printers, network;
  class Identity final : public IHostIdentity {
    std::string Description() override { return "N/A"; }
    std::string PrimaryIPAddress() override { return "N/A"; }
  } identity;
  CHostProbe host({facts, bios, display, printers, network, identity, version}, log);
  CComputer computer;
  ASSERT_TRUE(host.RetrieveHardware(computer, false, false, false));

  const CBiosData& b = computer.BIOS;
  EXPECT_EQ(b.BIOSManufacturer, "Insyde Corp.");
  EXPECT_EQ(b.BIOSVersion, "1.60");
  EXPECT_EQ(b.BIOSDate, "04/18/2014");
  EXPECT_EQ(b.SystemManufacturer, "TOSHIBA");
  EXPECT_EQ(b.SystemModel, "SATELLITE PRO L70-A PSKNFE-00300FCE");
  EXPECT_EQ(b.SerialNumber, "XD198915C");
  EXPECT_EQ(b.MachineType, "Notebook");
  EXPECT_EQ(computer.NumberOfProcessor, 1u);
  // The processor's family code, 205, has no name in the agent's table, so the record keeps the
  // number.
  EXPECT_EQ(computer.ProcessorType, "Unknown Processor Familly (205)");
  EXPECT_EQ(computer.ProcessorSpeed, "~2600 MHz");
  EXPECT_EQ(computer.Type, static_cast<uint32_t>(kPortable));
  EXPECT_EQ(fallback.reads, 0);
  // Memory mapped while reading the tables must be released by the time RetrieveHardware returns.
  EXPECT_EQ(image.OpenMappings(), 0u);
  // The notebook question still needs the tables, so unloading must come after it, and the log
  // shows the two steps in that order.
  EXPECT_NE(log.Text().find("\tRetrieving Notebook informations from DMI...OK.\n"
                            "\tUnloading BIOS DMI Tables structures from memory...OK.\n"),
            std::string::npos)
      << log.Text();
}

}  // namespace
}  // namespace trevlo
