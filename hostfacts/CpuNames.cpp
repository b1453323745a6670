// Processor names for processors without a brand string, by vendor, family
// and model.
#include "hostfacts/CpuInfo.h"

namespace trevlo {

namespace {

// Cannot collide with a real value, because the family, model and extended family are masked out
// of a register and are never negative.
constexpr int kAny = -1;

// Some names depend on the cache or on multiprocessor support.
enum class When { Always, L2Above192, Multiprocessor, L2NotZero, L2Is128 };

// One row of the name table. The vendor must match exactly, while family, extended family and
// model may each be kAny. ComposeCpuName takes the first row that fits, so a row's meaning depends
// on the rows above it.
struct NameRule {
  int32_t vendor;
  // Compared with the plain family field, without the extended family added. Nothing in a kAny row
  // excludes the listed families; they are merely caught by earlier rows.
  int family;          // kAny: every family not listed
  // Only the rows of Intel family 15 tell extended families apart; the others leave it open.
  int extendedFamily;  // kAny: any
  int model;           // kAny: every model not listed
  const char* name;
  // The default lets a row end after its name when the name depends on nothing else.
  When when = When::Always;
  // Must be given in each row whose condition can fail: ComposeCpuName turns this pointer into a
  // std::string, which must not be built from null.
  const char* otherwise = nullptr;  // the name when the condition fails
};

// A new exact model must stand above its family's kAny row, or it is never reached. For Intel
// family 15, extended family 0 with model 2 gives the 0.13 µm name, model 3 falls to "Unknown
// Pentium 4 family", and extended family 2 falls to "Unknown Intel IA-64 family". Each vendor's
// group ends with a row open in family and model, so a known vendor gets some name.
constexpr NameRule kRules[] = {
    // AMD
    {kVendorAmd, 4, kAny, 3, "80486DX2"},
    {kVendorAmd, 4, kAny, 7, "80486DX2 WriteBack"},
    {kVendorAmd, 4, kAny, 8, "80486DX4"},
    {kVendorAmd, 4, kAny, 9, "80486DX4 WriteBack"},
    {kVendorAmd, 4, kAny, 14, "5x86"},
    {kVendorAmd, 4, kAny, 15, "5x86WB"},
    {kVendorAmd, 4, kAny, kAny, "Unknown 80486 family"},
    {kVendorAmd, 5, kAny, 0, "SSA5 (PR75, PR90, PR100)"},
    {kVendorAmd, 5, kAny, 1, "5k86 (PR120, PR133)"},
    {kVendorAmd, 5, kAny, 2, "5k86 (PR166)"},
    {kVendorAmd, 5, kAny, 3, "5k86 (PR200)"},
    {kVendorAmd, 5, kAny, 6, "K6 (0.30 µm)"},
    {kVendorAmd, 5, kAny, 7, "K6 (0.25 µm)"},
    {kVendorAmd, 5, kAny, 8, "K6-2"},
    {kVendorAmd, 5, kAny, 9, "K6-III"},
    {kVendorAmd, 5, kAny, 13, "K6-2+ or K6-III+ (0.18 µm)"},
    {kVendorAmd, 5, kAny, kAny, "Unknown 80586 family"},
    {kVendorAmd, 6, kAny, 1, "Athlon™ (0.25 µm)"},
    {kVendorAmd, 6, kAny, 2, "Athlon™ (0.18 µm)"},
    {kVendorAmd, 6, kAny, 3, "Duron™ (SF core)"},
    {kVendorAmd, 6, kAny, 4, "Athlon™ (Thunderbird core)"},
    {kVendorAmd, 6, kAny, 6, "Athlon™ (Palomino core)", When::L2Above192, "Duron™"},
    {kVendorAmd, 6, kAny, 7, "Duron™ (Morgan core)"},
    {kVendorAmd, 6, kAny, 8, "Athlon™ MP (Thoroughbred 'A' core)", When::Multiprocessor,
     "Athlon™ XP (Thoroughbred 'A' core)"},
    {kVendorAmd, 6, kAny, 10, "Athlon™ MP (Thoroughbred 'B' core)", When::Multiprocessor,
     "Athlon™ XP (Thoroughbred 'B' core)"},
    {kVendorAmd, 6, kAny, kAny, "Unknown K7 family"},
    {kVendorAmd, 15, kAny, 5, "Opteron™"},
    {kVendorAmd, 15, kAny, kAny, "Unknown AMD-64 family"},
    {kVendorAmd, kAny, kAny, kAny, "Unknown AMD family"},
    // Intel
    {kVendorIntel, 3, kAny, kAny, "Newer i80386 family"},
    {kVendorIntel, 4, kAny, 0, "i80486DX-25/33"},
    {kVendorIntel, 4, kAny, 1, "i80486DX-50"},
    {kVendorIntel, 4, kAny, 2, "i80486SX"},
    {kVendorIntel, 4, kAny, 3, "i80486DX2"},
    {kVendorIntel, 4, kAny, 4, "i80486SL"},
    {kVendorIntel, 4, kAny, 5, "i80486SX2"},
    {kVendorIntel, 4, kAny, 7, "i80486DX2 WriteBack"},
    {kVendorIntel, 4, kAny, 8, "i80486DX4"},
    {kVendorIntel, 4, kAny, 9, "i80486DX4 WriteBack"},
    {kVendorIntel, 4, kAny, kAny, "Unknown 80486 family"},
    {kVendorIntel, 5, kAny, 0, "P5 A-Step"},
    {kVendorIntel, 5, kAny, 1, "P5"},
    {kVendorIntel, 5, kAny, 2, "P54C"},
    {kVendorIntel, 5, kAny, 7, "P54C"},
    {kVendorIntel, 5, kAny, 3, "P24T OverDrive"},
    {kVendorIntel, 5, kAny, 4, "P55C"},
    {kVendorIntel, 5, kAny, 8, "P55C (0.25µm)"},
    {kVendorIntel, 5, kAny, kAny, "Unknown Pentium® family"},
    {kVendorIntel, 6, kAny, 0, "P6 A-Step"},
    {kVendorIntel, 6, kAny, 1, "Pentium® Pro"},
    {kVendorIntel, 6, kAny, 3, "Pentium® II (0.28 µm)"},
    {kVendorIntel, 6, kAny, 5, "Pentium® II (0.25 µm)", When::L2NotZero, "Celeron®"},
    {kVendorIntel, 6, kAny, 6, "Celeron® 'A'", When::L2Is128, "Pentium® II With On-Die L2 Cache"},
    {kVendorIntel, 6, kAny, 7, "Pentium® III (0.25 µm)"},
    {kVendorIntel, 6, kAny, 8, "Celeron® 'A' With SSE", When::L2Is128,
     "Pentium® III (0.18 µm) With 256 KB On-Die L2 Cache "},
    {kVendorIntel, 6, kAny, 10, "Pentium® III (0.18 µm) With 1 Or 2 MB On-Die L2 Cache "},
    {kVendorIntel, 6, kAny, 11, "Pentium® III (0.13 µm) With 256 Or 512 KB On-Die L2 Cache "},
    {kVendorIntel, 6, kAny, kAny, "Unknown P6 family"},
    {kVendorIntel, 7, kAny, kAny, "Intel Merced (IA-64)"},
    {kVendorIntel, 15, 0, 0, "Pentium® IV (0.18 µm)"},
    {kVendorIntel, 15, 0, 1, "Pentium® IV (0.18 µm)"},
    {kVendorIntel, 15, 0, 2, "Pentium® IV (0.13 µm)"},
    {kVendorIntel, 15, 0, kAny, "Unknown Pentium 4 family"},
    {kVendorIntel, 15, 1, kAny, "Intel McKinley (IA-64)"},
    {kVendorIntel, 15, kAny, kAny, "Unknown Intel IA-64 family"},
    {kVendorIntel, kAny, kAny, kAny, "Unknown Intel family"},
    // National Semiconductor
    {kVendorNsc, kAny, kAny, kAny, "Cx486SLC \\ DLC \\ Cx486S A-Step"},
    // UMC
    {kVendorUmc, 4, kAny, 1, "U5D"},
    {kVendorUmc, 4, kAny, 2, "U5S"},
    {kVendorUmc, kAny, kAny, kAny, "Unknown UMC family"},
    // Cyrix
    {kVendorCyrix, 4, kAny, 4, "MediaGX GX, GXm"},
    {kVendorCyrix, 4, kAny, 9, "5x86"},
    {kVendorCyrix, 4, kAny, kAny, "Unknown Cx5x86 family"},
    {kVendorCyrix, 5, kAny, 2, "Cx6x86"},
    {kVendorCyrix, 5, kAny, 4, "MediaGX GXm"},
    {kVendorCyrix, 5, kAny, kAny, "Unknown Cx6x86 family"},
    {kVendorCyrix, 6, kAny, 0, "6x86MX"},
    {kVendorCyrix, 6, kAny, 5, "Cyrix M2 Core"},
    {kVendorCyrix, 6, kAny, 6, "WinChip C5A Core"},
    {kVendorCyrix, 6, kAny, 7, "WinChip C5B\\C5C Core"},
    {kVendorCyrix, 6, kAny, 8, "WinChip C5C-T Core"},
    {kVendorCyrix, 6, kAny, kAny, "Unknown 6x86MX\\Cyrix III family"},
    {kVendorCyrix, kAny, kAny, kAny, "Unknown Cyrix family"},
    // NexGen
    {kVendorNexGen, 5, kAny, 0, "Nx586 or Nx586FPU"},
    {kVendorNexGen, kAny, kAny, kAny, "Unknown NexGen family"},
    // IDT/Centaur
    {kVendorCentaur, 5, kAny, 4, "C6"},
    {kVendorCentaur, 5, kAny, 8, "C2"},
    {kVendorCentaur, 5, kAny, 9, "C3"},
    {kVendorCentaur, 6, kAny, 6, "VIA Cyrix III - Samuel"},
    {kVendorCentaur, kAny, kAny, kAny, "Unknown IDT\\Centaur family"},
    // Rise
    {kVendorRise, 5, kAny, 0, "mP6 (0.25 µm)"},
    {kVendorRise, 5, kAny, 2, "mP6 (0.18 µm)"},
    {kVendorRise, kAny, kAny, kAny, "Unknown Rise family"},
    // Transmeta
    {kVendorTransmeta, 5, kAny, 4, "Crusoe TM3x00 and TM5x00"},
    {kVendorTransmeta, 5, kAny, kAny, "Unknown Crusoe family"},
    {kVendorTransmeta, kAny, kAny, kAny, "Unknown Transmeta family"},
};

// Decides between a row's two names from l2Size and multiprocessorCapable, so both must be filled
// in before a name is composed.
bool Holds(When when, const CPUInfo& info) {
  switch (when) {
    case When::Always: return true;
    // An unknown size of -1 fails this test. AMD family 6 model 6 is a Palomino Athlon with 256
    // KB, but a Duron with 64 KB or an unknown size.
    case When::L2Above192: return info.l2Size > 192;
    // The flag is also false when the extended leaf that reports it is unavailable, and the XP
    // name is then chosen.
    case When::Multiprocessor: return info.multiprocessorCapable;
    // An unknown size of -1 passes as not zero, so Intel family 6 model 5 becomes a Pentium II.
    // Only a size of exactly 0, as descriptor 0x40 yields, makes it a Celeron.
    case When::L2NotZero: return info.l2Size != 0;
    // Only the exact size counts: Intel family 6 model 6 is a Celeron 'A' with 128 KB, and a
    // Pentium II with 256 KB or an unknown size.
    case When::L2Is128: return info.l2Size == 128;
  }
  // Reached only by a value outside the enum; the switch covers every enumerator.
  return true;
}

// Only the rule's side can be a wildcard; the processor's value is always taken literally.
bool Matches(int ruleValue, int value) { return ruleValue == kAny || ruleValue == value; }

}  // namespace

// The first rule of the vendor that fits wins; the table lists exact models
// before the family's catch-all and families before the vendor's.
std::string ComposeCpuName(const CPUInfo& info) {
  for (const NameRule& rule : kRules) {
    if (rule.vendor != info.vendor || !Matches(rule.family, info.family) ||
        !Matches(rule.extendedFamily, info.extendedFamily) || !Matches(rule.model, info.model))
      continue;
    // A failed condition does not send the search on to later rows; it ends here with the row's
    // other name. AMD family 6 model 8 without the multiprocessor flag gives the XP name, not
    // "Unknown K7 family".
    return Holds(rule.when, info) ? rule.name : rule.otherwise;
  }
  // Reached by kVendorUnknown, which has no rows in the table.
  return "Unknown processor family";
}

}  // namespace trevlo
