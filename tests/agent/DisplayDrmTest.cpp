// The display adapters of Linux: DRM cards of a fixture tree named through
// libpci with a small id list, the family choice of the probe, and the live
// system.
#include <gtest/gtest.h>

#include <filesystem>

#include "agent/linux/DrmDisplayAdapters.h"
#include "agent/windows/DisplayRegistry.h"
#include "platform/linux/OsVersion.h"
#include "tests/agent/DisplayPrinterFakes.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using test::Fixture;
using test::Version;
using Rows = std::vector<std::vector<std::string>>;

const std::string kHeading = "\tRetrieving Graphic Adapter(s) Informations...\n";

struct Outcome {
  Rows adapters;
  std::string log;
};

Outcome ProbeTree(const std::string& root, IPciNames& names) {
  CMemoryDebugLog log;
  const CLinuxFacts facts(root);
  CDrmDisplayAdapters source(facts, names, log);
  CLinuxOsVersion version;
  CComputer computer;
  CDisplayProbe(version, {nullptr, &source}, log).Retrieve(computer);
  return {test::Fields(computer.Graphics), log.Text()};
}

TEST(DisplayDrm, EachCardWithItsPciNameDriverMemoryAndMode) {
  CLibPciNames names(Fixture("linux-drm/pci.ids"));
  const std::string root = Fixture("linux-drm/");
  const Outcome outcome = ProbeTree(root, names);
  // card0: the driver's memory size and the first connected connector's first
  // mode; card1: the prefetchable region, a connected panel without modes;
  // card2: a virtio device below its PCI device, with a register window only;
  // card10 (after card2): no PCI device at all. renderD128 is no card.
  EXPECT_EQ(outcome.adapters,
            (Rows{{"Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]",
                   "amdgpu", "16368 MB", "2560 x 1440"},
                  {"Intel Corporation Device 9a49", "i915", "256 MB", "N/A"},
                  {"Red Hat, Inc. Virtio 1.0 GPU", "virtio_gpu", "N/A", "1280 x 800"},
                  {"N/A", "simple-framebuffer", "N/A", "1024 x 768"}}));
  const std::string drm = root + "sys/class/drm/";
  EXPECT_EQ(outcome.log,
            kHeading + ("\t\tFailed to find a connected connector with a mode for " + drm + "card1 !\n") +
                "\t\tFailed to read the memory size of " + drm + "card2 !\n" +
                "\t\tFailed to read the PCI ids of " + drm + "card10 !\n" +
                "\t\tFailed to read the memory size of " + drm + "card10 !\n\tOK.\n");
}

TEST(DisplayDrm, NoCardsOrNoDrmFolder) {
  test::TempFolder root;
  CLibPciNames names(Fixture("linux-drm/pci.ids"));
  EXPECT_EQ(ProbeTree(root.path(), names).log,
            kHeading + ("\tFailed to list " + root.path() + "sys/class/drm/ !\n"));

  std::filesystem::create_directories(root / "sys/class/drm/renderD128");
  test::WriteBytes(root / "sys/class/drm/version", "drm 1.1.0 20060810\n");
  const Outcome outcome = ProbeTree(root.path(), names);
  EXPECT_TRUE(outcome.adapters.empty());
  EXPECT_EQ(outcome.log,
            kHeading + ("\tFailed to find a display adapter in " + root.path() + "sys/class/drm/.\n"));

  // A card bound to no driver and on no PCI device is left out.
  std::filesystem::create_directories(root / "sys/class/drm/card0");
  EXPECT_TRUE(ProbeTree(root.path(), names).adapters.empty());
}

TEST(DisplayDrm, TheSystemIdListNamesWellKnownDevices) {
  // The system's list (Debian pci.ids, or udev's hardware database).
  CLibPciNames names;
  EXPECT_TRUE(names.DeviceName(0x8086, 0x1234).starts_with("Intel Corporation"))
      << names.DeviceName(0x8086, 0x1234);
  EXPECT_TRUE(names.DeviceName(0x1af4, 0x1050).starts_with("Red Hat, Inc. "))
      << names.DeviceName(0x1af4, 0x1050);
  // Without an id list, libpci gives the numbers.
  CLibPciNames missing(Fixture("linux-drm/no-such-pci.ids"));
  EXPECT_EQ(missing.DeviceName(0x1002, 0x73bf), "Device 1002:73bf");
}

TEST(DisplayDrm, LinuxReadsTheCardsAndWindowsTheRegistry) {
  std::string error;
  const auto registry = CRegFileRegistry::Load(Fixture("display-registry/windowsnt.reg"), &error);
  ASSERT_TRUE(registry) << error;
  CLibPciNames names(Fixture("linux-drm/pci.ids"));
  const CLinuxFacts facts(Fixture("linux-drm/"));
  test::FixedScreen screen(1024, 768);
  const struct {
    uint32_t platform;
    bool withWindowsSource;
    const char* first;  // the first adapter; nullptr for none
  } cases[] = {
      {kPlatformLinux, true,
       "Advanced Micro Devices, Inc. [AMD/ATI] Navi 21 [Radeon RX 6800/6800 XT / 6900 XT]"},
      {kPlatformWindowsNT, true, "RADEON 9600 SERIES"},
      {kPlatformWindowsNT, false, nullptr},
      {kPlatformWin32s, true, nullptr},
  };
  for (const auto& c : cases) {
    CMemoryDebugLog log;
    CDrmDisplayAdapters drm(facts, names, log);
    CDisplayRegistry windows(*registry, screen, log);
    test::FakeOsVersion version;
    version.plainAnswer = Version(c.platform, 6, 1);
    CComputer computer;
    CDisplayProbe(version, {c.withWindowsSource ? &windows : nullptr, &drm}, log).Retrieve(computer);
    if (c.first) {
      ASSERT_FALSE(computer.Graphics.empty()) << log.Text();
      EXPECT_EQ(computer.Graphics.front().AdapterDesc, c.first);
    } else {
      EXPECT_TRUE(computer.Graphics.empty());
      EXPECT_EQ(log.Text(), kHeading + "\tFailed because unsupported OS !\n");
    }
  }
}

TEST(DisplayDrm, TheLiveSystem) {
  CLibPciNames names;
  const Outcome outcome = ProbeTree("/", names);
  if (!std::filesystem::exists("/sys/class/drm")) {
    // As on the machines these tests were written on.
    EXPECT_TRUE(outcome.adapters.empty());
    EXPECT_EQ(outcome.log, kHeading + "\tFailed to list /sys/class/drm/ !\n");
    return;
  }
  for (const auto& adapter : outcome.adapters) {
    EXPECT_TRUE(adapter[0] != "N/A" || adapter[1] != "N/A");
    EXPECT_TRUE(adapter[2] == "N/A" || adapter[2].ends_with(" MB")) << adapter[2];
  }
  EXPECT_TRUE(outcome.log.ends_with("\tOK.\n") || outcome.adapters.empty()) << outcome.log;
}

}  // namespace
}  // namespace trevlo
