// The table reader: the entry point search, the copy and the walk, over small
// hand-made tables and over real firmware memory.
#include <gtest/gtest.h>

#include "platform/TextUtil.h"
#include "smbios/DmiReader.h"
#include "tests/smbios/SmbiosFixtures.h"
#include "tests/smbios/SyntheticTable.h"

namespace trevlo {
namespace {

using test::EndOfTable;
using test::Structure;

// Counts what the reader asks of the memory and refuses one step on demand.
class StepMemory final : public IPhysicalMemory {
 public:
  // Takes the image by value and moves it in, so each StepMemory owns its bytes and its count of
  // open mappings, and nothing carries over from one test case to the next.
  explicit StepMemory(CMemoryImage image) : m_image(std::move(image)) {}
  bool InitializeWinIo() override { return !failInit; }
  const uint8_t* MapPhysToLin(uint64_t address, uint32_t size, uint32_t& handle) override {
    // The window address picks failWindow and any other address failTable, so the two mappings of
    // a load can be refused separately. The refusal comes before the image is asked, so a refused
    // mapping never adds to OpenMappings().
    if (address == kFirmwareWindowAddress ? failWindow : failTable) return nullptr;
    return m_image.MapPhysToLin(address, size, handle);
  }
  bool UnmapPhysicalMemory(uint32_t handle, const uint8_t* linear) override {
    return m_image.UnmapPhysicalMemory(handle, linear);
  }
  // Counts calls instead of setting a flag, so the tests can tell one shutdown from two, and a
  // destructor that shuts down again after Unload from one that does not.
  void ShutdownWinIo() override { ++shutdowns; }
  bool InstallWinIoDriver(const std::string&, bool) override { return false; }
  bool RemoveWinIoDriver() override { return false; }
  size_t OpenMappings() const { return m_image.OpenMappings(); }

  bool failInit = false, failWindow = false, failTable = false;
  int shutdowns = 0;

