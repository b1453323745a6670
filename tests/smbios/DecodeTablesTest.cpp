// The decode tables: fallbacks, bit sets, language strings, titles.
#include <gtest/gtest.h>

#include "smbios/DecodeTables.h"
#include "smbios/StructureDump.h"

namespace trevlo {
namespace {

// Checks the functions that turn SMBIOS codes into text, each test by a table of calls and the
// exact text they must return. The tests cover single codes with their fallbacks, values read as
// bit sets, language strings and structure titles. No state is shared, so cases can be added in
// any order. The expected texts, odd spellings and double spaces included, are compared character
// by character.
TEST(DecodeTables, CodesAndTheirFallbacks) {
  // A fallback carries the code it could not name, in hexadecimal for some functions and in
  // decimal for others. ProcessorStatusName(0x45) and ProcessorUpgradeName(45) both end in "(45)",
  // though the first code is 69. A new case must follow the base of its own function.
  const struct {
    // Some codes are packed. PowerOfTwoSizeName ignores the top bit, so 0x8A reads as 10, and 2 to
    // the power of 10 MB is "1 GB". CacheSizeName takes the top bit as a unit of 64 K: 0x8001 is
    // one unit.
    std::string text;
    // BankConnectionsText reads two half bytes, and F means no connection: 0x01 gives RAS 0 and
    // RAS 1, 0xF2 only RAS 2, 0xEF only RAS 14, and 0xFF an empty text.
    const char* expected;
  } cases[] = {
      {EnclosureStateName(3), "Safe"},
      {EnclosureStateName(20), "Unknown Chassis State (20)"},
      {SecurityStatusName(0), "Unknown Security Status (0)"},
      {WakeUpTypeName(0), "Reserved"},
      {WakeUpTypeName(0x1F), "Unknown WakeUp Type (1F)"},
      {ProcessorTypeName(3), "Central Processor"},
      {ProcessorStatusName(0x41), "CPU Socket Populated, Status Enabled"},
      {ProcessorStatusName(0x45), "Unknown Processor Status (45)"},
      {ProcessorUpgradeName(45), "Unknown Processor Upgrade (45)"},
      {ErrorDetectingMethodName(9), "Unknown Memory Control Error Desction (9)"},
      {ErrorCorrectingCapabilityName(16), "Double Bit Error Correcting"},
      {ErrorCorrectingCapabilityName(3), "Unknown Memory Control Correction Capability (3)"},
      {InterleaveName(0x10), "Unknown Memory Control Interleave (10)"},
      {PowerOfTwoSizeName(10), "1 GB"},
      {PowerOfTwoSizeName(0x8A), "1 GB"},
      {PowerOfTwoSizeName(11), "Unknown Power Of Two Memory Size (B)"},
      {CacheSizeName(0x8001), "64 K"},
      {CacheSizeName(0x0040), "Unknown Cache Size (40)"},
      {CacheErrorCorrectionName(7), "Unknown Error Correction Type (7)"},
      {SystemCacheTypeName(5), "Unified"},
      {AssociativityName(9), "Unknown Associativity (9)"},
      {ConnectorTypeName(6), "DB-15  pin male"},
      {ConnectorTypeName(9), "DB9  pin female"},
      {ConnectorTypeName(27), "68 Pin  Dual Inline"},
      {ConnectorTypeName(0xA5), "Unknown Connector Type (A5)"},
      {PortTypeName(19), "PCMCIA Type II"},
      {PortTypeName(0xFE), "Unknown Port Type (FE)"},
      {SlotTypeName(160), "PC-98/C20 "},
      {SlotTypeName(0xA5), "Unknown Slot Type (A5)"},
      {SlotDataBusWidthName(7), "128 bit"},
      {CurrentUsageName(4), "In Use"},
      {SlotLengthName(0), "Unknown Slot Length (0)"},
      {OnBoardDeviceTypeName(0x85), "Ethernet"},
      {MemoryArrayLocationName(163), "PC-98/Local bus add-on card"},
      {MemoryArrayUseName(8), "Unknown Use (8)"},
      {MemoryArrayErrorCorrectionName(7), "CRC"},
      {MemoryFormFactorName(2), "Unknown Form Factor (2)"},
      {MemoryDeviceTypeName(2), "Unknown Memory Type (2)"},
      {MemoryDeviceTypeName(0x1A), "Unknown Memory Type (1A)"},
      {MemoryChannelTypeName(0), "Error:Invalid Type"},
      {BankConnectionsText(0x01), "RAS 0, RAS 1"},
      {BankConnectionsText(0xF2), "RAS 2"},
      {BankConnectionsText(0xEF), "RAS 14"},
      {BankConnectionsText(0xFF), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(DecodeTables, BitSets) {
  // Names come in order of the bits, lowest first: 0x0084 has bits 2 and 7, hence "Standard,
  // SIMM", and 0x1C has bits 2, 3 and 4, hence 70, 60 and 50 Ns.
  const struct {
    std::string text;
    // An empty set is "None" for memory and SRAM types but an empty text for speeds, voltages and
    // slots. A bit without a name differs too: 0x1000 gives the unknown text, 0x20 as a speed
    // nothing. 0x10000 lies above the low 16 bits and counts as "None".
    const char* expected;
  } cases[] = {
      {MemoryTypesNames(0x0084), "Standard, SIMM"},
      {MemoryTypesNames(0x1000), "Unknown Memory Type (1000)"},
      {MemoryTypesNames(0x0401), "Other, SDRAM"},
      {MemoryTypesNames(0), "None"},
      {MemoryTypesNames(0x10000), "None"},
      {SpeedsNames(0x1C), "70 Ns, 60 Ns, 50 Ns"},
      {SpeedsNames(0x20), ""},
      {ModuleVoltageNames(0x07), "5V, 3.3V, 2.9V"},
      {ModuleVoltageNames(0), ""},
      {SramTypeNames(0x20), "Synchronous"},
      {SramTypeNames(0), "None"},
      {SlotCharacteristics1Names(0x86),
       "Provides 5.0 Volts, Provides 3.3 Volts, PC Card Slot support Modem Ring Resume"},
      {SlotCharacteristics1Names(0), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(DecodeTables, Languages) {
  // Both the long form "en|US|iso8859-1" and the short "enUS" are accepted, and the case of the
  // country does not matter. Language and country count together: fr gives four different names by
  // country.
  const struct {
    const char* language;
    // The fallback keeps language and country but drops the encoding, so "de|DE|iso8859-1" is
    // reported as "de|DE". Short and empty strings must get through as well.
    const char* name;
  } cases[] = {
      {"en|US|iso8859-1", "English, United States"},
      {"enUS", "English, United States"},
      {"en|us|iso8859-1", "English, United States"},
      {"fr|CA|iso8859-1", "French, Canada"},
      {"frCA", "French, Canada"},
      {"en|CA|iso8859-1", "English, Canada"},
      {"fr|FR|iso8859-1", "French, France"},
      {"fr|BE|iso8859-1", "French, Belgium"},
      {"nl|BE|iso8859-1", "Dutch, Belgium"},
      {"fr|CH|iso8859-1", "French, Switzerland"},
      {"de|CH|iso8859-1", "German, Switzerland"},
      {"ja|JP|unicode", "Japanese, Japan"},
      {"de|DE|iso8859-1", "Unknown Language Name (de|DE)"},
      {"x", "Unknown Language Name (x)"},
      {"", "Unknown Language Name ()"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageName(c.language), c.name) << c.language;
}

TEST(DecodeTables, StructureTitles) {
  EXPECT_EQ(StructureTypeName(0), "BIOS Information");
  EXPECT_EQ(StructureTypeName(30), "Out-of-Band Remote Access");
  EXPECT_EQ(StructureTypeName(37), "Memory Channel");
  EXPECT_EQ(StructureTypeName(127), "End-of-Table");
  EXPECT_EQ(StructureTypeName(131), "OEM Defined Structure");
  // 31 and 32 lie between named types, and 1000 is more than a byte can hold; the fallback prints
  // them in decimal. 131 above is not among them, as it has the OEM title.
  for (const int code : {31, 32, 1000})
    EXPECT_EQ(StructureTypeName(code), "Unknown Type Structure (" + std::to_string(code) + ")");
}

}  // namespace
}  // namespace trevlo
