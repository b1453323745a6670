// The structure dump: the layouts over hand-made structures for the cases
// real tables rarely show, and whole real tables against their recorded dump.
#include <gtest/gtest.h>

#include "smbios/StructureDump.h"
#include "tests/smbios/SmbiosFixtures.h"
#include "tests/smbios/SyntheticTable.h"

namespace trevlo {
namespace {

// The formatted area after the header of a structure of that length, with
// values put at offsets from the structure's start.
class Fields {
 public:
  // The length counts the 4-byte header, as in a structure's own length field, so Fields(0x23)
  // holds 1Fh zeroed bytes and Fields(4) none. A length below 4 would wrap around to a huge size.
  explicit Fields(size_t length) : m_bytes(length - 4, 0) {}
  // Writes the value little-endian, low byte first: Set(0x09, 0x0C, 2) puts 0Ch at 09h and 00h at
  // 0Ah. The index is checked by at(), so an offset inside the header or past the given length
  // throws instead of spoiling a neighbour. The result refers to the same object: a chain begun on
  // a temporary has to be copied into a Fields, as the tests do, not bound to a reference.
  Fields& Set(size_t offset, uint64_t value, int width = 1) {
    for (int i = 0; i < width; ++i) m_bytes.at(offset - 4 + i) = static_cast<uint8_t>(value >> (8 * i));
    return *this;
  }
  // Lets a Fields stand where test::Structure takes the formatted bytes. It hands out a reference
  // to the member, so the Fields has to outlive its use; a temporary inside the call does.
  operator const std::vector<uint8_t>&() const { return m_bytes; }