 private:
  CMemoryImage m_image;
};

// The types a walk gives, in order.
std::vector<int> Walk(CDmiReader& reader, int type = -1) {
  std::vector<int> types;
  // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
  EXPECT_TRUE(reader.BeginSearch(type));
  const uint8_t* structure = nullptr;
  for (int code; (code = reader.NextStructure(structure)) != -1;) types.push_back(code);
  // The call that returns -1 must also reset the pointer, so a caller cannot go on reading the
  // structure found before it.
  EXPECT_EQ(structure, nullptr);
  return types;
}

// The log of a whole load of the 18-byte table used below. The allocation is twice the table
// length, 2 x 18 = 36 bytes, while only 18 are copied, and the table is unmapped before the
// window.
constexpr const char* kLoadedLog =
    "\t\tLoading WinIO driver...OK.\n"
    "\t\tMapping low memory address 0xF0000 to 0xFFFFF into linear address range...OK\n"
    "\t\tCopying this memory range to buffer...OK.\n"
    "\t\tSearching Pnp BIOS Header in buffer...OK.\n"
    "\t\tAllocating 36 bytes memory buffer for DMI Table Structures...OK\n"
    "\t\tMapping DMI Tables from low memory address 0x100000 into linear address range...OK\n"
    "\t\tCopying 18 bytes DMI Table Structures to buffer...OK\n"
    "\t\tUnmapping DMI Tables from linear address range...OK\n"
    "\t\tUnmapping 0xF0000 to 0xFFFFF low memory from linear address range...OK.\n";

// Runs a full load and then one load for each refused step. The expected log ends at the step that
// failed, so comparing the whole text also proves that no later step was tried.
TEST(DmiReaderLoad, EachStepLogsAndEveryMappingIsUndone) {
  const std::string table = Structure(0, 0, {1, 2, 0, 0, 3}, {"V"}) + EndOfTable();
  // The expected log has sizes written into it, so the table must stay at 18 bytes: 4 of header, 5
  // of data, "V" with its NUL and the closing NUL make 12, and the End-of-Table structure adds 6.
  ASSERT_EQ(table.size(), 18u);
  const struct {
    bool failInit, failWindow, failTable;
    // Loaded and searchable are separate because they differ when the table cannot be mapped: Load
    // fails, yet the buffer already exists, so BeginSearch succeeds and the walk finds nothing.
    bool loaded, searchable;
    const char* log;
  } cases[] = {
      {false, false, false, true, true, kLoadedLog},
      {true, false, false, false, false, "\t\tLoading WinIO driver...Failed !\n"},
      {false, true, false, false, false,
       "\t\tLoading WinIO driver...OK.\n"
       "\t\tMapping low memory address 0xF0000 to 0xFFFFF into linear address range...Failed !\n"},
      // The copy stays allocated, empty, until the unload.
      {false, false, true, false, true,
       "\t\tLoading WinIO driver...OK.\n"
       "\t\tMapping low memory address 0xF0000 to 0xFFFFF into linear address range...OK\n"
       "\t\tCopying this memory range to buffer...OK.\n"
       "\t\tSearching Pnp BIOS Header in buffer...OK.\n"
       "\t\tAllocating 36 bytes memory buffer for DMI Table Structures...OK\n"
       "\t\tMapping DMI Tables from low memory address 0x100000 into linear address range...Failed !\n"},
  };
  for (const auto& c : cases) {
    // A new memory for each case keeps the shutdown count starting at zero, which the exact counts
    // below rely on.
    StepMemory memory(test::ImageOf(table));
    memory.failInit = c.failInit;
    memory.failWindow = c.failWindow;
    memory.failTable = c.failTable;
    CMemoryDebugLog log;
    CDmiReader reader(memory, log);
    EXPECT_EQ(reader.Load(), c.loaded) << c.log;
    EXPECT_EQ(log.Text(), c.log);
    // In the failed table case the window had been mapped, and its log has no unmapping line. This
    // count is what shows that the window was given back all the same.
    EXPECT_EQ(memory.OpenMappings(), 0u) << c.log;
    EXPECT_EQ(memory.shutdowns, 0) << "the driver stays initialised until the unload";
    EXPECT_EQ(reader.BeginSearch(-1), c.searchable) << c.log;
    if (c.searchable) {
      EXPECT_EQ(Walk(reader), (c.loaded ? std::vector<int>{0, 127} : std::vector<int>{}));
    }
    reader.Unload();
    // Holds for the failed loads too, even the one where the driver did not initialise: Unload
    // shuts down whatever Load achieved.
    EXPECT_EQ(memory.shutdowns, 1);
    EXPECT_FALSE(reader.BeginSearch(-1));
  }
}

// The count goes to 1 when a loaded reader is destroyed, and to 2 when Unload is called on a
// reader that never loaded. It stays at 2 through that reader's destructor and through a reader
// that did nothing.
TEST(DmiReaderLoad, TheDestructorReleasesAHeldCopyAndUnloadAlwaysShutsDown) {
  StepMemory memory(test::ImageOf(EndOfTable()));
  CNullDebugLog log;
  {
    CDmiReader reader(memory, log);
    ASSERT_TRUE(reader.Load());
  }
  EXPECT_EQ(memory.shutdowns, 1);
  {
    CDmiReader reader(memory, log);
    reader.Unload();
  }
  EXPECT_EQ(memory.shutdowns, 2);
  {
    CDmiReader reader(memory, log);  // nothing held: the destructor leaves the driver alone
  }
  EXPECT_EQ(memory.shutdowns, 2);
}

// Where entry points lie in the window decides which one is used.
TEST(DmiReaderLoad, TheFirstValidLegacyEntryPointWinsAndSmbios3IsTheFallback) {
  // The first structure's type marks the table, 1 for A and 2 for B, so the first type of a walk
  // tells which entry point the reader followed.
  const std::string tableA = Structure(1, 0xA, {}) + EndOfTable();
  const std::string tableB = Structure(2, 0xB, {}) + EndOfTable();
  std::string broken = test::LegacyEntryPoint(0x200000, static_cast<uint16_t>(tableB.size()));
  // Raising a single byte by one changes the byte sum by one, so the anchor still matches and only
  // the checksum can turn this entry point down.
  broken[5] = static_cast<char>(broken[5] + 1);
  const auto legacyA = test::LegacyEntryPoint(0x100000, static_cast<uint16_t>(tableA.size()));
  const auto legacyB = test::LegacyEntryPoint(0x200000, static_cast<uint16_t>(tableB.size()));
  const auto smbios3A = test::Smbios3EntryPoint(0x100000, static_cast<uint32_t>(tableA.size()));
  const auto smbios3B = test::Smbios3EntryPoint(0x200000, static_cast<uint32_t>(tableB.size()));
  std::string smbios3Broken = smbios3B;
  // Byte 0x10 is the lowest byte of the table address, which is 0 for 0x200000. Setting it to 1
  // without correcting the checksum makes the sum wrong by one.
  smbios3Broken[0x10] = 1;
  const struct {
    const char* what;
    // An initializer_list only points at its elements. The arrays behind these lists live as long
    // as cases, so a row must be used in place or by reference and not copied somewhere that
    // outlives it.
    std::initializer_list<std::pair<size_t, std::string>> window;
    int firstType;  // -1: nothing loaded
    // A fragment to be found in the log, not the whole log. Where it runs on into the Allocating
    // line, it also shows which search came last before the table was fetched.
    const char* search;
  } cases[] = {
      {"lower legacy wins", {{0x300, legacyB}, {0x200, legacyA}}, 1, "buffer...OK.\n\t\tAllocating"},
      {"bad checksum is passed over", {{0x10, broken}, {0x200, legacyA}}, 1, "buffer...OK.\n"},
      {"legacy beats a lower SMBIOS 3", {{0x10, smbios3B}, {0x200, legacyA}}, 1, "buffer...OK.\n"},
      {"SMBIOS 3 when no legacy",
       {{0x10, broken}, {0x200, smbios3A}},
       1,
       "Searching Pnp BIOS Header in buffer...None.\n"
       "\t\tSearching SMBIOS 3 Entry Point (_SM3_) in buffer...OK.\n\t\tAllocating"},
      {"SMBIOS 3 checksum", {{0x200, smbios3Broken}}, -1, "(_SM3_) in buffer...Not found !\n"},
      {"nothing", {}, -1, "Searching Pnp BIOS Header in buffer...None.\n"},
  };
  for (const auto& c : cases) {
    CMemoryImage image;
    image.Place(kFirmwareWindowAddress, test::Window(c.window));
    image.Place(0x100000, test::Bytes(tableA));
    // Both tables are present in every case, so following the wrong entry point loads the wrong
    // table and shows up in the first type, instead of merely failing to load.
    image.Place(0x200000, test::Bytes(tableB));
    CMemoryDebugLog log;
    CDmiReader reader(image, log);
    EXPECT_EQ(reader.Load(), c.firstType != -1) << c.what;
    EXPECT_NE(log.Text().find(c.search), std::string::npos) << c.what << "\n" << log.Text();
    EXPECT_EQ(image.OpenMappings(), 0u) << c.what;
    if (c.firstType != -1) {
      EXPECT_EQ(Walk(reader).front(), c.firstType) << c.what;
    }
  }
}

TEST(DmiReaderLoad, TheLastByteOfTheWindowIsNotCopied) {
  // "_DMI" ending at the window's 65,534th byte: the zero-filled rest of the
  // copy completes the checksum, and the window's last byte is never read.
  std::string anchor = "_DMI";
  // The four characters add up to 0x139, so the fifth byte is 0x100 - 0x39 = 0xC7 and the sum
  // becomes 0x200, which is zero in one byte. The anchor then fills offsets 65530 to 65534.
  anchor += static_cast<char>(0x100 - (0x5F + 0x44 + 0x4D + 0x49) % 0x100);
  auto window = test::Window({{65530, anchor}});
  // If this byte were copied too, the sum would be 1 instead of 0 and the entry point would be
  // passed over, so the OK in the log depends on its being left out.
  window[65535] = 0x01;
  CMemoryImage image;
  image.Place(kFirmwareWindowAddress, window);
  CMemoryDebugLog log;
  CDmiReader reader(image, log);
  // The entry point is accepted, but its length and address come from the zero fill. Nothing is
  // placed at address 0, so the load fails at the mapping step.
  EXPECT_FALSE(reader.Load());
  EXPECT_NE(log.Text().find("Searching Pnp BIOS Header in buffer...OK.\n"
                            "\t\tAllocating 0 bytes memory buffer for DMI Table Structures...OK\n"
                            "\t\tMapping DMI Tables from low memory address 0x0 into"),
            std::string::npos)
      << log.Text();
}

TEST(DmiReaderLoad, Smbios3TablesAnywhereAndOfAnySensibleSize) {
  const std::string table = Structure(3, 1, {0, 9}) + EndOfTable();
  {
    CMemoryImage image;
    // The address lies above 4 GB, so it survives only if all 64 bits of it are carried from the
    // entry point to the mapping call and into the log.
    image.Place(kFirmwareWindowAddress,
                test::Window(
                    {{0x40, test::Smbios3EntryPoint(0x1234500000ull, static_cast<uint32_t>(table.size()))}}));
    image.Place(0x1234500000ull, test::Bytes(table));
    CMemoryDebugLog log;
    CDmiReader reader(image, log);
    ASSERT_TRUE(reader.Load()) << log.Text();
    EXPECT_NE(log.Text().find("from low memory address 0x1234500000 into"), std::string::npos);
    EXPECT_EQ(Walk(reader), (std::vector<int>{3, 127}));
  }
  {
    // A 32-bit size field that would make the copy 8 GB is refused.
    CMemoryImage image;
    image.Place(kFirmwareWindowAddress,
                test::Window({{0x40, test::Smbios3EntryPoint(0x100000, 0xFFFFFFF0u)}}));
    CMemoryDebugLog log;
    CDmiReader reader(image, log);
    EXPECT_FALSE(reader.Load());
    // Twice 0xFFFFFFF0 is 8589934560, which does not fit in 32 bits, so the doubling has to be
    // done in a wider type. A wrapped product would be 0xFFFFFFE0, and the log would show that
    // instead.
    EXPECT_TRUE(log.Text().ends_with(
        "Allocating 8589934560 bytes memory buffer for DMI Table Structures...Failed !\n"))
        << log.Text();
    EXPECT_EQ(image.OpenMappings(), 0u);
    // Unlike a failed table mapping, a refused allocation leaves no buffer, so a search cannot
    // even begin.
    EXPECT_FALSE(reader.BeginSearch(-1));
  }
}

// The SMBIOS 3 size is a maximum: the table is what the memory holds of it,
// up to the end of its End-of-Table structure; the legacy length is exact.
TEST(DmiReaderLoad, AnSmbios3TableEndsWithItsEndOfTableOrTheBytesThereAre) {
  // This table is 15 bytes: 4 of header, "CPU" with its NUL and the closing NUL make 9, and the
  // End-of-Table structure adds 6. Rows holding it under an SMBIOS 3 entry point expect that
  // length, whatever the maximum says.
  const std::string table = Structure(4, 1, {}, {"CPU"}) + EndOfTable();
  const std::string after = Structure(2, 2, {}, {"not the table's"});
  const struct {
    const char* what;
    std::string held;    // the bytes at the table address
    uint32_t maximum;    // the entry point's size
    bool smbios3;
    std::vector<int> walk;  // empty: no load
    // What TableLength() must give after the load: the bytes kept, not the size the entry point
    // states, and 0 when the load is refused. For example, two bare structures of 6 bytes under a
    // maximum of 0x8000 give 12.
    uint32_t length;
  } cases[] = {
      {"more follows the End-of-Table", table + after, static_cast<uint32_t>((table + after).size()), true,
       {4, 127}, static_cast<uint32_t>(table.size())},
      {"the maximum beyond the bytes", table, 0x8000, true, {4, 127}, static_cast<uint32_t>(table.size())},
      {"no End-of-Table: the bytes there are", Structure(4, 1, {}) + Structure(3, 2, {}), 0x8000, true, {4, 3},
       12},
      {"an End-of-Table whose strings run past the bytes",
       Structure(4, 1, {}) + std::string("\x7F\x04\0\0AB", 6), 0x8000, true, {4, 127}, 12},
      {"nothing at the address", "", 0x8000, true, {}, 0},
      {"legacy: past the End-of-Table to the length", table + after,
       static_cast<uint32_t>((table + after).size()), false, {4, 127, 2},
       static_cast<uint32_t>((table + after).size())},
      {"legacy: the length beyond the bytes", table, 0x100, false, {}, 0},
  };
  for (const auto& c : cases) {
    CMemoryImage image;
    const std::string entry = c.smbios3 ? test::Smbios3EntryPoint(0x100000, c.maximum)
                                        : test::LegacyEntryPoint(0x100000, static_cast<uint16_t>(c.maximum));
    image.Place(kFirmwareWindowAddress, test::Window({{0x40, entry}}));
    // With no bytes held, the address is left without any range, so the mapping itself is refused,
    // and not a mapped but empty table.
    if (!c.held.empty()) image.Place(0x100000, test::Bytes(c.held));
    CMemoryDebugLog log;
    CDmiReader reader(image, log);
    EXPECT_EQ(reader.Load(), !c.walk.empty()) << c.what << "\n" << log.Text();
    EXPECT_EQ(image.OpenMappings(), 0u) << c.what;
    EXPECT_EQ(reader.TableLength(), c.length) << c.what;
    if (c.walk.empty()) {
      EXPECT_TRUE(log.Text().ends_with("into linear address range...Failed !\n")) << c.what << log.Text();
      // The checks below need a loaded table: the walk, the count of copied bytes and the
      // End-of-Table structure.
      continue;
    }
    EXPECT_EQ(Walk(reader), c.walk) << c.what;
    EXPECT_NE(log.Text().find(Format("address 0x100000 into linear address range...OK\n"
                                     "\t\tCopying %u bytes DMI Table Structures to buffer...OK\n",
                                     c.length)),
              std::string::npos)
        << c.what << "\n" << log.Text();
    // What follows an SMBIOS 3 table is not read as its strings: the string
    // skipping runs into zeros.
    const uint8_t* last = nullptr;
    reader.BeginSearch(127);
    reader.NextStructure(last);
    // Keeps the read to rows where last is sure to point at an End-of-Table structure. In the row
    // that has none, the search for 127 ends with a null pointer.
    if (c.smbios3 && c.held.starts_with(table)) {
      EXPECT_EQ(reader.GetString(2, last), "(null string)") << c.what;
    }
  }
}

class DmiReaderWalk : public ::testing::Test {
 protected:
  // Loads the table; false when it cannot be loaded.
  void Load(const std::string& table) {
    m_image = test::ImageOf(table);
    m_reader = std::make_unique<CDmiReader>(m_image, m_log);
    // ASSERT_TRUE returns from Load alone. The calling test goes on after a failure, with a reader
    // whose load did not succeed.
    ASSERT_TRUE(m_reader->Load()) << m_log.Text();
  }
  // Starts a new search each time, so it can be called in any order, but it also discards the
  // position of a search in progress. The result is null when the table has no such type.
  const uint8_t* First(int type) {
    EXPECT_TRUE(m_reader->BeginSearch(type));
    const uint8_t* structure = nullptr;
    m_reader->NextStructure(structure);
    return structure;
  }

