// The BIOS block's fallback sources: the registry of each Windows family over
// registry exports, and the kernel's DMI facts over a fixture tree.
#include <gtest/gtest.h>

#include <filesystem>

#include "agent/linux/DmiIdBios.h"
#include "agent/windows/BiosRegistry.h"
#include "platform/testing/RegFileRegistry.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

// Tests the two readers that fill a CBiosData block: CWindowsBiosRegistry, over a registry export
// and a faked OS version, and CLinuxDmiIdBios, over a folder standing in for the file system root.
// A test builds the source and a log, calls Read, and compares the return value, the block and
// usually the exact log text. Read still returns true when single values are missing, which then
// show as "N/A"; it returns false when the source as a whole cannot be used. Blocks are often
// filled with old values first, or used twice, to show that nothing survives from before a Read.
std::string Fixture(const std::string& name) { return std::string(TREVLO_FIXTURES_DIR) + name; }

// Sets the platform alone and leaves the version numbers at their defaults, since these tests vary
// only the family.
COsVersionInfo Platform(uint32_t id) {
  COsVersionInfo info;
  info.platformId = id;
  return info;
}

// The expected lists below follow this order. The members are flattened to plain strings, so after
// a reordering here the lists would still compile but compare the wrong values.
std::vector<std::string> Fields(const CBiosData& b) {
  return {b.SystemManufacturer, b.SystemModel, b.SerialNumber, b.MachineType,
          b.BIOSManufacturer,   b.BIOSVersion, b.BIOSDate};
}

