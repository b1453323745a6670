// The host probe over fixed host facts and recording probes.
#include "agent/HostProbe.h"

#include <gtest/gtest.h>

#include "hostfacts/CpuidRecording.h"
#include "tests/hostfacts/FakeSources.h"
#include "tests/support/FakeWindows.h"

namespace trevlo {
namespace {

// Checks how the host probe fills a computer record, and in which order it asks its sources. The
// fixture gives it HostFacts over fixed processor, memory and version data, plus probes that write
// down each call. Run makes one pass into a fresh record; the call lists and the log belong to the
// fixture and grow from one Run to the next unless a test clears them. The tests then vary the
// settings, the firmware tables and the operating system.
class RecordingBios final : public IBiosProbe {
 public:
  bool LoadTables() override { return record("load"), loads; }
  void UnloadTables() override { record("unload"); }
  bool BiosFromTables(CBiosData& bios) override {
    record("tables");
    // The text names its source, so a test can see whether the tables or the registry filled the
    // record last.
    if (tablesGiveBios) bios.BIOSVersion = "from tables";
    return tablesGiveBios;
  }
  // A count of 0 means that the tables know no processor; the type is then left alone, and the
  // probe has to turn to HostFacts.
  uint32_t ProcessorsFromTables(CComputer& computer) override {
    record("processors");
    if (processors) computer.ProcessorType = "Xeon";
    return processors;
  }
  bool IsPortableFromTables() override { return record("portable"), portable; }
  bool BiosFromRegistry(CBiosData& bios) override {
    record("registry");
    bios.BIOSVersion = "from registry";
    return true;
  }
  void record(const char* what) { calls += std::string(calls.empty() ? "" : ",") + what; }

  bool loads = false, tablesGiveBios = true, portable = false;
  uint32_t processors = 0;
  std::string calls;
};

// All instances append to the same string, so the order of calls across the different probes can
// be read from it.
class RecordingAdapters final : public IAdapterProbe {
 public:
  RecordingAdapters(std::string name, std::string& order) : m_name(std::move(name)), m_order(order) {}
  void Retrieve(CComputer&) override { m_order += m_name + ";"; }

 private:
  std::string m_name;
  std::string& m_order;
};

// Writes nothing to the log, which is why the last two headings run together in the expected log
// text.
class FixedIdentity final : public IHostIdentity {
 public:
  std::string Description() override { return "Build server"; }
  std::string PrimaryIPAddress() override { return "10.0.0.5"; }
};

class HostProbeTest : public ::testing::Test {
 protected:
  HostProbeTest() {
    std::string error;
    // The vendor text lies in the registers as little-endian bytes: 68747541 reads "Auth". In the
    // second row, f4a gives family 15, model 4 and stepping 10, as the log line shows. The third
    // row ends the extended range at 80000001, before the leaves that hold a brand name, so the
    // type is described by its family.
    m_cpuid = CCpuidRecording::Parse(
        "00000000 00000000 00000001 68747541 444d4163 69746e65\n"  // AuthenticAMD
        "00000001 00000000 00000f4a 00000000 00000000 00000010\n"
        "80000000 00000000 80000001 00000000 00000000 00000000\n",
        &error);
    // Adding the 655360 bytes back gives 536766054, about 511.9 MB. The record must cut this to
    // 511, not round it to 512.
    m_memory.status.totalPhys = 536766054ul - 655360;  // 511.9 MB with the added 640 KB
    m_memory.status.totalPageFile = (1ul << 31) - 655360;
    m_version.extendedAnswer = COsVersionInfo{5, 1, 2600, kPlatformWindowsNT, "Service Pack 3", 3, 0, 0, 1};
    m_system = test::FixedSystem({2, 15, 0x040a, 4096});
    m_facts = std::make_unique<HostFacts>(
        CHostFactsSources{m_cpuid.get(), &m_clock, &m_system, &m_memory, COsSources{&m_version, nullptr, nullptr, nullptr}});
  }

  // The three flags are the settings for the network, display and printer probes, in that order.
  // Every call expects the probe to succeed.
  CComputer Run(bool ip = true, bool graphics = true, bool printers = true) {
    CHostProbe probe({*m_facts, bios, display, printerProbe, network, identity, system}, log);
    CComputer computer;
    EXPECT_TRUE(probe.RetrieveHardware(computer, ip, graphics, printers));
    return computer;
  }