 private:
  // Index i is offset i + 4 of the structure; offsets never set stay zero, which in a string field
  // means that no string is named.
  std::vector<uint8_t> m_bytes;
};

// The title and block of the first structure of the table.
std::string Dump(const std::string& structure) {
  // The end marker goes behind the structure under test, so the first search result is the
  // structure itself, even when that is an end-of-table structure too.
  CMemoryImage image = test::ImageOf(structure + test::EndOfTable());
  CNullDebugLog log;
  CDmiReader reader(image, log);
  // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
  // that returns a string. A failed load is recorded and the function goes on.
  EXPECT_TRUE(reader.Load());
  // -1 asks for structures of every type, so the helper need not know which type it was given.
  reader.BeginSearch(-1);
  const uint8_t* first = nullptr;
  // The search gives the type code as its result and the structure's address through the argument.
  // The code can differ from the type byte: type 126 comes back as 1000.
  const int code = reader.NextStructure(first);
  // The bare title stands on a line of its own here; the program's output puts "Structure: "
  // before it and the type code after it.
  return StructureTypeName(code) + "\n" + DumpStructure(reader, code, first);
}

// For tests that care about a few lines of a block. The parts they pass end in a newline, so a
// value with something extra behind it does not match.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(StructureDump, ProcessorOfLength23hHasNoCacheHandlesButASerialNumber) {
  // The area runs over 1Ah to 1Fh, where the 20h-long processor below has its cache handles, and
  // on to the serial number's string number at 20h. String numbers count from 1, so 3 picks
  // "SN-42"; the version's number at 10h stays 0 and gives "(none)".
  const Fields fields = Fields(0x23)
                            .Set(0x04, 1)
                            .Set(0x05, 3)
                            .Set(0x06, 0xB3)
                            .Set(0x07, 2)
                            .Set(0x08, 0x000306C3, 4)
                            .Set(0x0C, 0xBFEBFBFF, 4)
                            .Set(0x11, 0x80)
                            .Set(0x12, 100, 2)
                            .Set(0x14, 3600, 2)
                            .Set(0x16, 2600, 2)
                            .Set(0x18, 0x41)
                            .Set(0x19, 0x0F)
                            .Set(0x20, 3);
  // The whole block is compared, so a cache handle line appearing at this length would fail the
  // test. The processor ID shows its low doubleword first, and status 41h splits into bit 6 for
  // the populated socket and the low bits, 1, for enabled.
  EXPECT_EQ(Dump(test::Structure(4, 0x0400, fields, {"CPU0", "Intel", "SN-42"})),
            "Processor Information\n"
            "  Type:                   4\n"
            "  Length:                 23h\n"
            "  Handle:                 0400h (1024t)\n"
            "  Socket Designation:     'CPU0'\n"
            "  Processor Type:         03h (Central Processor)\n"
            "  Processor Family:       B3h (Intel Xeon(TM))\n"
            "  Processor Manufacturer: 'Intel'\n"
            "  Processor ID:           000306C3h BFEBFBFFh\n"
            "  Processor Version:      (none)\n"
            "  Voltage:                N/A\n"
            "  External Clock:         100 MHz\n"
            "  Max Speed:              3600 MHz\n"
            "  Current Speed:          2600 MHz\n"
            "  Status:                 41h (CPU Socket Populated, Status Enabled)\n"
            "  Processor Upgrade:      0Fh (Socket 478)\n"
            "  Serial Number:          SN-42\n");
}

TEST(StructureDump, ProcessorVoltagesAndCacheHandles) {
  // With bit 7 set, the other bits are tenths of a volt: 8Bh leaves 0Bh, 11 tenths, so 1.1V, and
  // 80h leaves nothing, so N/A. With bit 7 clear, bits 0, 1 and 2 stand for 5.0V, 3.3V and 2.9V
  // and the lowest set bit wins: 06h has bits 1 and 2 and shows 3.3V, 03h has bits 0 and 1 and
  // shows 5.0V.
  const struct {
    uint8_t voltage;
    const char* line;
  } voltages[] = {{0x80, "N/A"},  {0x04, "2.9V"}, {0x06, "3.3V"},
                  {0x03, "5.0V"}, {0x8B, "1.1V"}, {0x00, "N/A"}};
  for (const auto& v : voltages) {
    // At length 20h the structure ends right after the L3 handle, the word at 1Eh.
    const Fields fields =
        Fields(0x20).Set(0x11, v.voltage).Set(0x1A, 0x10, 2).Set(0x1C, 0xFFFF, 2).Set(0x1E, 5, 2);
    const std::string block = Dump(test::Structure(4, 1, fields));
    EXPECT_TRUE(Contains(block, std::string("  Voltage:                ") + v.line + "\n")) << block;
    // Handles are printed in decimal with at least two digits, so 10h becomes 16t and 5 becomes
    // 05t. FFFFh is the mark for a cache that is not there and gets its remark besides the number.
    EXPECT_TRUE(Contains(block,
                         "  L1 Cache Handle:        16t\n"
                         "  L2 Cache Handle:        65535t (no L2 handle)\n"
                         "  L3 Cache Handle:        05t\n"
                         "  Serial Number:          (string too long)\n"))
        << block;
  }
}

TEST(StructureDump, BiosRomSizeAndExtensionByte) {
  // Length 12h ends just before the extension byte at 12h, so no extension line may appear. ROM
  // size byte 02h has no text of its own and is shown as the raw byte.
  const std::string rom = Dump(test::Structure(0, 0, Fields(0x12).Set(0x09, 2), {}));
  EXPECT_TRUE(Contains(rom, "  BIOS Vendor:          (none)\n")) << rom;
  EXPECT_TRUE(Contains(rom, "  BIOS Release Date:    (none)\n")) << rom;
  EXPECT_TRUE(Contains(rom, "  BIOS ROM Size:        Unknown size (byte=02h)\n")) << rom;
  EXPECT_FALSE(Contains(rom, "Extension")) << rom;
  // One byte longer than the case above, which brings in the extension byte. The ROM size counts
  // 64K blocks less one, so 0Fh is 16 blocks, or 1M. The characteristics fill the eight bytes from
  // 0Ah to 11h.
  const std::string extended = Dump(test::Structure(
      0, 0, Fields(0x13).Set(0x08, 1).Set(0x09, 0x0F).Set(0x0A, 0x0000000C00000090ull, 8).Set(0x12, 0x83),
      {"01/02/2003"}));
  // The low doubleword is printed first. 90h has bits 4 and 7 set, which are ISA and PCI; bits 5
  // and 6, MCA and EISA, are clear.
  EXPECT_TRUE(Contains(extended,
                       "  BIOS Release Date:    01/02/2003\n"
                       "  BIOS ROM Size:        1M\n"
                       "  BIOS Characteristics: 00000090h 0000000Ch\n"
                       "    ISA Supported:        Yes\n"
                       "    MCA Supported:        No\n"
                       "    EISA Supported:       No\n"
                       "    PCI Supported:        Yes\n"))
      << extended;
  // 83h has bits 0, 1 and 7 set: ACPI, USB legacy and, checked below as the last line of the
  // block, the smart battery. Bit 2, AGP, is clear.
  EXPECT_TRUE(Contains(extended,
                       "  BIOS Characteristics Extension Byte 1: 83h\n"
                       "    ACPI Supported:       Yes\n"
                       "    USB Legacy Supported: Yes\n"
                       "    AGP Supported:        No\n"))
      << extended;
  EXPECT_TRUE(extended.ends_with("    Smart Battery BIOS:   Yes\n")) << extended;
}

TEST(StructureDump, SystemAndEnclosureOfTheOldLengths) {
  // Length 19h ends with the wake-up type at 18h, so that line has to close the block. The UUID
  // bytes are left zero, and the UUID line is expected with nothing after its colon.
  const std::string system = Dump(test::Structure(1, 1, Fields(0x19).Set(0x04, 1).Set(0x18, 6), {"Maker"}));
  EXPECT_TRUE(
      system.ends_with("  Manufacturer:         'Maker'\n"
                       "  Product Name:         (none)\n"
                       "  Version:              (none)\n"
                       "  Serial Number:        (none)\n"
                       "  UUID:\n"
                       "  Wake-up Type:         Power Switch\n"))
      << system;
  // The type byte 8Ah is two values: bit 7 says that a lock is present and the remaining 0Ah is
  // the notebook. Thermal state 9 is outside the named states, so the dump shows its number.
  // Length 0Dh ends with the security status at 0Ch.
  const std::string enclosure = Dump(test::Structure(
      3, 3, Fields(0x0D).Set(0x05, 0x8A).Set(0x09, 3).Set(0x0A, 4).Set(0x0B, 9).Set(0x0C, 3)));
  EXPECT_TRUE(
      enclosure.ends_with("  Type:                 Notebook, Chassis Lock: Present\n"
                          "  Version:              (none)\n"
                          "  Serial Number:        (none)\n"
                          "  Asset Tag Number:     (none)\n"
                          "  Bootup State:         Safe\n"
                          "  Power Supply State:   Warning\n"
                          "  Thermal State:        Unknown Chassis State (9)\n"
                          "  Security Status:      None\n"))
      << enclosure;
}

TEST(StructureDump, MemoryControllerAndModules) {
  // The slot count at 0Eh decides where the last field lies: two handles of two bytes from 0Fh end
  // at 12h, so the enabled error correction is at 13h. Changing the count means moving that byte
  // and the length with it.
  const Fields controller = Fields(0x14)
                                .Set(0x04, 3)
                                .Set(0x05, 4)
                                .Set(0x06, 3)
                                .Set(0x07, 3)
                                .Set(0x08, 0x8A)
                                .Set(0x09, 0x0C, 2)
                                .Set(0x0B, 0x0084, 2)
                                .Set(0x0D, 0x02)
                                .Set(0x0E, 2)
                                .Set(0x0F, 0x0006, 2)
                                .Set(0x11, 0x0007, 2)
                                .Set(0x13, 0x08);
  // The module size is a power of two in megabytes with bit 7 for double bank: 8Ah leaves 10, and
  // 2 to the 10th MB is 1 GB. Speeds and types are bit sets, listed from the lowest bit: 000Ch has
  // bits 2 and 3, 0084h bits 2 and 7.
  EXPECT_EQ(Dump(test::Structure(5, 0x0005, controller)),
            "Memory Controller Information\n"
            "  Type:                                5\n"
            "  Length:                              14h\n"
            "  Handle:                              0005h (5t)\n"
            "  Error Detecting Method:              03h (None)\n"
            "  Error Correcting Capability:         04h (None)\n"
            "  Supported Interleave:                03h (One Way Interleave)\n"
            "  Current Interleave:                  03h (One Way Interleave)\n"
            "  Maximum Memory Module Size:          8Ah (1 GB, Double bank)\n"
            "  Supported Speeds:                    000Ch (70 Ns, 60 Ns)\n"
            "  Supported Memory Types:              0084h (Standard, SIMM)\n"
            "  Memory Module Voltage:               02h (3.3V)\n"
            "  Number of Associated Memory Slots:   02h\n"
            "  Memory Module Configuration Handles: 06h 07h \n"
            "  Enabled Error Correcting Capability: 08h (Single Bit Error Correcting)\n");
  // The two sizes differ in bit 7 alone: 89h and 09h both give 2 to the 9th, 512 MB, but the first
  // is double bank. The bank byte 01h holds a RAS number in each half, 0 and 1.
  const Fields module = Fields(0x0C)
                            .Set(0x04, 1)
                            .Set(0x05, 0x01)
                            .Set(0x06, 60)
                            .Set(0x07, 0x0100, 2)
                            .Set(0x09, 0x89)
                            .Set(0x0A, 0x09)
                            .Set(0x0B, 0x02);
  // The comparison starts after the header lines, which other tests check. The memory type is
  // printed without padding, so 0100h shows as 100h.
  EXPECT_TRUE(Dump(test::Structure(6, 6, module, {"DIMM0"}))
                  .ends_with("  Socket Designation:     'DIMM0'\n"
                             "  Bank Connections:       01h (RAS 0, RAS 1)\n"
                             "  Current Speed:          60 Ns\n"
                             "  Current Memory Type:    100h (DIMM)\n"
                             "  Installed Size:         89h (512 MB - Double Bank)\n"
                             "  Enabled Size:           09h (512 MB)\n"
                             "  Error Status:           02h (Errors: Cor-Yes; UnCor-None)\n"));
}

TEST(StructureDump, CacheSlotsAndOnBoardDevices) {
  // Configuration 02A9h by its bits: 0 to 2 hold 1, the level counted from zero, so L2; bit 3 is
  // socketed; bits 5 and 6 hold 1, external; bit 7 is enabled; bits 8 and 9 hold 2, varies. In the
  // sizes bit 15 selects 64K units, so 8004h is 4 times 64K, or 256 K.
  const Fields cache = Fields(0x13)
                           .Set(0x05, 0x02A9, 2)
                           .Set(0x07, 0x8004, 2)
                           .Set(0x09, 0x8004, 2)
                           .Set(0x0B, 0x18, 2)
                           .Set(0x10, 5)
                           .Set(0x11, 5)
                           .Set(0x12, 7);
  // Labels and spacing are compared byte for byte, so a change to the dump's wording needs the
  // same change here. The speed and the current SRAM type were left zero to show their texts for
  // an unset value.
  EXPECT_TRUE(Dump(test::Structure(7, 7, cache))
                  .ends_with("  Socket Designation:  (none)\n"
                             "  Cache Configuration: 02A9h (L2; Socketed; External; Enabled; Varies)\n"
                             "  Maximum Cache Size:  8004h (256 K)\n"
                             "  Installed Size:      8004h (256 K)\n"
                             "  Supported SRAM Type: 0018h (Burst, Pipeline Burst)\n"
                             "  Current SRAM Type:   0000h (None)\n"
                             "  Cache Speed:         0 Ns (unknown)\n"
                             "  Error Correcion Type:Single-bit ECC\n"
                             "  System Cache Type:   Unified\n"
                             "  Associativity:       8-way Set-Associative\n"));
  const Fields slot = Fields(0x0D)
                          .Set(0x04, 1)
                          .Set(0x05, 6)
                          .Set(0x06, 5)
                          .Set(0x07, 3)
                          .Set(0x08, 4)
                          .Set(0x09, 0x0102, 2)
                          .Set(0x0B, 0x04)
                          .Set(0x0C, 0x01);
  // The slot ID is a word printed unpadded in hex, and the blanks after it belong to the expected
  // line.
  EXPECT_TRUE(Dump(test::Structure(9, 9, slot, {"PCI1"}))
                  .ends_with("  Slot Designation:     'PCI1'\n"
                             "  Slot Type:              06h (PCI)\n"
                             "  Slot Data Bus Width:    05h (32 bit)\n"
                             "  Current Usage:          03h (Available)\n"
                             "  Slot Length:            04h (Full Length)\n"
                             "  Slot ID:                102h     \n"
                             "  Slot Characteristics:   04h (Provides 3.3 Volts)\n"
                             "  Slot Characteristics 2: 01h (Supports PME#)\n"));
  // Devices are pairs of a type byte and a string number, and their count follows from the length:
  // (8 - 4) / 2 = 2. Bit 7 of the type is the enabled flag, so 83h is an enabled device of type 3
  // and 05h a disabled one of type 5. The second pair names string 0, hence "(none)".
  const Fields devices = Fields(0x08).Set(0x04, 0x83).Set(0x05, 1).Set(0x06, 0x05).Set(0x07, 0);
  EXPECT_EQ(Dump(test::Structure(10, 0x0A, devices, {"Onboard VGA"})),
            "On Board Devices Information\n"
            "  Type:                  10\n"
            "  Length:                08h\n"
            "  Handle:                000Ah (10t)\n"
            "  Device Type:           83h (Enabled, Video)\n"
            "  Description String:    'Onboard VGA'\n"
            "  Device Type:           05h (Disabled, Ethernet)\n"
            "  Description String:    (none)\n");
}

TEST(StructureDump, StringListsLanguagesAndGroups) {
  // The byte at 04h is the number of strings. The dump numbers its list from 0, although string
  // numbers in a structure start at 1.
  EXPECT_TRUE(Dump(test::Structure(11, 1, Fields(5).Set(4, 2), {"one", "two"}))
                  .ends_with("  Number of OEM Strings: 2\n    0) 'one'\n    1) 'two'\n"));
  EXPECT_TRUE(Dump(test::Structure(12, 1, Fields(5).Set(4, 1), {"J1: short"}))
                  .ends_with("  Number of System Configuration Options Strings: 1\n    0) 'J1: short'\n"));
  // The current language at 15h is a string number from 1, so 2 is the entry that the list shows
  // as 1). Its name in words comes from the language and country parts of the string.
  const Fields languages = Fields(0x16).Set(0x04, 2).Set(0x15, 2);
  EXPECT_TRUE(Dump(test::Structure(13, 1, languages, {"en|US|iso8859-1", "fr|CA|iso8859-1"}))
                  .ends_with("  Current Language:                2, fr|CA|iso8859-1 (French, Canada)\n"
                             "  Number of Installable Languages: 2\n"
                             "     0) en|US|iso8859-1\n"
                             "     1) fr|CA|iso8859-1\n"));
  // The current language points past the one string there is, so the number is kept, the string
  // stays empty and the remark takes the place of the language name.
  EXPECT_TRUE(Contains(Dump(test::Structure(13, 1, Fields(0x16).Set(0x04, 1).Set(0x15, 2), {"enUS"})),
                       "  Current Language:                2,  (Invalid Current Language)\n"));
  // Length 8 leaves room for one item after the name: a type byte at 05h and a handle word at 06h.
  EXPECT_TRUE(
      Dump(test::Structure(14, 1, Fields(0x08).Set(0x04, 1).Set(0x05, 4).Set(0x06, 0x0400, 2), {"CPUs"}))
          .ends_with("  Group name:                1, CPUs\n"
                     "  Item Type:                 4\n"
                     "  Item Handle:               0400h\n"));
}

TEST(StructureDump, EventLogDescriptors) {
  // Three descriptors of two bytes start at 17h and end exactly at the length: 17h + 3 * 2 = 1Dh.
  // The count at 15h, the size at 16h and the length have to change together.
  const Fields log = Fields(0x1D)
                         .Set(0x04, 0x0400, 2)
                         .Set(0x06, 0, 2)
                         .Set(0x08, 0x10, 2)
                         .Set(0x0A, 3)
                         .Set(0x0B, 0x01)
                         .Set(0x0C, 0xDEADBEEF, 4)
                         .Set(0x10, 0xFFE00000, 4)
                         .Set(0x14, 1)
                         .Set(0x15, 3)
                         .Set(0x16, 2)
                         .Set(0x17, 0x0102, 2)
                         .Set(0x19, 0x0304, 2)
                         .Set(0x1B, 0x1716, 2);
  // Each descriptor was set as a little-endian word, so 0102h is stored, and printed, as 02h 01h.
  // Status 01h has the valid bit set and the full bit clear.
  EXPECT_TRUE(Dump(test::Structure(15, 1, log))
                  .ends_with("  Log Area Length:                  1024 (400h)\n"
                             "  Log Header Start Offset:          0 (00h)\n"
                             "  Log Data Start Offset:            16 (10h)\n"
                             "  Access Method:                    3\n"
                             "  Log Status:                       01h (Log Area: Not Full, Valid)\n"
                             "  Log Change Token:                 DEADBEEFh\n"
                             "  Access Method Address:            FFE00000h\n"
                             "  Log Header Format:                01h (Type 1 header)\n"
                             "  Number of Supported Log Type Descriptors: 03h\n"
                             "  Length of each Log Type Descriptor:       02h\n"
                             "  List of Supported Event Log Type Descriptors:\n"
                             "    02h 01h\n"
                             "    04h 03h\n"
                             "    16h 17h\n"));
}

TEST(StructureDump, MemoryDeviceWithoutASerialNumberString) {
  // The serial number's string number at 18h stays 0. Memory type 1Ah has no name in the dump and
  // has to appear with its number.
  const Fields device = Fields(0x1B)
                            .Set(0x04, 0x1000, 2)
                            .Set(0x06, 0xFFFE, 2)
                            .Set(0x08, 72, 2)
                            .Set(0x0A, 64, 2)
                            .Set(0x0C, 0x4000, 2)
                            .Set(0x0E, 9)
                            .Set(0x10, 1)
                            .Set(0x11, 2)
                            .Set(0x12, 0x1A)
                            .Set(0x13, 0x0080, 2);
  // The size word is printed as it is stored, 4000h or 16384, with no unit. An unset serial number
  // gives "(string too long)" here, not the "(none)" of other string fields.
  EXPECT_TRUE(Dump(test::Structure(17, 0x1100, device, {"DIMM 0", "BANK 0"}))
                  .ends_with("  Memory Array Handle:             1000\n"
                             "  Memory Error Information Handle: FFFE\n"
                             "  Total Width:                     72 (0048h)\n"
                             "  Data Width:                      64 (0040h)\n"
                             "  Size:                            16384 (4000h)\n"
                             "  Form Factor:                     DIMM\n"
                             "  Device Set:                      0000h\n"
                             "  Device Locator:                  DIMM 0\n"
                             "  Bank Locator:                    BANK 0\n"
                             "  Memory Type:                     Unknown Memory Type (1A)\n"
                             "  Type Detail:                     0080h\n"
                             "  Serial Number:                   (string too long)\n"));
}

TEST(StructureDump, OemStructuresByTheirDescription) {
  // The description string named at 04h picks the layout of an OEM structure. The handle and the
  // area size are set as single bytes, at 05h and 0Bh; with their top bit set they are expected
  // with FFh as upper byte, 85h as FF85h and 80h as FF80h.
  const std::string spd = Dump(
      test::Structure(130, 0x82, Fields(0x0C).Set(0x04, 1).Set(0x05, 0x85).Set(0x07, 0x12).Set(0x0B, 0x80),
                      {"Processor SPD"}));
  EXPECT_TRUE(
      spd.ends_with("  Handle:               0082h (130t)\n"
                    "  Description:          Processor SPD\n"
                    "  Processor Device Handle:FF85h\n"
                    "  SPD Area Pointer:     00000012h\n"
                    "  SPD Area Size:        FF80h\n"))
      << spd;
  // The counterpart for memory, with its own label; a handle byte with the top bit clear, 07h, is
  // expected as 0007h.
  EXPECT_TRUE(
      Contains(Dump(test::Structure(128, 1, Fields(0x0C).Set(0x04, 1).Set(0x05, 0x07), {"Memory SPD"})),
               "  Memory Device Handle: 0007h\n"));
  // Slot records of four bytes start at 08h, and the length gives their number: (10h - 8) / 4 = 2.
  // Each is set as one doubleword whose low byte comes first, so 04030201h is slot 1, bus 2,
  // device 3, characteristics 4.
  const std::string alert = Dump(test::Structure(129, 1,
                                                 Fields(0x10)
                                                     .Set(0x04, 1)
                                                     .Set(0x05, 2)
                                                     .Set(0x06, 2)
                                                     .Set(0x07, 0x0F)
                                                     .Set(0x08, 0x04030201, 4)
                                                     .Set(0x0C, 0x08070605, 4),
                                                 {"Alert on LAN", "ID-7"}));
  EXPECT_TRUE(
      alert.ends_with("  Description:          Alert on LAN\n"
                      "  Structure Version:    02h\n"
                      "  System ID:            ID-7\n"
                      "  Attributes:           0Fh\n"
                      "  ------------\n"
                      "  Slot Number:          01h\n"
                      "  PCI Bus Number:       02h\n"
                      "  PCI Device Number:    03h\n"
                      "  Slot Characteristics: 04h\n"
                      "  ------------\n"
                      "  Slot Number:          05h\n"
                      "  PCI Bus Number:       06h\n"
                      "  PCI Device Number:    07h\n"
                      "  Slot Characteristics: 08h\n"))
      << alert;
  // An unrecognised description leaves the block at its header lines; not even the description is
  // printed.
  EXPECT_TRUE(Dump(test::Structure(131, 1, Fields(0x08).Set(0x04, 1), {"alert on lan"}))
                  .ends_with("  Handle:               0001h (1t)\n"))
      << "descriptions compare with their letter case";
}

TEST(StructureDump, TypesWithoutALayoutShowTheirHeader) {
  // The title comes from the code 1000 that stands for an unknown type, while the Type line keeps
  // the type byte, 126. The FFh in the formatted area must leave no trace in the block.
  EXPECT_EQ(Dump(test::Structure(126, 0x2A, Fields(8).Set(4, 0xFF))),
            "Unknown Type Structure (1000)\n"
            "  Type:                 126\n"
            "  Length:               08h\n"
            "  Handle:               002Ah (42t)\n");
  // A structure of length 4 is nothing but its header, so there is no formatted area to read.
  EXPECT_EQ(Dump(test::EndOfTable(0xFEFF)),
            "End-of-Table\n"
            "  Type:                 127\n"
            "  Length:               04h\n"
            "  Handle:               FEFFh (65279t)\n");
  EXPECT_TRUE(Dump(test::Structure(32, 1, Fields(0x0B).Set(0x0A, 0x05)))
                  .ends_with("  BootStatus:                      05h\n"));
  // The device count at 06h is 1, and one device takes three bytes, the load at 07h and the handle
  // word at 08h, which fills the length: 7 + 3 = 0Ah. The tab in the channel load label is part of
  // the expected text.
  EXPECT_TRUE(
      Dump(test::Structure(
               37, 1, Fields(0x0A).Set(0x04, 3).Set(0x05, 2).Set(0x06, 1).Set(0x07, 4).Set(0x08, 0x33, 2)))
          .ends_with("  Channel Type:                    03h (RamBus)\n"
                     "  Maximum Channel Load:\t           02h\n"
                     "  Memory Device Count:             01h\n"
                     "  Memory Device Load:              04h\n"
                     "  Memory Device Handle:            0033h\n"));
}

// Each structure of a real table, titled and dumped as the dump tool prints
// it, against the recorded dump of that table.
TEST(StructureDump, RealTablesAsRecorded) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  // Each name needs two files: the dump in the shared folder and the recorded text in the
  // project's own fixtures.
  for (const char* name : {"qemu-pc-i440fx-sm28", "hw-toshiba-satellite-pro-l70a-sm27"}) {
    CMemoryImage image = CMemoryImage::FromDumpFile(test::FixtureFile(name, ".dump-bin"));
    CNullDebugLog log;
    CDmiReader reader(image, log);
    // Here an ASSERT is possible, as a test body returns nothing; a table that does not load ends
    // the test before its structures are walked.
    ASSERT_TRUE(reader.Load()) << name;
    reader.BeginSearch(-1);
    std::string text;
    const uint8_t* structure = nullptr;
    // -1 as a result marks the end of the table, unlike the -1 given to BeginSearch. The number in
    // the title line is the type code, so an unknown type would show 1000 there.
    for (int code; (code = reader.NextStructure(structure)) != -1;)
      text += "Structure: " + StructureTypeName(code) + " (Type " + std::to_string(code) + ")\n" +
              DumpStructure(reader, code, structure);
    EXPECT_EQ(text, test::ReadBytes(std::string(TREVLO_FIXTURES_DIR) + "smbios-dump/" + name + ".txt"))
        << name;
  }
}

}  // namespace
}  // namespace trevlo
