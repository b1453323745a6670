/*
 * Turns raw SMBIOS codes into display words by pairing constant tables with small functions that
 * pick the table and the fallback text. Enumerated codes go through CodeName, which needs an exact
 * match; bit sets go through BitNames, where a name's index is its bit number. Two lookups drop
 * bit 7 first, bank connections are split into nibbles, and languages are matched by position in
 * the string. No state is kept, so calls are independent of each other. Code tables may take new
 * rows in any order while their codes stay unique, but in the bit tables and the language table
 * position carries meaning.
 */
#include "DecodeTables.h"

#include "platform/TextUtil.h"
#include "smbios/CodeTable.h"

namespace trevlo {

namespace {

// The rows start at 1, so a zero byte is not named and comes out as "Unknown Chassis State (0)".
constexpr CCodeName kEnclosureStates[] = {{1, "Other"},   {2, "Unknown"},  {3, "Safe"},
                                          {4, "Warning"}, {5, "Critical"}, {6, "Non-recoverable"}};

// "None" is the text of code 3 here, unlike the "None" that BitNames gives when no bit is set.
constexpr CCodeName kSecurityStatuses[] = {{1, "Other"},
                                           {2, "Unknown"},
                                           {3, "None"},
                                           {4, "External Interface Locked Out"},
                                           {5, "External Interface Enabled"}};

// Zero has its own row, so a zero byte reads "Reserved" and the fallback begins at 8.
constexpr CCodeName kWakeUpTypes[] = {{0, "Reserved"},     {1, "Other"},      {2, "Unknown"},
                                      {3, "APM Timer"},    {4, "Modem Ring"}, {5, "LAN Remote"},
                                      {6, "Power Switch"}, {7, "PCI PME#"}};

constexpr CCodeName kProcessorTypes[] = {
    {1, "Other"},          {2, "Unknown"},       {3, "Central Processor"},
    {4, "Math Processor"}, {5, "DSP Processor"}, {6, "Video Processor"}};

// Bit 6 tells a populated socket and the low three bits give the status, but rows are matched as
// whole bytes: 0x41 is populated and enabled, 0x01 is the same status with an empty socket.
// Statuses 5 and 6 have no row, and a byte with any further bit set, such as 0x81, goes to the
// fallback as "(81)".
constexpr CCodeName kProcessorStatuses[] = {
    {0x00, "CPU Socket Unpopulated, Status Unknown"},
    {0x01, "CPU Socket Unpopulated, Status Enabled"},
    {0x02, "CPU Socket Unpopulated, Status Disabled by User"},
    {0x03, "CPU Socket Unpopulated, Status Disabled by BIOS"},
    {0x04, "CPU Socket Unpopulated, Status Idle"},
    {0x07, "CPU Socket Unpopulated, Status Other"},
    {0x40, "CPU Socket Populated, Status Unknown"},
    {0x41, "CPU Socket Populated, Status Enabled"},
    {0x42, "CPU Socket Populated, Status Disabled by User"},
    {0x43, "CPU Socket Populated, Status Disabled by BIOS"},
    {0x44, "CPU Socket Populated, Status Idle"},
    {0x47, "CPU Socket Populated, Status Other"},
};

// The rows run from 1 to 15 without a gap; 16 gives "Unknown Processor Upgrade (16)", in decimal.
constexpr CCodeName kProcessorUpgrades[] = {
    {1, "Other"},
    {2, "Unknown"},
    {3, "Daughter Board"},
    {4, "ZIF Socket"},
    {5, "Replacement/Piggy Back"},
    {6, "None"},
    {7, "LIF Socket"},
    {8, "Slot 1"},
    {9, "Slot 2"},
    {10, "370 Pin Socket"},
    {11, "Slot A"},
    {12, "Slot M"},
    {13, "Socket 423"},
    {14, "Socket A (Socket 462)"},
    {15, "Socket 478"},
};

constexpr CCodeName kErrorDetectingMethods[] = {{1, "Other"},        {2, "Unknown"},    {3, "None"},
                                                {4, "8-bit Parity"}, {5, "32-bit ECC"}, {6, "64-bit ECC"},
                                                {7, "128-bit ECC"}};

// The keys are single bit values, 1 shifted left by 0 to 5, yet the table is searched by CodeName,
// so each row stands for exactly one set bit.
constexpr CCodeName kErrorCorrectingCapabilities[] = {{1, "Other"},
                                                      {2, "Unknown"},
                                                      {4, "None"},
                                                      {8, "Single Bit Error Correcting"},
                                                      {16, "Double Bit Error Correcting"},
                                                      {32, "Error Scrubbing"}};

// From code 3 the number of ways doubles with each step: code 5 is 2 to the power 5 - 3, four
// ways.
constexpr CCodeName kInterleaves[] = {{1, "Other"},
                                      {2, "Unknown"},
                                      {3, "One Way Interleave"},
                                      {4, "Two Way Interleave"},
                                      {5, "Four Way Interleave"},
                                      {6, "Eight Way Interleave"},
                                      {7, "Sixteen Way Interleave"}};

// Rows 0 to 10 hold 2 to the power of the code in MB, so 7 is 128 MB and 10 is 1 GB. Rows 125 to
// 127 are states rather than sizes. Codes 11 to 124 are not computed but left to the fallback.
constexpr CCodeName kPowerOfTwoSizes[] = {
    {0, "1 MB"},
    {1, "2 MB"},
    {2, "4 MB"},
    {3, "8 MB"},
    {4, "16 MB"},
    {5, "32 MB"},
    {6, "64 MB"},
    {7, "128 MB"},
    {8, "256 MB"},
    {9, "512 MB"},
    {10, "1 GB"},
    {125, "Not Determinable"},
    {126, "Installed Not Enabled"},
    {127, "Not Installed"},
};

// Indexed by bit number, not by code: "70 Ns" is bit 2, value 4. A name inserted in the middle
// would move all later names to the wrong bits.
constexpr const char* kSpeeds[] = {"Other", "Unknown", "70 Ns", "60 Ns", "50 Ns"};

// Bits 11 to 15 have no name.
constexpr const char* kMemoryTypes[] = {"Other", "Unknown", "Standard", "FPM",       "EDO",   "Parity",
                                        "ECC",   "SIMM",    "DIMM",     "Burst EDO", "SDRAM", nullptr,
                                        nullptr, nullptr,   nullptr,    nullptr};

// Bit 0 is 5V, bit 1 is 3.3V and bit 2 is 2.9V; higher bits are past the table and add no text.
constexpr const char* kModuleVoltages[] = {"5V", "3.3V", "2.9V"};

// Bit 15 selects the unit of the remaining bits: 1 K when clear, 64 K when set. So 0x0020 is 32 K,
// and 0x8004 is 4 times 64 K, 256 K. Only the listed words are named; the same 256 K written in 1
// K units, 0x0100, would reach the fallback as "(100)".
constexpr CCodeName kCacheSizes[] = {
    {0x0000, "0 K"},   {0x0008, "8 K"},   {0x0010, "16 K"},  {0x0020, "32 K"}, {0x8001, "64 K"},
    {0x8002, "128 K"}, {0x8004, "256 K"}, {0x8008, "512 K"}, {0x8010, "1 M"},  {0x8020, "2 M"},
    {0x8040, "4 M"},   {0x8080, "8 M"},   {0x8100, "16 M"},
};

// No entry may be null, because SramTypeNames passes no fallback format for an unnamed bit.
constexpr const char* kSramTypes[] = {"Other",          "Unknown",     "Non-Burst",   "Burst",
                                      "Pipeline Burst", "Synchronous", "Asynchronous"};

constexpr CCodeName kCacheErrorCorrections[] = {{1, "Other"},  {2, "Unknown"},        {3, "None"},
                                                {4, "Parity"}, {5, "Single-bit ECC"}, {6, "Multi-bit ECC"}};

constexpr CCodeName kSystemCacheTypes[] = {
    {1, "Other"}, {2, "Unknown"}, {3, "Instruction"}, {4, "Data"}, {5, "Unified"}};

// The codes do not rise with the number of ways: 7 is 8-way although 6 is already fully
// associative, so the text has to be looked up and cannot be derived from the code.
constexpr CCodeName kAssociativities[] = {{1, "Other"},
                                          {2, "Unknown"},
                                          {3, "Direct Mapped"},
                                          {4, "2-way Set-Associative"},
                                          {5, "4-way Set-Associative"},
                                          {6, "Fully Associative"},
                                          {7, "8-way Set-Associative"}};

// Rows 6, 9 and 27 hold two blanks, as the texts always had.
constexpr CCodeName kConnectorTypes[] = {
    {0, "None"},
    {1, "Centronics"},
    {2, "Mini Centronics"},
    {3, "Proprietary"},
    {4, "DB25 pin male"},
    {5, "DB25 pin female"},
    {6, "DB-15  pin male"},
    {7, "DB-15 pin female"},
    {8, "DB-9 pin male"},
    {9, "DB9  pin female"},
    {10, "RJ-11"},
    {11, "RJ-45"},
    {12, "50 Pin MiniSCSI"},
    {13, "Mini-DIN"},
    {14, "Micro-DIN"},
    {15, "PS/2"},
    {16, "Infrared"},
    {17, "HP-HIL"},
    {18, "Access Bus"},
    {19, "SSA SCSI"},
    {20, "Circular DIN-8 male"},
    {21, "Circular DIN-8 female"},
    {22, "On Board IDE"},
    {23, "On Board Floppy"},
    {24, "9 Pin Dual Inline (pin 10 cut)"},
    {25, "25 Pin Dual Inline (pin 26 cut)"},
    {26, "50 Pin Dual Inline"},
    {27, "68 Pin  Dual Inline"},
    {28, "On Board Sound Input from CD-ROM"},
    {29, "Mini-Centronics Type-14"},
    {30, "Mini-Centronics Type-26"},
    {160, "PC-98"},
    {161, "PC-98Hireso"},
    {162, "PC-H98"},
    {163, "PC-98Note"},
    {164, "PC-98Full"},
    {255, "Other - Ref Des indicates type"},
};

// The codes jump from 31 to 160 and from 161 to 255; anything between goes to the fallback in hex,
// so 32 prints as "(20)".
constexpr CCodeName kPortTypes[] = {
    {0, "None"},
    {1, "Parallel Port XT/AT Compatible"},
    {2, "Parallel Port PS/2"},
    {3, "Parallel Port ECP"},
    {4, "Parallel Port EPP"},
    {5, "Parallel Port ECP/EPP"},
    {6, "Serial Port XT/AT Compatible"},
    {7, "Serial Port 16450 Compatible"},
    {8, "Serial Port 16550 Compatible"},
    {9, "Serial Port 16550A Compatible"},
    {10, "SCSI Port"},
    {11, "MIDI Port"},
    {12, "Joy Stick Port"},
    {13, "Keyboard Port"},
    {14, "Mouse Port"},
    {15, "SSA SCSI"},
    {16, "USB"},
    {17, "FireWire (IEEE P1394)"},
    {18, "PCMCIA Type II"},
    {19, "PCMCIA Type II"},
    {20, "PCMCIA Type III"},
    {21, "Cardbus"},
    {22, "Access Bus Port"},
    {23, "SCSI II"},
    {24, "SCSI Wide"},
    {25, "PC-98"},
    {26, "PC-98-Hireso"},
    {27, "PC-H98"},
    {28, "Video Port"},
    {29, "Audio Port"},
    {30, "Modem Port"},
    {31, "Network Port"},
    {160, "8251 Compatible"},
    {161, "8251 FIFO Compatible"},
    {255, "Other"},
};

// Rows 160 to 164 end in a blank.
constexpr CCodeName kSlotTypes[] = {
    {1, "Other"},
    {2, "Unknown"},
    {3, "ISA"},
    {4, "MCA"},
    {5, "EISA"},
    {6, "PCI"},
    {7, "PC Card (PCMCIA)"},
    {8, "VL-VESA"},
    {9, "Proprietary"},
    {10, "Processor Card Slot"},
    {11, "Proprietary Memory Card Slot"},
    {12, "I/O Riser Card Slot"},
    {13, "NuBus"},
    {14, "PCI - 66MHz Capable"},
    {15, "AGP"},
    {16, "AGP 2X"},
    {17, "AGP 4X"},
    {160, "PC-98/C20 "},
    {161, "PC/98/C24 "},
    {162, "PC-98/E "},
    {163, "PC-98/Local Bus "},
    {164, "PC-98/Card "},
};

// From code 3 the width is 8 bits shifted left by code - 3: code 5 gives 32 bit, code 7 gives 128
// bit.
constexpr CCodeName kSlotDataBusWidths[] = {{1, "Other"},  {2, "Unknown"}, {3, "8 bit"},  {4, "16 bit"},
                                            {5, "32 bit"}, {6, "64 bit"},  {7, "128 bit"}};

constexpr CCodeName kCurrentUsages[] = {{1, "Other"}, {2, "Unknown"}, {3, "Available"}, {4, "In Use"}};

constexpr CCodeName kSlotLengths[] = {{1, "Other"}, {2, "Unknown"}, {3, "Half Length"}, {4, "Full Length"}};

// The eight names cover bits 0 to 7, one full byte, so no bit of a byte-sized argument is dropped.
constexpr const char* kSlotCharacteristics1[] = {"Characteristics Unknown",
                                                 "Provides 5.0 Volts",
                                                 "Provides 3.3 Volts",
                                                 "Shared Slot Opening",
                                                 "PC Card-16",
                                                 "Cardbus",
                                                 "Zoom Video",
                                                 "PC Card Slot support Modem Ring Resume"};

constexpr CCodeName kOnBoardDeviceTypes[] = {
    {1, "Other"},    {2, "Unknown"},    {3, "Video"}, {4, "SCSI Controller"},
    {5, "Ethernet"}, {6, "Token Ring"}, {7, "Sound"}};

// The codes jump from 10 to 160; 11 prints as "Unknown Location (B)".
constexpr CCodeName kMemoryArrayLocations[] = {
    {1, "Other"},
    {2, "Unknown"},
    {3, "System board or motherboard"},
    {4, "ISA add-on card"},
    {5, "EISA add-on card"},
    {6, "PCI add-on card"},
    {7, "MCA add-on card"},
    {8, "PCMCIA add-on card"},
    {9, "Proprietary add-on card"},
    {10, "NuBus"},
    {160, "PC-98/C20 add-on card"},
    {161, "PC-98/C24 add-on card"},
    {162, "PC-98/E add-on card"},
    {163, "PC-98/Local bus add-on card"},
};

constexpr CCodeName kMemoryArrayUses[] = {{1, "Other"},        {2, "Unknown"},      {3, "System memory"},
                                          {4, "Video memory"}, {5, "Flash memory"}, {6, "Non-volatile RAM"},
                                          {7, "Cache memory"}};

constexpr CCodeName kMemoryArrayErrorCorrections[] = {
    {1, "Other"},          {2, "Unknown"},       {3, "None"}, {4, "Parity"},
    {5, "Single-bit ECC"}, {6, "Multi-bit ECC"}, {7, "CRC"}};

// 2 has no entry.
constexpr CCodeName kMemoryFormFactors[] = {{1, "Other"},
                                            {3, "SIMM"},
                                            {4, "SIP"},
                                            {5, "Chip"},
                                            {6, "DIP"},
                                            {7, "ZIP"},
                                            {8, "Proprietary Card"},
                                            {9, "DIMM"},
                                            {10, "TSOP"},
                                            {11, "Row of chips"},
                                            {12, "RIMM"},
                                            {13, "SODIMM"},
                                            {14, "SRIMM"}};

// 2 has no entry.
constexpr CCodeName kMemoryDeviceTypes[] = {{1, "Other"},   {3, "DRAM"},    {4, "EDRAM"},  {5, "VRAM"},
                                            {6, "SRAM"},    {7, "RAM"},     {8, "ROM"},    {9, "FLASH"},
                                            {10, "EEPROM"}, {11, "FEPROM"}, {12, "EPROM"}, {13, "CDRAM"},
                                            {14, "3DRAM"},  {15, "SDRAM"},  {16, "SGRAM"}, {17, "RDRAM"}};

// Zero has a row of its own, so it yields the error text instead of the numbered fallback.
constexpr CCodeName kMemoryChannelTypes[] = {
    {0, "Error:Invalid Type"}, {1, "Other"}, {2, "Unknown"}, {3, "RamBus"}, {4, "SyncLink"}};

// A country code at position 3 (long form) or 2 (abbreviated form), or a
// whole prefix in both forms; the first match in this order wins.
struct CLanguage {
  // Null marks a prefix row; when set, the two prefixes are not looked at.
  const char* country;
  // Must be set, like shortPrefix, when country is null: both are turned into a string_view, which
  // may not be built from a null pointer.
  const char* longPrefix;
  const char* shortPrefix;
  const char* name;
};

// The French rows for Canada, Belgium and Switzerland must stay ahead of the plain rows for the
// same countries. "frCA" stops at its prefix row as French, while "enCA" passes it and matches
// "CA" as English; with the two rows swapped, "frCA" would also match "CA" and be called English.
constexpr CLanguage kLanguages[] = {
    {"US", nullptr, nullptr, "English, United States"}, {"GB", nullptr, nullptr, "English, United Kingdom"},
    {"SE", nullptr, nullptr, "Swedish, Sweden"},        {"FI", nullptr, nullptr, "Finnish, Finland"},
    {"ES", nullptr, nullptr, "Spanish, Spain"},         {"PT", nullptr, nullptr, "Portuguese, Portugal"},
    {"NO", nullptr, nullptr, "Norwegian, Norway"},      {"NL", nullptr, nullptr, "Dutch, Netherlands"},
    {"IT", nullptr, nullptr, "Italian, Italy"},         {"GR", nullptr, nullptr, "German, Germany"},
    {"FR", nullptr, nullptr, "French, France"},         {"DK", nullptr, nullptr, "Dannish, Denmark"},
    {nullptr, "fr|CA", "frCA", "French, Canada"},       {"CA", nullptr, nullptr, "English, Canada"},
    {nullptr, "fr|BE", "frBE", "French, Belgium"},      {"BE", nullptr, nullptr, "Dutch, Belgium"},
    {"LA", nullptr, nullptr, "Spanish, Latin"},         {"AU", nullptr, nullptr, "English, Australia"},
    {nullptr, "fr|CH", "frCH", "French, Switzerland"},  {"CH", nullptr, nullptr, "German, Switzerland"},
    {"BR", nullptr, nullptr, "Spanish, Brazil"},        {"TR", nullptr, nullptr, "Turkish, Turkey"},
    {"JP", nullptr, nullptr, "Japanese, Japan"},
};

// The length test has to come first: substr throws when position lies past the end of the text. It
// also makes a text too short to hold the whole part a plain mismatch.
bool HasAt(std::string_view text, size_t position, std::string_view part) {
  return text.size() >= position + part.size() && EqualsNoCase(text.substr(position, part.size()), part);
}

}  // namespace

std::string EnclosureStateName(uint32_t code) {
  return CodeName(kEnclosureStates, code, "Unknown Chassis State (%d)");
}
std::string SecurityStatusName(uint32_t code) {
  return CodeName(kSecurityStatuses, code, "Unknown Security Status (%d)");
}
std::string WakeUpTypeName(uint32_t code) { return CodeName(kWakeUpTypes, code, "Unknown WakeUp Type (%X)"); }
std::string ProcessorTypeName(uint32_t code) {
  return CodeName(kProcessorTypes, code, "Unknown Processor Type (%d)");
}
std::string ProcessorStatusName(uint32_t code) {
  return CodeName(kProcessorStatuses, code, "Unknown Processor Status (%X)");
}
std::string ProcessorUpgradeName(uint32_t code) {
  return CodeName(kProcessorUpgrades, code, "Unknown Processor Upgrade (%d)");
}
std::string ErrorDetectingMethodName(uint32_t code) {
  return CodeName(kErrorDetectingMethods, code, "Unknown Memory Control Error Desction (%d)");
}
// The value is compared whole, so a combination such as 0x0C matches neither row 4 nor row 8 and
// gives the fallback with "(C)".
std::string ErrorCorrectingCapabilityName(uint32_t code) {
  return CodeName(kErrorCorrectingCapabilities, code, "Unknown Memory Control Correction Capability (%X)");
}
std::string InterleaveName(uint32_t code) {
  return CodeName(kInterleaves, code, "Unknown Memory Control Interleave (%X)");
}
// Bit 7 is not part of the size, so 0x87 looks up 7 and gives "128 MB". The fallback prints the
// masked value too: 0x8B shows as "(B)".
std::string PowerOfTwoSizeName(uint32_t code) {
  return CodeName(kPowerOfTwoSizes, code & 0x7F, "Unknown Power Of Two Memory Size (%X)");
}
// No bit set gives an empty string, and 0x0C gives "70 Ns, 60 Ns". The fallback stays null, which
// holds only while every entry of kSpeeds has a name.
std::string SpeedsNames(uint32_t bits) { return BitNames(kSpeeds, bits, false); }
// The null entries keep bits 11 to 15 inside the table, so they are reported and not dropped:
// 0x0900 gives "DIMM, Unknown Memory Type (800)", the bit's value rather than its number. Zero
// gives "None".
std::string MemoryTypesNames(uint32_t bits) {
  return BitNames(kMemoryTypes, bits, true, "Unknown Memory Type (%X)");
}
std::string ModuleVoltageNames(uint32_t bits) { return BitNames(kModuleVoltages, bits, false); }

// Each nibble of the low byte is one RAS number, and 0xF means no connection. 0x12 gives "RAS 1,
// RAS 2", 0x1F gives "RAS 1", and 0xFF gives an empty string.
std::string BankConnectionsText(uint32_t code) {
  std::string text;
  // The shift binds tighter than the mask, so this takes the high nibble first and then the low
  // one; bits above 7 are ignored.
  for (const uint32_t nibble : {code >> 4 & 0xF, code & 0xF}) {
    if (nibble == 0xF) continue;
    // Testing the text, not the loop position, keeps a separator from leading when the high nibble
    // was skipped, as in 0xF2.
    if (!text.empty()) text += ", ";
    text += Format("RAS %u", nibble);
  }
  return text;
}

// Needs the whole 16-bit word with its unit bit; a masked size such as 0x0004 for 0x8004 would
// match no row.
std::string CacheSizeName(uint32_t word) { return CodeName(kCacheSizes, word, "Unknown Cache Size (%X)"); }
// Unlike the speeds and voltages, an empty set prints "None". 0x18 gives "Burst, Pipeline Burst";
// bits from 7 up are ignored.
std::string SramTypeNames(uint32_t bits) { return BitNames(kSramTypes, bits, true); }
std::string CacheErrorCorrectionName(uint32_t code) {
  return CodeName(kCacheErrorCorrections, code, "Unknown Error Correction Type (%X)");
}
std::string SystemCacheTypeName(uint32_t code) {
  return CodeName(kSystemCacheTypes, code, "Unknown System Cache Type (%X)");
}
std::string AssociativityName(uint32_t code) {
  return CodeName(kAssociativities, code, "Unknown Associativity (%X)");
}
// Unnamed codes are shown in hex, so 31 becomes "Unknown Connector Type (1F)".
std::string ConnectorTypeName(uint32_t code) {
  return CodeName(kConnectorTypes, code, "Unknown Connector Type (%X)");
}
std::string PortTypeName(uint32_t code) { return CodeName(kPortTypes, code, "Unknown Port Type (%X)"); }
std::string SlotTypeName(uint32_t code) { return CodeName(kSlotTypes, code, "Unknown Slot Type (%X)"); }
std::string SlotDataBusWidthName(uint32_t code) {
  return CodeName(kSlotDataBusWidths, code, "Unknown Slot Data Bus Width (%X)");
}
std::string CurrentUsageName(uint32_t code) {
  return CodeName(kCurrentUsages, code, "Unknown Current Usage (%X)");
}
std::string SlotLengthName(uint32_t code) { return CodeName(kSlotLengths, code, "Unknown Slot Length (%X)"); }
// 0x06 gives "Provides 5.0 Volts, Provides 3.3 Volts", and zero gives an empty string.
std::string SlotCharacteristics1Names(uint32_t bits) { return BitNames(kSlotCharacteristics1, bits, false); }
// Bit 7 is the device's enabled flag in SMBIOS, not part of its type: 0x83 and 0x03 both give
// "Video". The caller has to read that flag itself, since it shows neither in the name nor in the
// fallback.
std::string OnBoardDeviceTypeName(uint32_t code) {
  return CodeName(kOnBoardDeviceTypes, code & 0x7F, "Unknown Device Type (%X)");
}
std::string MemoryArrayLocationName(uint32_t code) {
  return CodeName(kMemoryArrayLocations, code, "Unknown Location (%X)");
}
std::string MemoryArrayUseName(uint32_t code) { return CodeName(kMemoryArrayUses, code, "Unknown Use (%X)"); }
std::string MemoryArrayErrorCorrectionName(uint32_t code) {
  return CodeName(kMemoryArrayErrorCorrections, code, "Unknown Error Correction (%X)");
}
std::string MemoryFormFactorName(uint32_t code) {
  return CodeName(kMemoryFormFactors, code, "Unknown Form Factor (%X)");
}
std::string MemoryDeviceTypeName(uint32_t code) {
  return CodeName(kMemoryDeviceTypes, code, "Unknown Memory Type (%X)");
}
std::string MemoryChannelTypeName(uint32_t code) {
  return CodeName(kMemoryChannelTypes, code, "Unknown Channel Type (%X)");
}

// Walks the rows in table order and returns at the first match, so a specific row works only ahead
// of a general one. An empty string fails each length test and ends in the fallback.
std::string LanguageName(std::string_view language) {
  for (const CLanguage& entry : kLanguages) {
    // "en|US|iso8859-1" has its country at position 3, after the bar; "enUS" is too short for that
    // and matches at position 2. The two tests don't collide, since the long form has the bar at
    // position 2 and no country code starts with one.
    const bool match = entry.country
                           ? HasAt(language, 3, entry.country) || HasAt(language, 2, entry.country)
                           : HasAt(language, 0, entry.longPrefix) || HasAt(language, 0, entry.shortPrefix);
    if (match) return entry.name;
  }
  // The copy supplies the terminating null that a string_view need not have, and it lives until
  // Format returns. The precision keeps at most five characters, enough for the language and
  // country of the long form: "xx|YY|iso8859-1" is shown as "(xx|YY)".
  return Format("Unknown Language Name (%.05s)", std::string(language).c_str());
}

}  // namespace trevlo
