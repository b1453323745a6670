/*
 * Identifies the processor through two interfaces, one that executes CPUID and one that reads
 * clocks. DetermineCPUInfo fills the record in an order that matters, because later steps read
 * earlier results: vendor, family and model decide which extended leaves are tried, and the family
 * steers the loop estimate and some cache descriptors. Extended leaves are preferred for the L2
 * size and the name; the leaf 2 descriptors and ComposeCpuName are the fallbacks.
 */
#include <cstring>

#include "hostfacts/CpuInfo.h"
#include "hostfacts/HostFactsSources.h"

namespace trevlo {

namespace {

constexpr uint32_t kExtendedMax = 0x80000000u;

struct VendorEntry {
  const char* id;
  int32_t index;
};

// Each id must be exactly 12 characters, spaces included, because CpuVendorIndex compares 12
// bytes. Several ids may share one index.
constexpr VendorEntry kVendors[] = {
    {"GenuineIntel", kVendorIntel},   {"UMC UMC UMC ", kVendorUmc},      {"AuthenticAMD", kVendorAmd},
    {"AMD ISBETTER", kVendorAmd},     {"CyrixInstead", kVendorCyrix},    {"NexGenDriven", kVendorNexGen},
    {"CentaurHauls", kVendorCentaur}, {"RiseRiseRise", kVendorRise},     {"GenuineTMx86", kVendorTransmeta},
    {"TransmetaCPU", kVendorTransmeta}, {"Geode By NSC", kVendorNsc},
};

// Indexed directly by CpuVendor, so the order must follow the enum, with the unknown entry last.
constexpr const char* kVendorTexts[] = {
    "Advanced Micro Devices", "Intel Corporation",     "National Semiconductor",
    "United Microelectronics Corp.", "Cyrix Corp., VIA Inc.", "NexGen Inc., Advanced Micro Devices",
    "IDT\\Centaur, Via Inc.",  "Rise", "Transmeta", "Unknown Manufacturer",
};

// The vendor guards of the extended leaves. Intel has none: old Intel
// processors answer 80000000h with other data, which the range check below
// tells from a real maximum.
bool VendorGuardPasses(const CPUInfo& info) {
  const int32_t f = info.family, m = info.model;
  switch (info.vendor) {
    // The guards use the plain family and model without their extensions: AMD family 5 model 5 is
    // refused, model 6 passes.
    case kVendorAmd: return !(f < 5 || (f == 5 && m < 6));
    case kVendorCyrix: return !(f < 5 || (f == 5 && m < 4) || (f == 6 && m < 5));
    case kVendorCentaur: return !(f < 5 || (f == 5 && m < 8));
    case kVendorTransmeta: return !(f < 5);
    default: return true;
  }
}

// Cache descriptors that say nothing about the L2 size.
bool IsNeutralDescriptor(uint8_t d) {
  // A descriptor missing here makes L2SizeFromDescriptors give up with -1, unless it has a size in
  // DescriptorL2 or is 0x00, 0x1A or 0x40.
  static constexpr uint8_t kSingles[] = {0x06, 0x08, 0x0A, 0x0C, 0x10, 0x15, 0x22, 0x23, 0x25, 0x29,
                                         0x77, 0x8D, 0x90, 0x96, 0x9B};
  struct Range {
    uint8_t low, high;
  };
  static constexpr Range kRanges[] = {{0x01, 0x04}, {0x50, 0x52}, {0x5B, 0x5D}, {0x66, 0x68},
                                      {0x70, 0x72}, {0x88, 0x8A}};
  for (uint8_t s : kSingles)
    if (d == s) return true;
  for (const Range& r : kRanges)
    if (d >= r.low && d <= r.high) return true;
  return false;
}

// The L2 size a descriptor announces, 0 for none.
int32_t DescriptorL2(uint8_t d) {
  struct Entry {
    uint8_t descriptor;
    int32_t kb;
  };
  static constexpr Entry kSizes[] = {
      {0x39, 128}, {0x41, 128}, {0x79, 128}, {0x81, 128},  {0x3C, 256},  {0x42, 256}, {0x7A, 256},
      {0x7E, 256}, {0x82, 256}, {0x43, 512}, {0x7B, 512},  {0x83, 512},  {0x44, 1024}, {0x7C, 1024},
      {0x84, 1024}, {0x45, 2048}, {0x85, 2048},
  };
  for (const Entry& e : kSizes)
    if (e.descriptor == d) return e.kb;
  return 0;
}

}  // namespace

const char* CpuVendorText(int32_t vendor) {
  // Negative or too large indexes take the unknown entry, so the table is never read outside its
  // bounds.
  if (vendor < 0 || vendor > kVendorUnknown) vendor = kVendorUnknown;
  return kVendorTexts[vendor];
}

int32_t CpuVendorIndex(const char* vendorId) {
  // The caller must supply 12 readable bytes; no terminator is needed.
  for (const VendorEntry& v : kVendors)
    if (std::memcmp(vendorId, v.id, 12) == 0) return v.index;
  return kVendorUnknown;
}

bool IsExtendedLeafAvailable(ICpuid& cpuid, const CPUInfo& info, uint32_t leaf) {
  if (!VendorGuardPasses(info)) return false;
  CpuidRegisters r;
  if (!cpuid.Execute(kExtendedMax, 0, r)) return false;
  // A real maximum has bit 31 set; anything else is no extended range at all.
  if (!(r.eax & 0x80000000u)) return false;
  // Bit 31 is dropped on both sides: with a maximum of 80000004h, leaf 80000005h compares 5 with 4
  // and is unavailable.
  return (leaf & 0x7FFFFFFFu) <= (r.eax & 0x7FFFFFFFu);
}

int32_t L2SizeFromDescriptors(ICpuid& cpuid, const CPUInfo& info) {
  // Stays -1 when the descriptors say nothing about the L2 size.
  int32_t l2 = -1;
  CpuidRegisters r;
  if (!cpuid.Execute(2, 0, r)) return -1;
  // The low byte of EAX tells how often leaf 2 must be executed; a zero count still uses the
  // answer already fetched.
  const uint32_t executions = (r.eax & 0xFF) ? (r.eax & 0xFF) : 1;
  for (uint32_t run = 0; run < executions; ++run) {
    if (run > 0 && !cpuid.Execute(2, 0, r)) return -1;
    uint8_t bytes[15];
    // The low byte of EAX is the count, not a descriptor, so 15 of the 16 register bytes remain.
    bytes[0] = static_cast<uint8_t>(r.eax >> 8);
    bytes[1] = static_cast<uint8_t>(r.eax >> 16);
    bytes[2] = static_cast<uint8_t>(r.eax >> 24);
    const uint32_t words[3] = {r.ebx, r.ecx, r.edx};
    for (int w = 0; w < 3; ++w)
      for (int b = 0; b < 4; ++b) bytes[3 + w * 4 + b] = static_cast<uint8_t>(words[w] >> (8 * b));
    for (uint8_t d : bytes) {
      if (d == 0x00) continue;
      if (const int32_t kb = DescriptorL2(d)) {
        // The largest size wins, whatever the order: 0x43 followed by 0x41 leaves 512.
        if (kb > l2) l2 = kb;
      } else if (d == 0x1A) {
        // Counts as 96 KB only for family 15 with extended family 1, and never lowers a larger
        // size. On other processors it is passed over without voiding the result.
        if (info.family == 15 && info.extendedFamily == 1 && l2 < 96) l2 = 96;
      } else if (d == 0x40) {
        // On family 6 this records zero, which differs from unknown: the Celeron name rule depends
        // on it. A real size found before or after still wins.
        if (info.family == 6 && l2 < 0) l2 = 0;
      } else if (!IsNeutralDescriptor(d)) {
        return -1;  // an unknown descriptor voids everything seen
      }
    }
  }
  return l2;
}

std::optional<int32_t> MeasureTscFrequency(ICpuClock& clock) {
  // One timed run: counter ticks while the performance counter either passes
  // 50 ms (the measurement) or merely moves (the overhead).
  auto run = [&clock](bool timed) -> int64_t {
    const std::optional<uint64_t> first = clock.ReadTimestampCounter();
    int64_t frequency = 0;
    if (!clock.QueryPerformanceFrequency(frequency)) return 0;
    // Counts in 50 ms, with the division first: a frequency of 3579545 gives 3579 * 50 = 178950.
    const int64_t target = (frequency / 1000) * 50;
    const int64_t start = clock.QueryPerformanceCounter();
    int64_t now = clock.QueryPerformanceCounter();
    if (timed)
      while (now - start < target) now = clock.QueryPerformanceCounter();
    else
      while (now - start == target) now = clock.QueryPerformanceCounter();
    const std::optional<uint64_t> second = clock.ReadTimestampCounter();
    if (!first || !second) return -1;
    return static_cast<int64_t>(*second - *first);
  };
  const int64_t a = run(true);
  const int64_t b = run(false);
  // Ticks per 50 ms become ticks per millisecond, then MHz: a difference of 100000000 gives
  // 2000000, then 2000.
  return static_cast<int32_t>(((a - b) / 50) / 1000);
}

int32_t EstimateLoopFrequency(ICpuClock& clock, int32_t family) {
  const int64_t before = clock.QueryPerformanceCounter();
  clock.BitScanLoop(family <= 4 ? 100000u : 10000000u);
  const int64_t after = clock.QueryPerformanceCounter();
  int64_t frequency = 0;
  clock.QueryPerformanceFrequency(frequency);
  long double constant = 0;
  switch (family) {
    case 3: constant = 1150000000.0L; break;
    case 4: constant = 470000000.0L; break;
    case 5: constant = 430000000.0L; break;
    default: return static_cast<int32_t>(frequency);
  }
  // Both values end up as divisors below, so a zero frequency or an unmoved counter must leave
  // here.
  if (frequency == 0 || after == before) return 0;
  const long double seconds = static_cast<long double>(after - before) / static_cast<long double>(frequency);
  // For family 5, a loop of 2 seconds gives 430000000 / 2 / 1048576, cut to 205.
  return static_cast<int32_t>(constant / seconds / 1048576.0L);
}

CPUInfo DetermineCPUInfo(ICpuid& cpuid, ICpuClock& clock) {
  CPUInfo info;
  CpuidRegisters r;
  // Without leaf 0 the default record goes back: unknown vendor, empty name and no frequency.
  if (!cpuid.Execute(0, 0, r)) return info;
  // The vendor string lies in EBX, EDX, ECX, in that order. The 13th byte of vendorId stays zero
  // and ends the string.
  std::memcpy(info.vendorId, &r.ebx, 4);
  std::memcpy(info.vendorId + 4, &r.edx, 4);
  std::memcpy(info.vendorId + 8, &r.ecx, 4);
  info.vendor = CpuVendorIndex(info.vendorId);

  if (cpuid.Execute(1, 0, r)) {
    // An EAX of 0x673 gives stepping 3, model 7 and family 6. The extensions are stored apart and
    // not added in.
    info.stepping = static_cast<int32_t>(r.eax & 0xF);
    info.model = static_cast<int32_t>((r.eax >> 4) & 0xF);
    info.family = static_cast<int32_t>((r.eax >> 8) & 0xF);
    info.type = static_cast<int32_t>((r.eax >> 12) & 0xF);
    info.extendedModel = static_cast<int32_t>((r.eax >> 16) & 0xF);
    info.extendedFamily = static_cast<int32_t>((r.eax >> 20) & 0xFF);
    info.hasTimeStampCounter = (r.edx >> 4) & 1;
  }

  if (info.hasTimeStampCounter)
    info.measuredMHz = MeasureTscFrequency(clock);
  else
    info.estimatedMHz = EstimateLoopFrequency(clock, info.family);

  const bool has5 = IsExtendedLeafAvailable(cpuid, info, 0x80000005u);
  const bool has6 = IsExtendedLeafAvailable(cpuid, info, 0x80000006u);
  info.l2Size = -1;
  // The upper half of ECX is the size in KB: 0x02008140 gives 0x0200, which is 512.
  if (has6 && cpuid.Execute(0x80000006u, 0, r)) info.l2Size = static_cast<int32_t>(r.ecx >> 16);
  if (!has5 && !has6) info.l2Size = L2SizeFromDescriptors(cpuid, info);

  if (info.vendor != kVendorIntel && IsExtendedLeafAvailable(cpuid, info, 0x80000001u) &&
      cpuid.Execute(0x80000001u, 0, r))
    info.multiprocessorCapable = (r.edx >> 19) & 1;

  bool haveBrand = IsExtendedLeafAvailable(cpuid, info, 0x80000002u) &&
                   IsExtendedLeafAvailable(cpuid, info, 0x80000003u) &&
                   IsExtendedLeafAvailable(cpuid, info, 0x80000004u);
  if (haveBrand) {
    // Three leaves of 16 bytes plus one zero, so the text ends even when all 48 bytes are used.
    char brand[49] = {};
    for (uint32_t i = 0; i < 3 && haveBrand; ++i) {
      haveBrand = cpuid.Execute(0x80000002u + i, 0, r);
      const uint32_t words[4] = {r.eax, r.ebx, r.ecx, r.edx};
      std::memcpy(brand + i * 16, words, 16);
    }
    if (haveBrand) {
      size_t start = 0;
      if (info.vendor == kVendorIntel) {
        while (start < 48 && (brand[start] == ' ' || brand[start] == '\0')) ++start;
        // If all 48 bytes are padding, the text is taken from the beginning after all.
        if (start == 48) start = 0;
      }
      info.name = std::string(brand + start);
    }
  }
  // Must come last, since the name rules read the L2 size and the multiprocessor flag set above.
  if (!haveBrand) info.name = ComposeCpuName(info);
  return info;
}

}  // namespace trevlo