  std::unique_ptr<CCpuidRecording> m_cpuid;
  test::FakeClock m_clock;
  test::FixedSystem m_system;
  test::FixedMemory m_memory;
  test::FakeOsVersion m_version;
  // The system the probe runs on; without an answer, as a Windows one.
  test::FakeOsVersion system;
  std::unique_ptr<HostFacts> m_facts;
  RecordingBios bios;
  // Declared before the three adapters, which keep a reference to it.
  std::string order;
  RecordingAdapters display{"display", order}, printerProbe{"printers", order}, network{"network", order};
  FixedIdentity identity;
  CMemoryDebugLog log;
};

TEST_F(HostProbeTest, FillsTheFieldsInOrderAndLogsEachStep) {
  const CComputer c = Run();
  EXPECT_EQ(c.OSName, "Windows XP Professional");
  EXPECT_EQ(c.OSVersion, "5.1");
  EXPECT_EQ(c.OSComment, "build 2600 Service Pack 3");
  EXPECT_EQ(c.Type, static_cast<uint32_t>(kWorkstation));
  EXPECT_EQ(c.ProcessorType, "Advanced Micro Devices Unknown AMD-64 family");
  EXPECT_EQ(c.ProcessorSpeed, "~1960 MHz");
  EXPECT_EQ(c.NumberOfProcessor, 2u);
  EXPECT_EQ(c.PhysicalMemory, 511) << "511.9 MB is recorded as 511";
  EXPECT_EQ(c.PageFileSize, 2048);
  EXPECT_EQ(c.Description, "Build server");
  EXPECT_EQ(c.IPAddress, "10.0.0.5");
  EXPECT_EQ(order, "display;printers;network;");
  // The tables did not load, so they are neither read nor unloaded, and the BIOS data comes from
  // the registry.
  EXPECT_EQ(bios.calls, "load,registry");
  EXPECT_EQ(c.BIOS.BIOSVersion, "from registry");
  EXPECT_EQ(log.Text(),
            "\tRetrieving OS Informations...OK\n"
            "\tRetrieving Processor(s) Informations from HostFacts.dll...Advanced Micro Devices Unknown AMD-64 family "
            "(Family 15 Model 4 Stepping 10) ~1960 MHz\tOK\n"
            "\tRetrieving Memory Informations...Phys: 536766054 bytes, Swap: 2147483648 bytes. OK\n"
            "\tRetrieving Computer Description from OS..."
            "\tRetrieving Primary IP Address...");
}

TEST_F(HostProbeTest, TheSettingsChooseTheListProbes) {
  // The ip flag governs the network probe; without it, only the display is asked.
  Run(false, true, false);
  EXPECT_EQ(order, "display;");
  order.clear();
  Run(true, false, false);
  EXPECT_EQ(order, "network;");
}

TEST_F(HostProbeTest, FirmwareTablesComeFirstWhenTheyLoad) {
  bios.loads = true;
  bios.processors = 2;
  bios.portable = true;
  CComputer c = Run();
  EXPECT_EQ(bios.calls, "load,tables,processors,portable,unload");
  EXPECT_EQ(c.BIOS.BIOSVersion, "from tables");
  EXPECT_EQ(c.ProcessorType, "Xeon");
  EXPECT_EQ(c.NumberOfProcessor, 2u);
  EXPECT_EQ(c.Type, static_cast<uint32_t>(kPortable));
  // With a processor count from the tables, the processor step that uses HostFacts is left out and
  // logs nothing.
  EXPECT_EQ(log.Text().find("HostFacts.dll"), std::string::npos);

  bios.calls.clear();
  bios.tablesGiveBios = false;
  bios.processors = 0;
  bios.portable = false;
  c = Run();
  // Only the BIOS data falls back to the registry. The tables are still asked for the processors
  // and the chassis, and they are unloaded last, after every question to them.
  EXPECT_EQ(bios.calls, "load,tables,registry,processors,portable,unload");
  EXPECT_EQ(c.ProcessorType, "Advanced Micro Devices Unknown AMD-64 family") << "no processor in the tables";
  EXPECT_EQ(c.Type, static_cast<uint32_t>(kWorkstation));
}

// On Linux the agent writes the Linux kinds, workstation, server or notebook
// decided as on Windows.
TEST_F(HostProbeTest, OnLinuxTheKindIsALinuxKind) {
  // Without a system answer the kinds are those of Windows. The last row shows the precedence: a
  // portable computer counts as portable even when its product type is that of a server.
  const struct {
    std::optional<COsVersionInfo> system;
    uint8_t product;  // 1 workstation, 3 server
    bool portable;
    uint32_t kind;
  } cases[] = {
      {std::nullopt, 3, false, kServer},
      {COsVersionInfo{5, 1, 2600, kPlatformWindowsNT, "", 0, 0, 0, 1}, 1, true, kPortable},
      {COsVersionInfo{6, 1, 0, kPlatformLinux, "", 0, 0, 0, 0}, 1, false, kLinuxWorkstation},
      {COsVersionInfo{6, 1, 0, kPlatformLinux, "", 0, 0, 0, 0}, 3, false, kLinuxServer},
      {COsVersionInfo{6, 1, 0, kPlatformLinux, "", 0, 0, 0, 0}, 3, true, kLinuxPortable},
  };
  for (const auto& c : cases) {
    m_version.extendedAnswer->productType = c.product;
    // The facts are built again after the product type has changed, so that an answer taken from
    // the old value cannot be reused.
    m_facts = std::make_unique<HostFacts>(
        CHostFactsSources{m_cpuid.get(), &m_clock, &m_system, &m_memory, COsSources{&m_version, nullptr, nullptr, nullptr}});
    system.plainAnswer = c.system;
    // Whether the computer is portable is only asked of tables that have loaded, so a portable row
    // needs both flags.
    bios.loads = c.portable;
    bios.portable = c.portable;
    EXPECT_EQ(Run().Type, c.kind) << int(c.product) << " " << c.portable;
  }
}

}  // namespace
}  // namespace trevlo