TEST(BiosRegistry, EachFamilyReadsItsOwnKey) {
  const struct {
    const char* file;
    uint32_t platform;
    std::vector<std::string> fields;
    // The whole log is compared, so the order in which values are read counts as well as which of
    // them are missing.
    const char* log;
  } cases[] = {
      {"bios-registry/windows9x.reg",
       kPlatformWindows9x,
       {"Compaq", "Deskpro 'EN'", "6X12ABC", "Notebook", "Compaq", "686T2", "N/A"},
       "\tRetrieving BIOS informations from Registry...\n"
       "\t\tFailed in call to <RegQueryValueEx> function for HKLM\\Enum\\Root\\*PNP0C01\\0000\\BIOSDate !\n"
       "\tOK.\n"},
      // The NT family keeps the BIOS version as a list of strings: the first one shows.
      {"bios-registry/windowsnt.reg",
       kPlatformWindowsNT,
       {"Dell Inc.", "N/A", "N/A", "AT/AT COMPATIBLE", "N/A", "DELL - 1", "11/08/16"},
       "\tRetrieving BIOS informations from Registry...\n"
       "\t\tFailed in call to <RegQueryValueEx> function for HKLM\\Hardware\\Description\\System\\Model !\n"
       "\t\tFailed in call to <RegQueryValueEx> function for HKLM\\Hardware\\Description\\System\\Serial !\n"
       "\t\tFailed in call to <RegQueryValueEx> function for HKLM\\Hardware\\Description\\System\\BIOSName "
       "!\n"
       "\tOK.\n"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto registry = CRegFileRegistry::Load(Fixture(c.file), &error);
    ASSERT_TRUE(registry) << error;
    test::FakeOsVersion version;
    version.plainAnswer = Platform(c.platform);
    CMemoryDebugLog log;
    CBiosData bios;
    // The 9x export has no BIOSDate, so its case gets "N/A" only if Read replaces this old text.
    bios.BIOSDate = "stale";
    EXPECT_TRUE(CWindowsBiosRegistry(version, *registry, log).Read(bios));
    EXPECT_EQ(Fields(bios), c.fields) << c.file;
    EXPECT_EQ(log.Text(), c.log);
  }
}

TEST(BiosRegistry, FailuresBeforeTheValues) {
  std::string error;
  // The NT export lacks the key that the 9x family reads, so the last case below gets past the
  // platform check and fails on opening the key.
  const auto registry = CRegFileRegistry::Load(Fixture("bios-registry/windowsnt.reg"), &error);
  ASSERT_TRUE(registry) << error;
  const struct {
    std::optional<uint32_t> platform;
    const char* log;
  } cases[] = {
      {std::nullopt, "\t\tFailed in call to <GetVersionEx> function !\n"},
      {kPlatformLinux, "\tFailed because unsupported OS !\n"},
      {kPlatformWin32s, "\tFailed because unsupported OS !\n"},
      {kPlatformWindows9x,
       "\t\tFailed in call to <RegOpenKey> function for HKLM\\Enum\\Root\\*PNP0C01\\0000 !\n"},
  };
  for (const auto& c : cases) {
    test::FakeOsVersion version;
    // With no platform given, the fake keeps no answer and the version query itself fails, which
    // is the first case.
    if (c.platform) version.plainAnswer = Platform(*c.platform);
    CMemoryDebugLog log;
    CBiosData bios;
    bios.SerialNumber = "stale";
    EXPECT_FALSE(CWindowsBiosRegistry(version, *registry, log).Read(bios));
    EXPECT_EQ(log.Text(), std::string("\tRetrieving BIOS informations from Registry...\n") + c.log);
    EXPECT_EQ(bios.SerialNumber, "") << "the block is emptied first";
  }
}

TEST(BiosRegistry, AValueLongerThanTheBufferCannotBeRead) {
  std::string error;
  // The two lengths sit on either side of the limit: 254 characters come back whole, while 255
  // give "N/A" and not a shortened text. The over-long value does not make Read fail.
  const auto registry = CRegFileRegistry::Parse(
      "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Enum\\Root\\*PNP0C01\\0000]\r\n"
      "\"Manufacturer\"=\"" +
          std::string(254, 'M') +
          "\"\r\n"
          "\"Model\"=\"" +
          std::string(255, 'X') + "\"\r\n",
      &error);
  ASSERT_TRUE(registry) << error;
  test::FakeOsVersion version;
  version.plainAnswer = Platform(kPlatformWindows9x);
  CNullDebugLog log;
  CBiosData bios;
  EXPECT_TRUE(CWindowsBiosRegistry(version, *registry, log).Read(bios));
  EXPECT_EQ(bios.SystemManufacturer, std::string(254, 'M'));
  EXPECT_EQ(bios.SystemModel, "N/A");
}

TEST(DmiIdBios, TheKernelsCopyOfTheFirmwareStrings) {
  const CLinuxFacts facts(Fixture("linux-dmi-id/"));
  CMemoryDebugLog log;
  CBiosData bios;
  EXPECT_TRUE(CLinuxDmiIdBios(facts, log).Read(bios));
  // The model is product_name and product_version joined by a space. The serial file is absent
  // from the fixture, hence "N/A" and the one failure line, which names the path without the
  // fixture's root.
  EXPECT_EQ(Fields(bios), (std::vector<std::string>{"LENOVO", "20ARS19C0C ThinkPad T440s", "N/A", "Notebook",
                                                    "LENOVO", "GJET75WW (2.25 )", "03/28/2014"}));
  EXPECT_EQ(log.Text(),
            "\tRetrieving BIOS informations from /sys/class/dmi/id/...\n"
            "\t\tFailed to read </sys/class/dmi/id/product_serial> !\n"
            "\tOK.\n");
}

// The values the kernel will not give an ordinary user come from the copy
// made at boot; the kernel's own values win; a planted link is not read.
TEST(DmiIdBios, WhatTheKernelWillNotGiveComesFromTheBootTimeCopy) {
  test::TempFolder root;
  // Only the parent is made here; the copy on the next line creates the id folder and fills it
  // with the fixture's files.
  std::filesystem::create_directories(root / "sys/class/dmi");
  std::filesystem::copy(Fixture("linux-dmi-id/sys/class/dmi/id"), root / "sys/class/dmi/id");
  const std::string copy = root / "run/trevlo-inventory/firmware/";
  std::filesystem::create_directories(copy);
  // The three cases in turn: the serial exists only in the copy and is used; sys_vendor exists in
  // both places, so "stale" must not show; bios_date is left with nothing but the link, so
  // "planted" must not show and the field is "N/A".
  test::WriteBytes(copy + "product_serial", "R9ABCDE\n");
  test::WriteBytes(copy + "sys_vendor", "stale\n");
  test::WriteBytes(root / "secret", "planted\n");
  std::filesystem::create_symlink(root / "secret", copy + "bios_date");
  std::filesystem::remove(root / "sys/class/dmi/id/bios_date");
  const CLinuxFacts facts(root.path());
  CMemoryDebugLog log;
  CBiosData bios;
  EXPECT_TRUE(CLinuxDmiIdBios(facts, log).Read(bios));
  EXPECT_EQ(Fields(bios), (std::vector<std::string>{"LENOVO", "20ARS19C0C ThinkPad T440s", "R9ABCDE", "Notebook",
                                                    "LENOVO", "GJET75WW (2.25 )", "N/A"}));
  EXPECT_EQ(log.Text(),
            "\tRetrieving BIOS informations from /sys/class/dmi/id/...\n"
            "\t\tRead </run/trevlo-inventory/firmware/product_serial> in place of "
            "</sys/class/dmi/id/product_serial>.\n"
            "\t\tFailed to read </sys/class/dmi/id/bios_date> !\n"
            "\tOK.\n");

  // Without the kernel's folder at all, the copy alone.
  std::filesystem::remove_all(root / "sys");
  // The same facts object now sees the changed tree, so the files are read anew at each Read. The
  // reused block still holds "LENOVO" as BIOS manufacturer, which must turn into "N/A" because the
  // copy has no such file.
  log.Clear();
  EXPECT_TRUE(CLinuxDmiIdBios(facts, log).Read(bios));
  // With the kernel's file gone, the copy's vendor is no longer hidden.
  EXPECT_EQ(bios.SystemManufacturer, "stale");
  EXPECT_EQ(bios.SerialNumber, "R9ABCDE");
  EXPECT_EQ(bios.BIOSManufacturer, "N/A");
}

TEST(DmiIdBios, EmptyValuesAndAMissingFolder) {
  test::TempFolder root;
  std::filesystem::create_directories(root / "sys/class/dmi/id");
  for (const char* name : {"sys_vendor", "product_name", "product_version", "product_serial", "chassis_type",
                           "bios_vendor", "bios_version", "bios_date"})
    test::WriteBytes(root / (std::string("sys/class/dmi/id/") + name), "\n");
  // These two writes replace the blank files from the loop. An empty product name leaves "Rev 2"
  // alone as the model, with no leading space, and "x9" gives no machine type.
  test::WriteBytes(root / "sys/class/dmi/id/product_version", "Rev 2\n");
  test::WriteBytes(root / "sys/class/dmi/id/chassis_type", "x9\n");
  const CLinuxFacts facts(root.path());
  CMemoryDebugLog log;
  CBiosData bios;
  EXPECT_TRUE(CLinuxDmiIdBios(facts, log).Read(bios));
  EXPECT_EQ(Fields(bios), (std::vector<std::string>{"N/A", "Rev 2", "N/A", "N/A", "N/A", "N/A", "N/A"}));
  // A file that can be read but holds nothing usable gives "N/A" without a log line, unlike a
  // missing file.
  EXPECT_EQ(log.Text(), "\tRetrieving BIOS informations from /sys/class/dmi/id/...\n\tOK.\n");

  // Neither the kernel's folder nor a boot-time copy exists under this root, so Read has no source
  // left and returns false.
  const CLinuxFacts empty(root / "nothing/");
  log.Clear();
  EXPECT_FALSE(CLinuxDmiIdBios(empty, log).Read(bios));
  EXPECT_EQ(log.Text(),
            "\tRetrieving BIOS informations from /sys/class/dmi/id/...\n"
            "\tFailed because /sys/class/dmi/id/ cannot be read !\n");
}

}  // namespace
}  // namespace trevlo
