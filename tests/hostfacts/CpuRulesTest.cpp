// The identification rules on small hand-made CPUID answers.
#include <gtest/gtest.h>

#include <cstring>

#include "hostfacts/CpuidRecording.h"
#include "hostfacts/HostFacts.h"
#include "platform/TextUtil.h"
#include "tests/hostfacts/FakeSources.h"

namespace trevlo {
namespace {

// Builds one row of a CPUID recording: leaf, subleaf, then EAX, EBX, ECX and EDX, all as eight hex
// digits. The subleaf is fixed at 0. A dump is made by joining such rows, so the newline at the
// end is part of the format.
std::string Line(uint32_t leaf, uint32_t eax, uint32_t ebx = 0, uint32_t ecx = 0, uint32_t edx = 0) {
  return Format("%08x 00000000 %08x %08x %08x %08x\n", leaf, eax, ebx, ecx, edx);
}

// The vendor must hold at least 12 characters, which is why short names are padded, as in "UMC UMC
// UMC ". Line takes its registers in the order EBX, ECX, EDX, so the third word goes before the
// second. The default highest leaf of 2 announces leaf 2, where the cache descriptors are.
std::string VendorLine(const char* vendor, uint32_t maxLeaf = 2) {
  uint32_t w[3];
  std::memcpy(w, vendor, 12);  // EBX, EDX, ECX
  return Line(0, maxLeaf, w[0], w[2], w[1]);
}

// Leaf 1 with family, model, stepping and the time-stamp counter flag.
std::string Signature(uint32_t family, uint32_t model, uint32_t extendedFamily = 0, bool tsc = true) {
  // Model sits in bits 4-7, family in bits 8-11 and extended family from bit 20, so Signature(15,
  // 0, 1) gives 00100F00h. Nothing is masked: a family or model above 15 would spill into the next
  // field. The stepping bits stay 0, and bit 4 of EDX is the time-stamp counter flag.
  return Line(1, (extendedFamily << 20) | (family << 8) | (model << 4), 0, 0, tsc ? 0x10 : 0);
}

// Spreads the text over leaves 80000002h to 80000004h, 16 bytes to a leaf. Shorter text is padded
// with zero bytes, longer text is cut at 48.
std::string Brand(const std::string& text) {
  char bytes[48] = {};
  std::memcpy(bytes, text.data(), std::min<size_t>(text.size(), 48));
  // Leaf 80000000h reports the highest extended leaf, here the last of the three that carry the
  // brand.
  std::string lines = Line(0x80000000u, 0x80000004u);
  for (uint32_t i = 0; i < 3; ++i) {
    uint32_t w[4];
    std::memcpy(w, bytes + i * 16, 16);
    lines += Line(0x80000002u + i, w[0], w[1], w[2], w[3]);
  }
  return lines;
}

// Leaf 2 with the descriptor bytes in EAX bytes 1-3, then EBX, ECX, EDX.
std::string Descriptors(std::vector<uint8_t> bytes, uint8_t executions = 1) {
  bytes.resize(15, 0);
  uint32_t r[4] = {executions, 0, 0, 0};
  // Byte i lands at position i + 1, because the lowest byte of EAX holds the execution count. For
  // 40h, 01h, 02h, 03h, 04h and one execution, EAX becomes 02014001h and EBX 00000403h.
  for (size_t i = 0; i < 15; ++i) r[(i + 1) / 4] |= static_cast<uint32_t>(bytes[i]) << (8 * ((i + 1) % 4));
  return Line(2, r[0], r[1], r[2], r[3]);
}

// Holds its own copies of the strings, because the HostFacts they come from ends with Identify.
struct Identified {
  std::string vendor, name;
  int l2;
  unsigned long mhz;
};

// Runs a dump through the real parser and HostFacts, with fakes for the other sources. Pass a
// clock to control or inspect the timing; otherwise a new one is used. The recording and the fakes
// are declared before facts, so they outlive the object that is given their addresses.
Identified Identify(const std::string& dump, test::FakeClock* clock = nullptr) {
  std::string error;
  auto recording = CCpuidRecording::Parse(dump, &error);
  EXPECT_TRUE(recording) << error;
  test::FakeClock own;
  test::FixedSystem system;
  test::FixedMemory memory;
  CHostFactsSources sources;
  sources.cpuid = recording.get();
  sources.clock = clock ? clock : &own;
  sources.system = &system;
  sources.memory = &memory;
  HostFacts facts(sources);
  return {facts.getCpuVendor(), facts.getCpuName(), facts.cpuInfo().l2Size, facts.getCpuFrequency()};
}

TEST(CpuRules, WithoutCpuidNothingIsKnown) {
  // The dump has a comment and no leaf at all. The frequency expected below is 2^32 - 1, the value
  // -1 takes in 32 unsigned bits.
  const Identified cpu = Identify("# a processor without the instruction\n");
  EXPECT_EQ(cpu.vendor, "Unknown Manufacturer");
  EXPECT_EQ(cpu.name, "");
  EXPECT_EQ(cpu.mhz, 4294967295ul);
}

TEST(CpuRules, IntelBrandStringsLoseLeadingBlanksOthersKeepThem) {
  EXPECT_EQ(Identify(VendorLine("GenuineIntel") + Signature(6, 15) + Brand("     Intel(R) Core(TM)2 CPU")).name,
            "Intel(R) Core(TM)2 CPU");
  EXPECT_EQ(Identify(VendorLine("AuthenticAMD") + Signature(15, 1) + Brand("   AMD Opteron")).name, "   AMD Opteron");
  EXPECT_EQ(Identify(VendorLine("GenuineIntel") + Signature(6, 15) + Brand("")).name, "")
      << "an all-blank Intel brand stays as read";
}

TEST(CpuRules, LeafTwoDescriptorsGiveTheL2SizeAndTheName) {
  // An l2 of -1 means the size is unknown, while 0 means there is none. The difference shows in
  // the name: on family 6, model 5, only 0 gives the Celeron.
  const struct {
    std::vector<uint8_t> descriptors;
    uint8_t executions;
    int l2;
    const char* name;
  } cases[] = {
      {{0x40, 0x01, 0x02, 0x03, 0x04}, 1, 0, "Celeron®"},             // no L2 at all
      {{0x40, 0x01, 0xFE}, 1, -1, "Pentium® II (0.25 µm)"},           // an unknown byte voids it
      {{0x41, 0x43}, 1, 512, "Pentium® II (0.25 µm)"},                // the larger one wins
      {{0x43, 0x40}, 1, 512, "Pentium® II (0.25 µm)"},                // 40h after a size changes nothing
      {{0x1A}, 1, -1, "Pentium® II (0.25 µm)"},                       // 1Ah counts on family 15 only
      {{}, 1, -1, "Pentium® II (0.25 µm)"},
      {{0x41}, 2, 128, "Pentium® II (0.25 µm)"},                      // the count in EAX's low byte
  };
  for (const auto& c : cases) {
    const Identified cpu = Identify(VendorLine("GenuineIntel") + Signature(6, 5) + Descriptors(c.descriptors, c.executions));
    EXPECT_EQ(cpu.l2, c.l2);
    EXPECT_EQ(cpu.name, c.name);
  }
  // A second execution of leaf 2 answers its own descriptors.
  const Identified twice = Identify(VendorLine("GenuineIntel") + Signature(6, 8) + Descriptors({0x41}, 2) +
                                    Descriptors({0x45}, 2));
  // 41h stands for 128 KB and 45h for 2048 KB. The result can be 2048 only if the second row is
  // read too, and the larger size is kept across executions.
  EXPECT_EQ(twice.l2, 2048);
  // The 256 KB is fixed text of the name and does not follow the 2048 found above. The blank at
  // the end belongs to the name as well.
  EXPECT_EQ(twice.name, "Pentium® III (0.18 µm) With 256 KB On-Die L2 Cache ");
  EXPECT_EQ(Identify(VendorLine("GenuineIntel") + Signature(15, 0, 1) + Descriptors({0x1A})).l2, 96);
}

TEST(CpuRules, OldIntelExtendedAnswersAreNoBrandString) {
  // A Coppermine answers 80000000h with its leaf-2 data: no extended leaves.
  const std::string coppermine = VendorLine("GenuineIntel") + Signature(6, 8) + Descriptors({0x41}) +
                                 Line(0x80000000u, 0x03020101u, 0, 0, 0x0c040841u) +
                                 Line(0x80000002u, 0x20202020u) + Line(0x80000006u, 0, 0, 0x01000000u);
  // The answer 03020101h is below 80000000h, so it cannot be a highest extended leaf. The blanks
  // in the 80000002h row must not become the name, nor the 256 KB in the 80000006h row the cache
  // size: the 128 KB come from descriptor 41h.
  const Identified cpu = Identify(coppermine);
  EXPECT_EQ(cpu.name, "Celeron® 'A' With SSE");
  EXPECT_EQ(cpu.l2, 128);
  // A family 6 processor with a real extended range gives its brand and its
  // 80000006h cache size.
  const Identified modern = Identify(VendorLine("GenuineIntel") + Signature(6, 14) +
                                     Brand("Intel(R) Core(TM) i7") + Line(0x80000000u, 0x80000008u) +
                                     Line(0x80000006u, 0, 0, 0x01006040u));
  EXPECT_EQ(modern.name, "Intel(R) Core(TM) i7");
  // The size in KB is the upper half of ECX: 01006040h shifted right by 16 is 100h, or 256.
  EXPECT_EQ(modern.l2, 256);
}

TEST(CpuRules, VendorGuardsKeepOldProcessorsOnTheNameTable) {
  // The same brand and cache rows go to all the processors below, so a differing name comes from
  // the vendor and signature alone. AMD family 5 shows both sides: model 1 is named from the
  // table, model 6 by its brand.
  const std::string brand = Brand("Some brand") + Line(0x80000000u, 0x80000006u) + Line(0x80000006u, 0, 0, 0x01000000u);
  EXPECT_EQ(Identify(VendorLine("AuthenticAMD") + Signature(5, 1) + brand).name, "5k86 (PR120, PR133)");
  EXPECT_EQ(Identify(VendorLine("AuthenticAMD") + Signature(5, 6) + brand).name, "Some brand");
  EXPECT_EQ(Identify(VendorLine("CyrixInstead") + Signature(6, 0) + brand).name, "6x86MX");
  EXPECT_EQ(Identify(VendorLine("CentaurHauls") + Signature(5, 4) + brand).name, "C6");
  EXPECT_EQ(Identify(VendorLine("RiseRiseRise") + Signature(5, 0) + brand).name, "Some brand") << "no guard";
  EXPECT_EQ(Identify(VendorLine("AuthenticAMD") + Signature(5, 6) + brand).l2, 256);
}

TEST(CpuRules, NamesThatDependOnCacheAndMultiprocessing) {
  // Calls ComposeCpuName on a hand-filled CPUInfo, without any CPUID answers, so cache size and
  // multiprocessor flag can be varied one at a time.
  auto amd = [](int32_t model, int32_t l2, bool mp) {
    CPUInfo info;
    info.vendor = kVendorAmd;
    info.family = 6;
    info.model = model;
    info.l2Size = l2;
    info.multiprocessorCapable = mp;
    return ComposeCpuName(info);
  };
  EXPECT_EQ(amd(6, 256, false), "Athlon™ (Palomino core)");
  EXPECT_EQ(amd(6, 192, false), "Duron™");
  EXPECT_EQ(amd(8, 256, true), "Athlon™ MP (Thoroughbred 'A' core)");
  EXPECT_EQ(amd(8, 256, false), "Athlon™ XP (Thoroughbred 'A' core)");
  EXPECT_EQ(amd(10, 512, true), "Athlon™ MP (Thoroughbred 'B' core)");
  EXPECT_EQ(amd(11, 512, true), "Unknown K7 family");
  // An AMD processor of family 6 reads the multiprocessor flag from 80000001h.
  EXPECT_EQ(Identify(VendorLine("AuthenticAMD") + Signature(6, 8) + Line(0x80000000u, 0x80000001u) +
                     Line(0x80000001u, 0, 0, 0, 1u << 19))
                .name,
            "Athlon™ MP (Thoroughbred 'A' core)");

  // These dumps have no extended leaves, so the names come from the table. With family 15, the
  // extended family decides: 0 gives the Pentium 4 names, 1 McKinley and 2 the unknown IA-64. At
  // family 6, model 6, 41h (128 KB) and 42h (256 KB) separate the Celeron from the Pentium II.
  const struct {
    std::string dump;
    const char* name;
  } cases[] = {
      {VendorLine("GenuineIntel") + Signature(15, 3), "Unknown Pentium 4 family"},
      {VendorLine("GenuineIntel") + Signature(15, 2), "Pentium® IV (0.13 µm)"},
      {VendorLine("GenuineIntel") + Signature(15, 0, 1), "Intel McKinley (IA-64)"},
      {VendorLine("GenuineIntel") + Signature(15, 0, 2), "Unknown Intel IA-64 family"},
      {VendorLine("GenuineIntel") + Signature(6, 6) + Descriptors({0x41}), "Celeron® 'A'"},
      {VendorLine("GenuineIntel") + Signature(6, 6) + Descriptors({0x42}), "Pentium® II With On-Die L2 Cache"},
      {VendorLine("Geode By NSC") + Signature(5, 4), "Cx486SLC \\ DLC \\ Cx486S A-Step"},
      {VendorLine("UMC UMC UMC ") + Signature(4, 2), "U5S"},
      {VendorLine("NexGenDriven") + Signature(5, 0), "Nx586 or Nx586FPU"},
      {VendorLine("GenuineTMx86") + Signature(5, 4), "Crusoe TM3x00 and TM5x00"},
      {VendorLine("GenuineTMx86") + Signature(6, 0), "Unknown Transmeta family"},
      {VendorLine("AMD ISBETTER") + Signature(4, 14), "5x86"},
      {VendorLine("SiS SiS SiS ") + Signature(5, 0), "Unknown processor family"},
  };
  for (const auto& c : cases) EXPECT_EQ(Identify(c.dump).name, c.name);
}

TEST(CpuFrequency, TheCounterRunMinusItsOverheadIn50Milliseconds) {
  test::FakeClock clock;
  // The timed run reads the counter 51 times (start and 50 steps of 1000 to
  // reach 50,000), the overhead run twice: 49 steps of 2,000,000 ticks.
  EXPECT_EQ(Identify(VendorLine("GenuineIntel") + Signature(6, 15), &clock).mhz, 1960ul);
  // The difference is 98,000,000 ticks, and over 50 ms that is 1960 MHz rather than the fake's
  // 2000. The clock has moved on since the first measurement, but only differences count, so the
  // result is the same.
  EXPECT_EQ(MeasureTscFrequency(clock), 1960);
  clock.frequency = 0;
  EXPECT_EQ(MeasureTscFrequency(clock), 0) << "no performance counter: both runs end at once";
  // The performance counter works again here, so the faulting time-stamp counter is the only cause
  // of the next 0.
  clock.frequency = 1000000;
  clock.tscFaults = true;
  EXPECT_EQ(MeasureTscFrequency(clock), 0) << "both faulting runs give -1 ticks";
}

TEST(CpuFrequency, WithoutTimeStampCounterTheLoopIsTimed) {
  // The fake's BitScanLoop takes no time and only notes its count, so the speed follows from the
  // counter step and the family. For family 5, 820 MHz over half a second is 410,000,000 cycles,
  // or 41 for each of the 10,000,000 passes.
  const struct {
    int family;
    uint32_t loops;
    int32_t mhz;
  } cases[] = {{3, 100000, 2193}, {4, 100000, 896}, {5, 10000000, 820}, {6, 10000000, 1000000}};
  for (const auto& c : cases) {
    test::FakeClock clock;
    clock.step = 500000;  // the loop takes half a second of the 1 MHz counter
    EXPECT_EQ(EstimateLoopFrequency(clock, c.family), c.mhz) << c.family;
    EXPECT_EQ(clock.loops, c.loops);
  }
  test::FakeClock clock;
  clock.step = 500000;
  // Clearing the flag in leaf 1 must lead to the loop: the result equals the family 5 row above.
  EXPECT_EQ(Identify(VendorLine("GenuineIntel") + Signature(5, 2, 0, false), &clock).mhz, 820ul);
}

}  // namespace
}  // namespace trevlo