  CMemoryImage m_image;
  CMemoryDebugLog m_log;
  // The reader uses m_image and m_log by reference and calls the memory from its destructor. It is
  // declared last so that it is destroyed first, while both still exist.
  std::unique_ptr<CDmiReader> m_reader;
};

TEST_F(DmiReaderWalk, TypesAreFoundUpToTheTableLengthPastTheEndOfTable) {
  Load(Structure(4, 1, {}) + Structure(31, 2, {}) + Structure(126, 3, {}) + EndOfTable() +
       Structure(32, 4, {}) + Structure(17, 5, {}, {"A", "B"}));
  // Types 31 and 126 are both reported as 1000, while 32 keeps its number. The search below for
  // 126 still finds its structure, so the filter compares the type byte in the table and not the
  // reported code.
  EXPECT_EQ(Walk(*m_reader), (std::vector<int>{4, 1000, 1000, 127, 32, 17}));
  EXPECT_EQ(Walk(*m_reader, 17), (std::vector<int>{17}));
  EXPECT_EQ(Walk(*m_reader, 126), (std::vector<int>{1000}));
  EXPECT_EQ(Walk(*m_reader, 9), (std::vector<int>{}));
}

// A type 5 structure followed by a non-zero word has no string set; one of
// formatted length 0 would have size 0 and the walk would never move on:
// a structure shorter than its header ends the walk.
TEST_F(DmiReaderWalk, MemoryControllerSizesAndBrokenLengths) {
  // The formatted part is 4 + 11 = 15 bytes, followed by the two NULs of an empty string set.
  // Cutting those two off leaves the next structure's type and length, 06 04, right behind it,
  // which is the non-zero word.
  const std::string controller = Structure(5, 1, std::vector<uint8_t>(11, 0));
  const std::string bare = controller.substr(0, controller.size() - 2);  // no string set
  std::string empty = Structure(5, 2, {});
  empty[1] = 0;
  std::string shortHeader = Structure(8, 3, {});
  // One less than the 4 bytes of the header, the largest length that must still end the walk.
  shortHeader[1] = 3;
  const struct {
    std::string table;
    std::vector<int> types;
  } cases[] = {
      {controller + EndOfTable(), {5, 127}},
      {bare + Structure(6, 9, {}) + EndOfTable(), {5, 6, 127}},
      {Structure(0, 0, {}) + empty + Structure(6, 9, {}) + EndOfTable(), {0}},
      {Structure(0, 0, {}) + shortHeader + EndOfTable(), {0}},
  };
  for (const auto& c : cases) {
    Load(c.table);
    EXPECT_EQ(Walk(*m_reader), c.types);
    // Only the row with three types reaches its type 6 structure. In the row with the zero length
    // the type 6 lies behind the broken structure, so a filtered search must stop there as well.
    EXPECT_EQ(Walk(*m_reader, 6), (c.types.size() == 3 ? std::vector<int>{6} : std::vector<int>{}));
  }
}

TEST_F(DmiReaderWalk, ATableEndingInsideAStringSetEndsTheWalkAfterIt) {
  std::string table = Structure(1, 1, {1}, {"Maker"}) + Structure(2, 2, {1}, {"Board"});
  // Each structure takes 12 bytes, so 20 of 24 remain. The second starts at 12 and keeps its
  // header, its data byte and the three characters "Boa", without any NUL.
  table.resize(table.size() - 4);  // "Bo" left of the last string set
  Load(table);
  EXPECT_EQ(Walk(*m_reader), (std::vector<int>{1, 2}));
  const uint8_t* board = First(2);
  EXPECT_EQ(m_reader->GetString(1, board), "Boa") << "the zero half ends the string";
  // Offset 10 of this structure is byte 22 of a 20-byte table, which still falls inside the
  // 40-byte buffer. The next check goes past the buffer itself, where only a bounds check can give
  // zero.
  EXPECT_EQ(m_reader->Byte(board, 10), 0) << "fields beyond the table read zero";
  EXPECT_EQ(m_reader->Dword(board, 1u << 20), 0u) << "and beyond the copy too";
}

TEST_F(DmiReaderWalk, StringsByNumber) {
  // The two lengths lie on either side of the limit for a string that has to be skipped: after 254
  // characters the search goes on, after 255 it gives up.
  const std::string s254(254, 'x'), s255(255, 'y');
  Load(Structure(11, 1, {3}, {"one", s254, "three"}) + Structure(11, 2, {2}, {s255, "two"}) +
       Structure(12, 3, {0}) + EndOfTable());
  const uint8_t* first = First(11);
  EXPECT_EQ(m_reader->GetString(1, first), "one");
  EXPECT_EQ(m_reader->GetString(3, first), "three") << "254 characters are skipped";
  EXPECT_EQ(m_reader->GetString(4, first), "(null string)") << "the closing NUL of the set";
  // String 5 starts right after the closing NUL, at the second structure: type 0x0B, length 5, and
  // handle 2 stored low byte first. The handle's zero high byte ends the string.
  EXPECT_EQ(m_reader->GetString(5, first), "\x0B\x05\x02") << "runs on into the next structure's header";
  EXPECT_EQ(m_reader->GetString(0, first), "(string too long)");
  EXPECT_EQ(m_reader->GetString(-128, first), "(string too long)");
  // The search has to start again, because First gives only the first match. The second type 11
  // structure needs two calls in the same search.
  m_reader->BeginSearch(11);
  const uint8_t* second = nullptr;
  m_reader->NextStructure(second);
  m_reader->NextStructure(second);
  EXPECT_EQ(m_reader->GetString(2, second), "(string too long)") << "255 characters are too many";
  EXPECT_EQ(m_reader->GetString(1, second), std::string(255, 'y'))
      << "the string given is not length-checked";
  // This structure has no strings, so number 1 lands on the first NUL of the empty set and reads
  // as an empty string.
  EXPECT_EQ(m_reader->GetString(1, First(12)), "(null string)");
  EXPECT_EQ(m_reader->GetString(9, First(127)), "(string too long)") << "skipping stops at the table end";
}

TEST(DmiReaderNames, ChassisAndProcessorFamilies) {
  EXPECT_EQ(CDmiReader::ChassisTypeName(9), "LapTop");
  // 0x8A without its top bit is 0x0A, the code for Notebook.
  EXPECT_EQ(CDmiReader::ChassisTypeName(0x8A), "Notebook") << "the lock bit is ignored";
  EXPECT_EQ(CDmiReader::ChassisTypeName(23), "Rack Mount Chassis");
  EXPECT_EQ(CDmiReader::ChassisTypeName(0), "Unknown Chassis Type (0)");
  // The bit is removed before the unknown code is printed, and the number is in hexadecimal: 0x9E
  // becomes 1E. Unknown processor families are printed in decimal.
  EXPECT_EQ(CDmiReader::ChassisTypeName(0x9E), "Unknown Chassis Type (1E)");
  // Goes through every byte value, so codes with the lock bit set are covered too, and ties the
  // portable test to the names: a change to one without the other fails here.
  for (uint32_t code = 0; code < 256; ++code) {
    const std::string name = CDmiReader::ChassisTypeName(code);
    const bool portable =
        name == "Portable" || name == "LapTop" || name == "Notebook" || name == "SubNotebook";
    EXPECT_EQ(CDmiReader::IsPortableChassis(code), portable) << code;
  }
  EXPECT_EQ(CDmiReader::ProcessorFamilyName(0xB3), "Intel Xeon(TM)");
  // Only the low byte of the family counts, so 0x1B3 gives the same name as 0xB3.
  EXPECT_EQ(CDmiReader::ProcessorFamilyName(0x1B3), "Intel Xeon(TM)");
  EXPECT_EQ(CDmiReader::ProcessorFamilyName(251), "Intel i960");
  EXPECT_EQ(CDmiReader::ProcessorFamilyName(198), "Unknown Processor Familly (198)");
  EXPECT_EQ(CDmiReader::ProcessorFamilyName(0), "Unknown Processor Familly (0)");
}

// The F segment of real firmware (SeaBIOS): its code holds a "_DMI_" literal
// below the real entry point whose checksum fails, and the SMBIOS 3 machines
// have no legacy entry point at all.
TEST(DmiReaderFirmware, RealFirmwareSegments) {
  if (!test::HaveSmbiosFixtures()) GTEST_SKIP() << "no shared fixtures beside the project";
  const struct {
    const char* name;
    uint64_t tableAddress;
    const char* entryPoint;
  } cases[] = {
      {"qemu-pc-i440fx-sm28", 0xF59E0, "Searching Pnp BIOS Header in buffer...OK.\n"},
      {"qemu-q35-bigmem-sm28", 0x7FFFFCF0, "Searching Pnp BIOS Header in buffer...OK.\n"},
      {"qemu-q35-sm30", 0xF5940, "(_SM3_) in buffer...OK.\n"},
      {"qemu-pc-defaults-sm30", 0xF59F0, "(_SM3_) in buffer...OK.\n"},
  };
  for (const auto& c : cases) {
    const std::string table = test::FixtureFile(c.name, ".table");
    CMemoryImage image;
    image.Place(kFirmwareWindowAddress, test::Bytes(test::FixtureFile(c.name, ".fseg")));
    // Placed after the window because three of these addresses lie inside it, from 0xF0000 to
    // 0xFFFFF, and a later range covers an earlier one. The table read is then the fixture's own
    // table file.
    image.Place(c.tableAddress, test::Bytes(table));
    CMemoryDebugLog log;
    CDmiReader reader(image, log);
    ASSERT_TRUE(reader.Load()) << c.name << "\n" << log.Text();
    EXPECT_NE(log.Text().find(c.entryPoint), std::string::npos) << c.name << "\n" << log.Text();
    // The cast makes the argument match %llX on platforms where uint64_t is unsigned long.
    EXPECT_NE(log.Text().find(Format("address 0x%llX into", static_cast<unsigned long long>(c.tableAddress))),
              std::string::npos)
        << log.Text();
    EXPECT_EQ(reader.TableLength(), table.size());
    const auto decoded = test::ParseDecoderText(test::FixtureFile(c.name, ".dmidecode.txt"));
    // Compares the number of structures with the decoder's listing of the same firmware, so a walk
    // that stops early or loses its place shows up without a list of types for each machine.
    EXPECT_EQ(Walk(reader).size(), decoded.size()) << c.name;
  }
}

}  // namespace
}  // namespace trevlo
