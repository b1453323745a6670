// The field lines of each structure type, in print order.
#include "StructureLayouts.h"

#include <iterator>
#include <utility>

#include "smbios/CodeTable.h"
#include "smbios/DecodeTables.h"

namespace trevlo {

namespace {

using K = FieldKind;

const char* YesOrNone(bool set) { return set ? "Yes" : "None"; }

// Type 0, BIOS Information.
constexpr CField kBiosFields[] = {
    {K::Guarded, 0x04, "  BIOS Vendor:          '%s'\n"},
    {K::Guarded, 0x05, "  BIOS Version:         '%s'\n"},
    {K::Word, 0x06, "  Starting Addr Seg:    %04Xh\n"},
    {K::Guarded, 0x08, "  BIOS Release Date:    %s\n"},
};

constexpr CCodeName kRomSizes[] = {{0, "64K"}, {1, "128K"}, {3, "256K"}, {7, "512K"},
                                   {15, "1M"}, {31, "2M"},  {63, "4M"},  {127, "8M"}};

// Bits 4 to 19 of the characteristics.
constexpr const char* kBiosCharacteristics[] = {
    "    ISA Supported:        %s\n", "    MCA Supported:        %s\n", "    EISA Supported:       %s\n",
    "    PCI Supported:        %s\n", "    PCMCIA Supported:     %s\n", "    PnP Supported:        %s\n",
    "    APM Supported:        %s\n", "    Flashable BIOS:       %s\n", "    BIOS shadowing:       %s\n",
    "    VL-VESA Supported:    %s\n", "    ESCD Supported:       %s\n", "    CD-Boot Supported:    %s\n",
    "    Selectable Boot:      %s\n", "    BIOS ROM Socketed:    %s\n", "    PC Card Bootable:     %s\n",
    "    Enhanced Disk Drive:  %s\n",
};

// Bits 0 to 7 of extension byte 1.
constexpr const char* kBiosExtension1[] = {
    "    ACPI Supported:       %s\n", "    USB Legacy Supported: %s\n",  "    AGP Supported:        %s\n",
    "    I2O Boot Supported:   %s\n", "    LS-120 Boot Supported: %s\n", "    ATAPI Zip Boot Supported: %s\n",
    "    1394 Boot Supported:  %s\n", "    Smart Battery BIOS:   %s\n",
};

void DumpBios(CDumpWriter& w) {
  w.Fields(kBiosFields);
  w.Printf("  BIOS ROM Size:        %s\n",
           CodeName(kRomSizes, w.Byte(0x09), "Unknown size (byte=%02Xh)").c_str());
  const uint32_t low = w.Dword(0x0A);
  w.Printf("  BIOS Characteristics: %08lXh %08lXh\n", static_cast<unsigned long>(low),
           static_cast<unsigned long>(w.Dword(0x0E)));
  for (size_t i = 0; i < std::size(kBiosCharacteristics); ++i)
    w.Flag(kBiosCharacteristics[i], low >> (4 + i) & 1);
  if (w.Length() != 0x13) return;
  const uint8_t extension = w.Byte(0x12);
  w.Printf("  BIOS Characteristics Extension Byte 1: %02Xh\n", static_cast<unsigned>(extension));
  for (size_t i = 0; i < std::size(kBiosExtension1); ++i) w.Flag(kBiosExtension1[i], extension >> i & 1);
}

// Type 1, System Information.
constexpr CField kSystemFields[] = {
    {K::Guarded, 0x04, "  Manufacturer:         '%s'\n"},
    {K::Guarded, 0x05, "  Product Name:         '%s'\n"},
    {K::Guarded, 0x06, "  Version:              '%s'\n"},
    {K::Guarded, 0x07, "  Serial Number:        '%s'\n"},
};

void DumpSystem(CDumpWriter& w) {
  w.Fields(kSystemFields);
  if (w.Length() != 0x19) return;
  w.Printf("  UUID:\n");
  w.Field({K::ByteText, 0x18, "  Wake-up Type:         %s\n", WakeUpTypeName});
}

// Type 2, Baseboard Information.
constexpr CField kBaseboardFields[] = {
    {K::Guarded, 0x04, "  Manufacturer:         '%s'\n"},
    {K::Guarded, 0x05, "  Product:              '%s'\n"},
    {K::Guarded, 0x06, "  Version:              '%s'\n"},
    {K::Guarded, 0x07, "  Serial Number:        '%s'\n"},
};

void DumpBaseboard(CDumpWriter& w) { w.Fields(kBaseboardFields); }

// Type 3, System Enclosure.
constexpr CField kEnclosureStrings[] = {
    {K::Guarded, 0x06, "  Version:              '%s'\n"},
    {K::Guarded, 0x07, "  Serial Number:        '%s'\n"},
    {K::Guarded, 0x08, "  Asset Tag Number:     '%s'\n"},
};

constexpr CField kEnclosureStates[] = {
    {K::ByteText, 0x09, "  Bootup State:         %s\n", EnclosureStateName},
    {K::ByteText, 0x0A, "  Power Supply State:   %s\n", EnclosureStateName},
    {K::ByteText, 0x0B, "  Thermal State:        %s\n", EnclosureStateName},
    {K::ByteText, 0x0C, "  Security Status:      %s\n", SecurityStatusName},
};

void DumpEnclosure(CDumpWriter& w) {
  w.Field({K::Guarded, 0x04, "  Manufacturer:         '%s'\n"});
  const uint8_t type = w.Byte(0x05);
  w.Printf("  Type:                 %s", CDmiReader::ChassisTypeName(type & 0x7F).c_str());
  w.Printf(", Chassis Lock: %s\n", type & 0x80 ? "Present" : "Not Present or Unknown");
  w.Fields(kEnclosureStrings);
  if (w.Length() == 0x0D) w.Fields(kEnclosureStates);
}

// Type 4, Processor Information.
std::string FamilyName(uint32_t code) { return CDmiReader::ProcessorFamilyName(code); }

constexpr CField kProcessorHead[] = {
    {K::Guarded, 0x04, "  Socket Designation:     '%s'\n"},
    {K::ByteCoded, 0x05, "  Processor Type:         %02Xh (%s)\n", ProcessorTypeName},
    {K::ByteCoded, 0x06, "  Processor Family:       %02Xh (%s)\n", FamilyName},
    {K::Guarded, 0x07, "  Processor Manufacturer: '%s'\n"},
};

constexpr CField kProcessorSpeeds[] = {
    {K::Word, 0x12, "  External Clock:         %d MHz\n"},
    {K::Word, 0x14, "  Max Speed:              %d MHz\n"},
    {K::Word, 0x16, "  Current Speed:          %d MHz\n"},
    {K::ByteCoded, 0x18, "  Status:                 %02Xh (%s)\n", ProcessorStatusName},
    {K::ByteCoded, 0x19, "  Processor Upgrade:      %02Xh (%s)\n", ProcessorUpgradeName},
};

struct CCacheHandle {
  uint8_t offset;
  const char* format;
  const char* none;
};

constexpr CCacheHandle kCacheHandles[] = {
    {0x1A, "  L1 Cache Handle:        %02dt%s\n", " (no L1 handle)"},
    {0x1C, "  L2 Cache Handle:        %02dt%s\n", " (no L2 handle)"},
    {0x1E, "  L3 Cache Handle:        %02dt%s\n", " (no L3 handle)"},
};

// The voltage byte: tenths of a volt with bit 7 set, else the first of the
// levels bits 0 to 2 stand for (5 V, 3.3 V, 2.9 V); 0 when none is given.
double ProcessorVoltage(uint8_t voltage) {
  if (voltage & 0x80) return (voltage & 0x7F) * 0.1;
  if (voltage & 0x01) return 5.0;
  if (voltage & 0x02) return 3.3;
  if (voltage & 0x04) return 2.9;
  return 0;
}

void DumpProcessor(CDumpWriter& w) {
  w.Fields(kProcessorHead);
  w.Printf("  Processor ID:           %08lXh %08lXh\n", static_cast<unsigned long>(w.Dword(0x08)),
           static_cast<unsigned long>(w.Dword(0x0C)));
  w.Field({K::Guarded, 0x10, "  Processor Version:      '%s'\n"});
  const double voltage = ProcessorVoltage(w.Byte(0x11));
  if (voltage == 0) w.Printf("  Voltage:                N/A\n");
  else w.Printf("  Voltage:                %3.1fV\n", voltage);
  w.Fields(kProcessorSpeeds);
  if (w.Length() == 0x20) {
    for (const CCacheHandle& cache : kCacheHandles) {
      const uint16_t handle = w.Word(cache.offset);
      w.Printf(cache.format, static_cast<int>(handle), handle == 0xFFFF ? cache.none : "");
    }
  }
  w.Field({K::String, 0x20, "  Serial Number:          %s\n"});
}

// Type 5, Memory Controller Information.
constexpr CField kMemoryControllerFields[] = {
    {K::ByteCoded, 0x04, "  Error Detecting Method:              %02Xh (%s)\n", ErrorDetectingMethodName},
    {K::ByteCoded, 0x05, "  Error Correcting Capability:         %02Xh (%s)\n",
     ErrorCorrectingCapabilityName},
    {K::ByteCoded, 0x06, "  Supported Interleave:                %02Xh (%s)\n", InterleaveName},
    {K::ByteCoded, 0x07, "  Current Interleave:                  %02Xh (%s)\n", InterleaveName},
};

constexpr CField kMemoryControllerSupport[] = {
    {K::WordCoded, 0x09, "  Supported Speeds:                    %04Xh (%s)\n", SpeedsNames},
    {K::WordCoded, 0x0B, "  Supported Memory Types:              %04Xh (%s)\n", MemoryTypesNames},
    {K::ByteCoded, 0x0D, "  Memory Module Voltage:               %02Xh (%s)\n", ModuleVoltageNames},
    {K::Byte, 0x0E, "  Number of Associated Memory Slots:   %02Xh\n"},
};

void DumpMemoryController(CDumpWriter& w) {
  w.Fields(kMemoryControllerFields);
  const uint8_t size = w.Byte(0x08);
  w.Printf("  Maximum Memory Module Size:          %02Xh (%s%s)\n", static_cast<unsigned>(size),
           PowerOfTwoSizeName(size & 0x7F).c_str(), size & 0x80 ? ", Double bank" : "");
  w.Fields(kMemoryControllerSupport);
  const size_t slots = w.Byte(0x0E);
  if (slots > 0) {
    w.Printf("  Memory Module Configuration Handles: ");
    for (size_t i = 0; i < slots; ++i) w.Printf("%02Xh ", static_cast<unsigned>(w.Word(0x0F + 2 * i)));
    w.Printf("\n");
  }
  if (w.Length() > 0x0F + 2 * slots) {
    const uint8_t enabled = w.Byte(0x0F + 2 * slots);
    w.Printf("  Enabled Error Correcting Capability: %02Xh (%s)\n", static_cast<unsigned>(enabled),
             ErrorCorrectingCapabilityName(enabled).c_str());
  }
}

// Type 6, Memory Module Information.
void DumpMemoryModule(CDumpWriter& w) {
  w.Field({K::Guarded, 0x04, "  Socket Designation:     '%s'\n"});
  w.Field({K::ByteCoded, 0x05, "  Bank Connections:       %02Xh (%s)\n", BankConnectionsText});
  const uint8_t speed = w.Byte(0x06);
  w.Printf("  Current Speed:          %d Ns%s\n", speed, speed == 0 ? " (Not determinable)" : "");
  w.Field({K::WordCoded, 0x07, "  Current Memory Type:    %02Xh (%s)\n", MemoryTypesNames});
  const uint8_t installed = w.Byte(0x09);
  w.Printf("  Installed Size:         %02Xh (%s%s)\n", static_cast<unsigned>(installed),
           PowerOfTwoSizeName(installed & 0x7F).c_str(),
           installed & 0x80 ? " - Double Bank" : " - Single Bank");
  w.Field({K::ByteCoded, 0x0A, "  Enabled Size:           %02Xh (%s)\n", PowerOfTwoSizeName});
  const uint8_t errors = w.Byte(0x0B);
  w.Printf("  Error Status:           %02Xh (Errors: Cor-%s; UnCor-%s)\n", static_cast<unsigned>(errors),
           YesOrNone(errors & 0x02), YesOrNone(errors & 0x01));
}

// Type 7, Cache Information.
constexpr const char* kCacheLocations[] = {"Internal", "External", "Reserved", "Unknown"};
constexpr const char* kCacheModes[] = {"WT", "WB", "Varies", "Unknown"};

constexpr CField kCacheSizes[] = {
    {K::WordCoded, 0x07, "  Maximum Cache Size:  %04Xh (%s)\n", CacheSizeName},
    {K::WordCoded, 0x09, "  Installed Size:      %04Xh (%s)\n", CacheSizeName},
    {K::WordCoded, 0x0B, "  Supported SRAM Type: %04Xh (%s)\n", SramTypeNames},
    {K::WordCoded, 0x0D, "  Current SRAM Type:   %04Xh (%s)\n", SramTypeNames},
};

constexpr CField kCacheTypes[] = {
    {K::ByteText, 0x10, "  Error Correcion Type:%s\n", CacheErrorCorrectionName},
    {K::ByteText, 0x11, "  System Cache Type:   %s\n", SystemCacheTypeName},
    {K::ByteText, 0x12, "  Associativity:       %s\n", AssociativityName},
};

void DumpCache(CDumpWriter& w) {
  w.Field({K::Guarded, 0x04, "  Socket Designation:  '%s'\n"});
  const uint16_t configuration = w.Word(0x05);
  w.Printf("  Cache Configuration: %04Xh (", static_cast<unsigned>(configuration));
  w.Printf("L%c; ", '1' + (configuration & 0x07));
  w.Printf("%s; ", configuration & 0x08 ? "Socketed" : "Not Socketed");
  w.Printf("%s; ", kCacheLocations[configuration >> 5 & 0x03]);
  w.Printf("%s; ", configuration & 0x80 ? "Enabled" : "Disabled");
  w.Printf("%s)\n", kCacheModes[configuration >> 8 & 0x03]);
  w.Fields(kCacheSizes);
  if (w.Length() != 0x13) return;
  const uint8_t speed = w.Byte(0x0F);
  w.Printf("  Cache Speed:         %d Ns%s\n", speed, speed == 0 ? " (unknown)" : "");
  w.Fields(kCacheTypes);
}

// Type 8, Port Connector Information.
constexpr CField kPortConnectorFields[] = {
    {K::Guarded, 0x04, "  Internal Reference Designator: '%s'\n"},
    {K::ByteCoded, 0x05, "  Internal Connector Type:       %02Xh (%s)\n", ConnectorTypeName},
    {K::Guarded, 0x06, "  External Reference Designator: '%s'\n"},
    {K::ByteCoded, 0x07, "  External Connector Type:       %02Xh (%s)\n", ConnectorTypeName},
    {K::ByteCoded, 0x08, "  Port Type:                     %02Xh (%s)\n", PortTypeName},
};

void DumpPortConnector(CDumpWriter& w) { w.Fields(kPortConnectorFields); }

// Type 9, System Slots.
std::string SlotCharacteristics2Names(uint32_t bits) { return bits & 0x01 ? "Supports PME#" : "None"; }

constexpr CField kSlotFields[] = {
    {K::Guarded, 0x04, "  Slot Designation:     '%s'\n"},
    {K::ByteCoded, 0x05, "  Slot Type:              %02Xh (%s)\n", SlotTypeName},
    {K::ByteCoded, 0x06, "  Slot Data Bus Width:    %02Xh (%s)\n", SlotDataBusWidthName},
    {K::ByteCoded, 0x07, "  Current Usage:          %02Xh (%s)\n", CurrentUsageName},
    {K::ByteCoded, 0x08, "  Slot Length:            %02Xh (%s)\n", SlotLengthName},
    {K::Word, 0x09, "  Slot ID:                %02Xh     \n"},
    {K::ByteCoded, 0x0B, "  Slot Characteristics:   %02Xh (%s)\n", SlotCharacteristics1Names},
};

void DumpSlot(CDumpWriter& w) {
  w.Fields(kSlotFields);
  if (w.Length() == 0x0D)
    w.Field({K::ByteCoded, 0x0C, "  Slot Characteristics 2: %02Xh (%s)\n", SlotCharacteristics2Names});
}

// Type 10, On Board Devices Information: a type byte and a string per device.
void DumpOnBoardDevices(CDumpWriter& w) {
  const size_t devices = (w.Length() - 4) / 2;
  for (size_t i = 0; i < devices; ++i) {
    const uint8_t type = w.Byte(4 + 2 * i);
    w.Printf("  Device Type:           %02Xh (%s, %s)\n", static_cast<unsigned>(type),
             type & 0x80 ? "Enabled" : "Disabled", OnBoardDeviceTypeName(type & 0x7F).c_str());
    w.Field({K::Guarded, static_cast<uint8_t>(5 + 2 * i), "  Description String:    '%s'\n"});
  }
}

// Types 11 and 12: a count and as many strings.
void DumpStrings(CDumpWriter& w, const char* countFormat) {
  const int count = w.Byte(0x04);
  w.Printf(countFormat, count);
  for (int i = 0; i < count; ++i) w.Printf("    %d) '%s'\n", i, w.String(i + 1).c_str());
}

void DumpOemStrings(CDumpWriter& w) { DumpStrings(w, "  Number of OEM Strings: %d\n"); }
void DumpConfigurationOptions(CDumpWriter& w) {
  DumpStrings(w, "  Number of System Configuration Options Strings: %d\n");
}

// Type 13, BIOS Language Information.
void DumpBiosLanguage(CDumpWriter& w) {
  const int count = w.Byte(0x04);
  const int current = w.Byte(0x15);
  w.Printf("  Current Language:                %d, ", current);
  if (current != 0 && current <= count) {
    const std::string language = w.String(current);
    w.Printf("%s (%s)\n", language.c_str(), LanguageName(language).c_str());
  } else {
    w.Printf(" (Invalid Current Language)\n");
  }
  w.Printf("  Number of Installable Languages: %d\n", count);
  for (int i = 0; i < count; ++i) w.Printf("    %2d) %s\n", i, w.String(i + 1).c_str());
}

// Type 14, Group Associations: the name and the first item.
void DumpGroupAssociations(CDumpWriter& w) {
  const int name = w.Byte(0x04);
  w.Printf("  Group name:                %d, ", name);
  if (name != 0) w.Printf("%s\n", w.String(name).c_str());
  else w.Printf(" (Invalid Group Name)\n");
  w.Printf("  Item Type:                 %d", w.Byte(0x05));
  w.Printf("\n");
  w.Printf("  Item Handle:               %04Xh", static_cast<unsigned>(w.Word(0x06)));
  w.Printf("\n");
}

// Type 15, System Event Log.
void DumpEventLog(CDumpWriter& w) {
  for (const auto& [offset, format] : {std::pair{0x04, "  Log Area Length:                  %d (%02Xh)\n"},
                                       std::pair{0x06, "  Log Header Start Offset:          %d (%02Xh)\n"},
                                       std::pair{0x08, "  Log Data Start Offset:            %d (%02Xh)\n"}})
    w.Field({K::WordTwice, static_cast<uint8_t>(offset), format});
  w.Field({K::Byte, 0x0A, "  Access Method:                    %d\n"});
  const uint8_t status = w.Byte(0x0B);
  w.Printf("  Log Status:                       %02Xh (Log Area: %s, %s)\n", static_cast<unsigned>(status),
           status & 0x02 ? "Full" : "Not Full", status & 0x01 ? "Valid" : "Not Valid");
  w.Field({K::Dword, 0x0C, "  Log Change Token:                 %08lXh\n"});
  w.Field({K::Dword, 0x10, "  Access Method Address:            %08lXh\n"});
  if (w.Length() < 0x17) return;
  const uint8_t format = w.Byte(0x14);
  const char* header = format == 0     ? "No header"
                       : format == 1   ? "Type 1 header"
                       : format & 0x80 ? "BIOS or OEM specific header type"
                                       : "Error: reserved header type";
  w.Printf("  Log Header Format:                %02Xh (%s)\n", static_cast<unsigned>(format), header);
  const size_t descriptors = w.Byte(0x15);
  w.Printf("  Number of Supported Log Type Descriptors: %02Xh\n", static_cast<unsigned>(descriptors));
  w.Printf("  Length of each Log Type Descriptor:       %02Xh\n", static_cast<unsigned>(w.Byte(0x16)));
  if (descriptors == 0) return;
  w.Printf("  List of Supported Event Log Type Descriptors:\n");
  for (size_t i = 0; i < descriptors; ++i)
    w.Printf("    %2.2Xh %2.2Xh\n", static_cast<unsigned>(w.Byte(0x17 + 2 * i)),
             static_cast<unsigned>(w.Byte(0x18 + 2 * i)));
}

// Type 16, Physical Memory Array.
constexpr CField kMemoryArrayFields[] = {
    {K::ByteText, 0x04, "  Location:                        %s\n", MemoryArrayLocationName},
    {K::ByteText, 0x05, "  Use:                             %s\n", MemoryArrayUseName},
    {K::ByteText, 0x06, "  Memory Error Correction:         %s\n", MemoryArrayErrorCorrectionName},
    {K::SignedDword, 0x07, "  Maximum Capacity:                %d\n"},
    {K::Word, 0x0B, "  Memory Error Information Handle: %04X\n"},
    {K::Word, 0x0D, "  Number of Memory Devices:        %d\n"},
};

// Type 17, Memory Device.
constexpr CField kMemoryDeviceFields[] = {
    {K::Word, 0x04, "  Memory Array Handle:             %04X\n"},
    {K::Word, 0x06, "  Memory Error Information Handle: %04X\n"},
    {K::WordTwice, 0x08, "  Total Width:                     %d (%04Xh)\n"},
    {K::WordTwice, 0x0A, "  Data Width:                      %d (%04Xh)\n"},
    {K::WordTwice, 0x0C, "  Size:                            %d (%04Xh)\n"},
    {K::ByteText, 0x0E, "  Form Factor:                     %s\n", MemoryFormFactorName},
    {K::Byte, 0x0F, "  Device Set:                      %04Xh\n"},
    {K::String, 0x10, "  Device Locator:                  %s\n"},
    {K::String, 0x11, "  Bank Locator:                    %s\n"},
    {K::ByteText, 0x12, "  Memory Type:                     %s\n", MemoryDeviceTypeName},
    {K::Word, 0x13, "  Type Detail:                     %04Xh\n"},
    {K::String, 0x18, "  Serial Number:                   %s\n"},
};

// Types 18 to 25, printed raw.
constexpr CField kMemoryErrorFields[] = {
    {K::Byte, 0x04, "  Error Type:                      %02Xh\n"},
    {K::Byte, 0x05, "  Error Granularity:               %02Xh\n"},
    {K::Byte, 0x06, "  Error Operation:                 %02Xh\n"},
    {K::Dword, 0x07, "  Vendor Syndrome:                 %08lXh\n"},
    {K::Dword, 0x0B, "  Memory Array Error Address:      %08lXh\n"},
    {K::Dword, 0x0F, "  Device Error Address:            %08lXh\n"},
    {K::Dword, 0x13, "  Error Resolution:                %08lXh\n"},
};

constexpr CField kArrayMappedFields[] = {
    {K::Dword, 0x04, "  Starting Address:                %08lXh\n"},
    {K::Dword, 0x08, "  Ending Address:                  %08lXh\n"},
    {K::Word, 0x0C, "  Memory Array Handle:             %04Xh\n"},
    {K::Byte, 0x0E, "  Partition Width:                 %02Xh\n"},
};

constexpr CField kDeviceMappedFields[] = {
    {K::Dword, 0x04, "  Starting Address:                %08lXh\n"},
    {K::Dword, 0x08, "  Ending Address:                  %08lXh\n"},
    {K::Word, 0x0C, "  Memory Device Handle:            %04Xh\n"},
    {K::Word, 0x0E, "  Memory Array Mapped Address Handle: %04Xh\n"},
    {K::Byte, 0x10, "  Partition Row Position:          %02Xh\n"},
    {K::Byte, 0x11, "  Interleave Position:             %02Xh\n"},
    {K::Byte, 0x12, "  Interleaved Data Depth:          %02Xh\n"},
};

constexpr CField kPointingDeviceFields[] = {
    {K::Byte, 0x04, "  Type:                            %02Xh\n"},
    {K::Byte, 0x05, "  Interface:                       %02Xh\n"},
    {K::Byte, 0x06, "  Number of Buttons:               %02Xh\n"},
};

constexpr CField kBatteryFields[] = {
    {K::String, 0x04, "  Location:                        %s\n"},
    {K::String, 0x05, "  Manufacturer:                    %s\n"},
    {K::String, 0x06, "  Manufacture Date:                %s\n"},
    {K::String, 0x07, "  Serial Numer:                    %s\n"},
    {K::String, 0x08, "  Device Name:                     %s\n"},
    {K::Word, 0x0A, "  Device Capacity:                 %04Xh\n"},
    {K::Word, 0x0C, "  Design Voltage:                  %04Xh\n"},
    {K::String, 0x0E, "  SBDS Version Number:             %s\n"},
    {K::Byte, 0x0F, "  Maximum Error in Battery Data:   %02Xh\n"},
};

constexpr CField kSystemResetFields[] = {
    {K::Byte, 0x04, "  Capabilities:                    %02Xh\n"},
    {K::Word, 0x05, "  Reset Count:                     %04Xh\n"},
    {K::Word, 0x07, "  Reset Limit:                     %04Xh\n"},
    {K::Word, 0x09, "  Timer Interval:                  %04Xh\n"},
    {K::Word, 0x0B, "  Timeout:                         %04Xh\n"},
};

constexpr CField kHardwareSecurityFields[] = {
    {K::Byte, 0x04, "  Hardware Security Settings:      %02Xh\n"},
};

constexpr CField kPowerControlsFields[] = {
    {K::Byte, 0x04, "  Next Scheduled Power-on Month:   %02Xh\n"},
    {K::Byte, 0x05, "  Next Scheduled Power-on Day:     %02Xh\n"},
    {K::Byte, 0x06, "  Next Scheduled Power-on Hour:    %02Xh\n"},
    {K::Byte, 0x07, "  Next Scheduled Power-on Minute:  %02Xh\n"},
    {K::Byte, 0x08, "  Next Scheduled Power-on Second:  %02Xh\n"},
};

// Types 26, 28 and 29: voltage, temperature and current probes.
constexpr CField kProbeFields[] = {
    {K::String, 0x04, "  Description:                     %s\n"},
    {K::Byte, 0x05, "  Location and Status:             %02Xh\n"},
    {K::Word, 0x06, "  Maximum Value:                   %04Xh\n"},
    {K::Word, 0x08, "  Minimum Value:                   %04Xh\n"},
    {K::Word, 0x0A, "  Resolution:                      %04Xh\n"},
    {K::Word, 0x0C, "  Tolerance:                       %04Xh\n"},
    {K::Word, 0x0E, "  Accuracy:                        %04Xh\n"},
    {K::Dword, 0x10, "  OEM Defined:                     %08lXh\n"},
};

constexpr CField kCoolingDeviceFields[] = {
    {K::Word, 0x04, "  Temperature Probe Hanlde:        %04Xh\n"},
    {K::Byte, 0x06, "  Device Type and Status:          %02Xh\n"},
    {K::Byte, 0x07, "  Cooling Unit Group:              %02Xh\n"},
    {K::Dword, 0x08, "  OEMDefined:                      %08lXh\n"},
};

constexpr CField kRemoteAccessFields[] = {
    {K::String, 0x04, "  Manufacturer name:               %s\n"},
    {K::Byte, 0x05, "  Connections:                     %02Xh\n"},
};

constexpr CField kBootInformationFields[] = {
    {K::Byte, 0x0A, "  BootStatus:                      %02Xh\n"},
};

constexpr CField kMemoryChannelFields[] = {
    {K::ByteCoded, 0x04, "  Channel Type:                    %02Xh (%s)\n", MemoryChannelTypeName},
    {K::Byte, 0x05, "  Maximum Channel Load:\t           %02Xh\n"},
    {K::Byte, 0x06, "  Memory Device Count:             %02Xh\n"},
    {K::Byte, 0x07, "  Memory Device Load:              %02Xh\n"},
    {K::Word, 0x08, "  Memory Device Handle:            %04Xh\n"},
};

// Types 128 to 131: the OEM structures known by their first string.
void DumpOemDefined(CDumpWriter& w) {
  const std::string description = w.String(static_cast<int8_t>(w.Byte(0x04)));
  // The handle, pointer and size fields are single bytes, widened with their sign.
  const auto widened = [&w](size_t offset) { return static_cast<int8_t>(w.Byte(offset)); };
  if (description == "Alert on LAN") {
    w.Printf("  Description:          %s\n", description.c_str());
    w.Printf("  Structure Version:    %2.2Xh\n", static_cast<unsigned>(w.Byte(0x05)));
    w.Printf("  System ID:            %s\n", w.String(w.Byte(0x06)).c_str());
    w.Printf("  Attributes:           %2.2Xh\n", static_cast<unsigned>(w.Byte(0x07)));
    for (size_t entry = 8; entry < w.Length(); entry += 4) {
      w.Printf("  ------------\n");
      w.Printf("  Slot Number:          %2.2Xh\n", static_cast<unsigned>(w.Byte(entry)));
      w.Printf("  PCI Bus Number:       %2.2Xh\n", static_cast<unsigned>(w.Byte(entry + 1)));
      w.Printf("  PCI Device Number:    %2.2Xh\n", static_cast<unsigned>(w.Byte(entry + 2)));
      w.Printf("  Slot Characteristics: %2.2Xh\n", static_cast<unsigned>(w.Byte(entry + 3)));
    }
  } else if (description == "Memory SPD" || description == "Processor SPD") {
    w.Printf("  Description:          %s\n", description.c_str());
    w.Printf(description == "Memory SPD" ? "  Memory Device Handle: %4.4Xh\n"
                                         : "  Processor Device Handle:%4.4Xh\n",
             static_cast<unsigned>(static_cast<uint16_t>(widened(0x05))));
    w.Printf("  SPD Area Pointer:     %08lXh\n",
             static_cast<unsigned long>(static_cast<uint32_t>(widened(0x07))));
    w.Printf("  SPD Area Size:        %4.4Xh\n", static_cast<unsigned>(static_cast<uint16_t>(widened(0x0B))));
  }
}

template <const auto& fields>
void DumpFields(CDumpWriter& w) {
  w.Fields(fields);
}

}  // namespace

const CLayout* FindLayout(int code) {
  static constexpr CLayout kLayouts[] = {
      {0, 17, DumpBios},
      {1, 17, DumpSystem},
      {2, 17, DumpBaseboard},
      {3, 17, DumpEnclosure},
      {4, 19, DumpProcessor},
      {5, 32, DumpMemoryController},
      {6, 19, DumpMemoryModule},
      {7, 16, DumpCache},
      {8, 26, DumpPortConnector},
      {9, 17, DumpSlot},
      {10, 18, DumpOnBoardDevices},
      {11, 18, DumpOemStrings},
      {12, 18, DumpConfigurationOptions},
      {13, 28, DumpBiosLanguage},
      {14, 28, DumpGroupAssociations},
      {15, 29, DumpEventLog},
      {16, 28, DumpFields<kMemoryArrayFields>},
      {17, 28, DumpFields<kMemoryDeviceFields>},
      {18, 28, DumpFields<kMemoryErrorFields>},
      {19, 28, DumpFields<kArrayMappedFields>},
      {20, 28, DumpFields<kDeviceMappedFields>},
      {21, 28, DumpFields<kPointingDeviceFields>},
      {22, 28, DumpFields<kBatteryFields>},
      {23, 28, DumpFields<kSystemResetFields>},
      {24, 28, DumpFields<kHardwareSecurityFields>},
      {25, 28, DumpFields<kPowerControlsFields>},
      {26, 28, DumpFields<kProbeFields>},
      {27, 28, DumpFields<kCoolingDeviceFields>},
      {28, 28, DumpFields<kProbeFields>},
      {29, 28, DumpFields<kProbeFields>},
      {30, 28, DumpFields<kRemoteAccessFields>},
      {32, 28, DumpFields<kBootInformationFields>},
      {37, 28, DumpFields<kMemoryChannelFields>},
      {128, 17, DumpOemDefined},
      {129, 17, DumpOemDefined},
      {130, 17, DumpOemDefined},
      {131, 17, DumpOemDefined},
  };
  for (const CLayout& layout : kLayouts)
    if (layout.code == code) return &layout;
  return nullptr;
}

}  // namespace trevlo
