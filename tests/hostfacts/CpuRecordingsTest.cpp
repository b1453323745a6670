// Every real processor recording, identified by the library's rules: vendor,
// CPUID family, model and stepping, name and L2 size.
#include <gtest/gtest.h>

#include <filesystem>

#include "hostfacts/CpuidRecording.h"
#include "hostfacts/HostFacts.h"
#include "tests/hostfacts/FakeSources.h"
#include "tests/support/RunProgram.h"

namespace trevlo {
namespace {

// One recording and the answers it must give. Both tests below walk the same table, first in
// process and then through the HostInfo program, so a changed rule shows up in both. A new
// recording needs a row here, or the count in the first test fails.
struct Expected {
  // The file name without folder and extension, which the loops add. Where it carries hexadecimal
  // digits, they are the processor signature that the next three numbers can be checked against.
  const char* file;
  // The vendor as the library words it. Unknown vendors do not blank the other answers: the
  // "iotel" row expects "Unknown Manufacturer" beside a full Xeon name and an L2 size of 256.
  const char* vendor;
  // The three lowest hexadecimal digits of the signature, without the extended family and model:
  // 00306a9 gives 6, 10, 9, and 0100f42 gives 15, 4, 2. They do not identify a processor alone,
  // since 00006a4 (a Pentium III Xeon) and 00106a4 (a Core i7) both give 6, 10, 4. Even one whole
  // signature can stand for two: both 0000651 rows have 6, 5, 1 but differ in name and L2 size.
  int family, model, stepping;
  // Compared byte for byte, so leading and trailing blanks count, as in the FX-8350 and VIA C7-M
  // rows. An unprintable byte is expected as well: the Palomino row holds \x7f, an escape that
  // ends there because the "?" after it is no hexadecimal digit.
  const char* name;
  // -1 is no size at all and must not be mixed up with 0, which is the expected answer for the
  // Covington Celeron.
  int l2;
};

// Old Intel processors without brand strings get their names from the
// table; since family 6 (Tualatin on) they give their brand string and the
// L2 size of 80000006h; AMD keeps leading blanks, Intel loses them.
const Expected kRecordings[] = {
    {"amd-0000470-am486dx2-wb", "Advanced Micro Devices", 4, 7, 0, "80486DX2 WriteBack", -1},
    {"amd-0000500-k5-pr75", "Advanced Micro Devices", 5, 0, 0, "SSA5 (PR75, PR90, PR100)", -1},
    {"amd-0000511-k5-pr133", "Advanced Micro Devices", 5, 1, 1, "5k86 (PR120, PR133)", -1},
    {"amd-0000562-k6", "Advanced Micro Devices", 5, 6, 2, "AMD-K6tm w/ multimedia extensions", -1},
    {"amd-0000580-k6-2-chomper", "Advanced Micro Devices", 5, 8, 0, "AMD-K6(tm) 3D processor", -1},
    {"amd-0000591-k6-iii-sharptooth", "Advanced Micro Devices", 5, 9, 1, "AMD-K6(tm) 3D+ Processor", 256},
    {"amd-00005a2-geode-lx", "Advanced Micro Devices", 5, 10, 2, "Geode(TM) Integrated Processor by AMD PCS", 128},
    {"amd-0000612-athlon-argon", "Advanced Micro Devices", 6, 1, 2, "AMD-K7(tm) Processor", 512},
    {"amd-0000630-duron-spitfire", "Advanced Micro Devices", 6, 3, 0, "AMD Duron(tm) processor", 1},
    {"amd-0000644-athlon-thunderbird", "Advanced Micro Devices", 6, 4, 4, "AMD Athlon(tm) Processor", 256},
    {"amd-0000662-athlon-xp-palomino", "Advanced Micro Devices", 6, 6, 2, "Athlon XP (Palomin\x7f?00+", 256},
    {"amd-0000680-athlon-xp-thoroughbred", "Advanced Micro Devices", 6, 8, 0, "AMD Athlon(tm) XP 2200+", 256},
    {"amd-0000681-duron-applebred", "Advanced Micro Devices", 6, 8, 1, "AMD Duron(tm) processor", 64},
    {"amd-00006a0-athlon-xp-barton", "Advanced Micro Devices", 6, 10, 0, "AMD Athlon(tm) XP 3200+", 512},
    {"amd-0000f4a-athlon-64-clawhammer", "Advanced Micro Devices", 15, 4, 10, "AMD Athlon(tm) 64 Processor 2800+", 512},
    {"amd-0100f42-phenom-ii-x4-940", "Advanced Micro Devices", 15, 4, 2, "AMD Phenom(tm) II X4 940 Processor", 512},
    {"amd-0500f10-e-350", "Advanced Micro Devices", 15, 1, 0, "AMD E-350 Processor", 512},
    {"amd-0600f20-fx-8350", "Advanced Micro Devices", 15, 2, 0, "AMD FX(tm)-8350 Eight-Core Processor           ", 2048},
    {"amd-0800f11-ryzen-7-1800x", "Advanced Micro Devices", 15, 1, 1, "AMD Ryzen 7 1800X Eight-Core Processor         ", 512},
    {"amd-0870f10-ryzen-9-3900x", "Advanced Micro Devices", 15, 1, 0, "AMD Ryzen 9 3900X 12-Core Processor            ", 512},
    {"amd-0a60f12-ryzen-9-7900x", "Advanced Micro Devices", 15, 1, 2, "AMD Ryzen 9 7900X 12-Core Processor            ", 1024},
    {"centaur-0000541-winchip-c6", "IDT\\Centaur, Via Inc.", 5, 4, 1, "C6", -1},
    {"centaur-0000585-winchip-2", "IDT\\Centaur, Via Inc.", 5, 8, 5, "IDT WinChip 2-3D", -1},
    {"centaur-000058a-winchip-2b", "IDT\\Centaur, Via Inc.", 5, 8, 10, "IDT WinChip 2-3D", -1},
    {"centaur-0000660-via-samuel", "IDT\\Centaur, Via Inc.", 6, 6, 0, "VIA Samuel", -1},
    {"centaur-0000673-via-samuel-2", "IDT\\Centaur, Via Inc.", 6, 7, 3, "VIA Samuel 2", 16388},
    {"centaur-0000693-via-nehemiah", "IDT\\Centaur, Via Inc.", 6, 9, 3, "VIA Nehemiah", 64},
    {"centaur-00006d0-via-c7-m", "IDT\\Centaur, Via Inc.", 6, 13, 0, "                     VIA C7-M Processor 1200MHz", 128},
    {"centaur-00307b2-zhaoxin-kx-6000g", "IDT\\Centaur, Via Inc.", 7, 11, 2, "              ZHAOXIN KaiXian KX-6000G/4@2.6GHz", 4096},
    {"cyrix-0000520-6x86", "Cyrix Corp., VIA Inc.", 5, 2, 0, "Cx6x86", -1},
    {"cyrix-0000540-mediagxm", "Cyrix Corp., VIA Inc.", 5, 4, 0, "Cyrix MediaGXtm MMXtm Enhanced", -1},
    {"cyrix-0000600-6x86mx-mii", "Cyrix Corp., VIA Inc.", 6, 0, 0, "6x86MX", -1},
    {"intel-0000480-i486dx4", "Intel Corporation", 4, 8, 0, "i80486DX4", -1},
    {"intel-0000517-pentium-p5", "Intel Corporation", 5, 1, 7, "P5", -1},
    {"intel-0000525-pentium-p54c", "Intel Corporation", 5, 2, 5, "P54C", -1},
    {"intel-0000543-pentium-mmx-p55c", "Intel Corporation", 5, 4, 3, "P55C", -1},
    {"intel-0000582-pentium-mmx-tillamook", "Intel Corporation", 5, 8, 2, "P55C (0.25µm)", -1},
    {"intel-0000596-quark-d2000", "Intel Corporation", 5, 9, 6, "Intel (R) Quark (TM) D2000 CPU @ 32MHz", -1},
    {"intel-0000617-pentium-pro", "Intel Corporation", 6, 1, 7, "Pentium® Pro", 256},
    {"intel-0000651-celeron-covington", "Intel Corporation", 6, 5, 1, "Celeron®", 0},
    {"intel-0000651-pentium-ii-deschutes", "Intel Corporation", 6, 5, 1, "Pentium® II (0.25 µm)", 512},
    {"intel-0000660-celeron-mendocino", "Intel Corporation", 6, 6, 0, "Celeron® 'A'", 128},
    {"intel-000066a-pentium-ii-dixon", "Intel Corporation", 6, 6, 10, "Pentium® II With On-Die L2 Cache", 256},
    {"intel-0000673-pentium-iii-katmai", "Intel Corporation", 6, 7, 3, "Pentium® III (0.25 µm)", 512},
    {"intel-000068a-celeron-coppermine", "Intel Corporation", 6, 8, 10, "Celeron® 'A' With SSE", 128},
    {"intel-0000692-timna", "Intel Corporation", 6, 9, 2, "Unknown P6 family", 128},
    {"intel-0000695-celeron-banias", "Intel Corporation", 6, 9, 5, "Intel(R) Celeron(R) processor            600MHz", -1},
    {"intel-00006a4-pentium-iii-xeon-cascades", "Intel Corporation", 6, 10, 4, "Pentium® III (0.18 µm) With 1 Or 2 MB On-Die L2 Cache ", 2048},
    {"intel-00006b1-pentium-iii-tualatin", "Intel Corporation", 6, 11, 1, "Intel(R) Pentium(R) III CPU family      1266MHz", 512},
    {"intel-00006d8-pentium-m-dothan", "Intel Corporation", 6, 13, 8, "Intel(R) Pentium(R) M processor 1.60GHz", 2048},
    {"intel-00006ec-core-duo-t2600", "Intel Corporation", 6, 14, 12, "Intel(R) Core(TM) Duo CPU      T2600  @ 2.16GHz", 2048},
    {"intel-00006f6-core2-t5600", "Intel Corporation", 6, 15, 6, "Intel(R) Core(TM)2 CPU         T5600  @ 1.83GHz", 2048},
    {"intel-0000f0a-pentium-4-willamette", "Intel Corporation", 15, 0, 10, "Intel(R) Pentium(R) 4 CPU 1700MHz", 256},
    {"intel-0000f13-celeron-willamette", "Intel Corporation", 15, 1, 3, "Intel(R) Celeron(R) CPU 1.70GHz", 128},
    {"intel-0000f25-xeon-prestonia", "Intel Corporation", 15, 2, 5, "Intel(R) Xeon(TM) CPU 2.40GHz", 512},
    {"intel-0000f34-pentium-4-prescott", "Intel Corporation", 15, 3, 4, "Intel(R) Pentium(R) 4 CPU 3.20GHz", 1024},
    {"intel-0000f43-pentium-4-640", "Intel Corporation", 15, 4, 3, "Intel(R) Pentium(R) 4 CPU 3.20GHz", 2048},
    {"intel-0000f68-xeon-7140m", "Intel Corporation", 15, 6, 8, "Intel(R) Xeon(TM) CPU 3.40GHz", 1024},
    {"intel-0001532-pentium-overdrive-p24t", "Intel Corporation", 5, 3, 2, "P24T OverDrive", -1},
    {"intel-0001632-pentium-ii-overdrive", "Intel Corporation", 6, 3, 2, "Pentium® II (0.28 µm)", 512},
    {"intel-00106a4-core-i7-920", "Intel Corporation", 6, 10, 4, "Intel(R) Core(TM) i7 CPU         920  @ 2.67GHz", 256},
    {"intel-00106c2-atom-n270", "Intel Corporation", 6, 12, 2, "Intel(R) Atom(TM) CPU N270   @ 1.60GHz", 512},
    {"intel-00306a9-core-i7-3770k", "Intel Corporation", 6, 10, 9, "Intel(R) Core(TM) i7-3770K CPU @ 3.50GHz", 256},
    {"intel-00306c3-core-i7-4770", "Intel Corporation", 6, 12, 3, "Intel(R) Core(TM) i7-4770 CPU @ 3.40GHz", 256},
    {"intel-0050654-core-i9-7900x", "Intel Corporation", 6, 5, 4, "Intel(R) Core(TM) i9-7900X CPU @ 3.30GHz", 256},
    {"intel-00506e3-core-i7-6700k", "Intel Corporation", 6, 14, 3, "Intel(R) Core(TM) i7-6700K CPU @ 4.00GHz", 256},
    {"intel-0090672-core-i9-12900k", "Intel Corporation", 6, 7, 2, "12th Gen Intel(R) Core(TM) i9-12900K", 1280},
    {"intel-00c0662-core-ultra-7-265k", "Intel Corporation", 6, 6, 2, "Intel(R) Core(TM) Ultra 7 265K", 3072},
    {"iotel-00306c3-xeon-e3-1231-v3", "Unknown Manufacturer", 6, 12, 3, "Intel(R) Xeon(R) CPU E3-1231 v3 @ 3.40GHz", 256},
    {"nsc-0000540-geode-gx1", "Unknown Manufacturer", 5, 4, 0, "Geode(TM) Integrated Processor by National Semi", -1},
    {"rise-0000504-mp6", "Rise", 5, 0, 4, "mP6 (0.25 µm)", -1},
    {"rise-0000580-mp6-ii", "Rise", 5, 8, 0, "Unknown Rise family", -1},
    {"sis-0000505-sis550", "Unknown Manufacturer", 5, 0, 5, "Unknown processor family", -1},
    {"this-machine", "Advanced Micro Devices", 15, 1, 0, "AMD EPYC", 512},
    {"transmeta-0000543-crusoe-tm5800", "Transmeta", 5, 4, 3, "Transmeta(tm) Crusoe(tm) Processor TM5800", 512},
    {"vortex-0000522-vortex86dx", "Unknown Manufacturer", 5, 2, 2, "Unknown processor family", -1},
    {"vortex-0000611-vortex86dx3", "Unknown Manufacturer", 6, 1, 1, "Vortex86DX3                                     ", 256},
};

// Ends with a slash because the callers append the file name directly. TREVLO_SHARED_FIXTURES_DIR
// has to end with a separator too, since "cpuid/" is joined to it as plain text.
std::string FixturesFolder() { return std::string(TREVLO_SHARED_FIXTURES_DIR) + "cpuid/"; }

TEST(CpuRecordings, EachRecordingIsIdentifiedByTheRules) {
  // The recordings lie outside the project, so a checkout without them skips the test instead of
  // failing it.
  if (!std::filesystem::is_directory(FixturesFolder())) GTEST_SKIP() << "no shared fixtures beside the project";
  size_t files = 0;
  // Only files ending in ".cpuid" count, so notes or other files may lie in the same folder.
  for (const auto& entry : std::filesystem::directory_iterator(FixturesFolder()))
    if (entry.path().extension() == ".cpuid") ++files;
  // Catches a recording that was added without a row; a row without its file is caught by the load
  // below. The two together cover the whole folder as long as no file is listed twice. Being an
  // EXPECT, it still lets the rows be checked when the counts differ.
  EXPECT_EQ(files, std::size(kRecordings)) << "every recording has its row";

  for (const Expected& e : kRecordings) {
    std::string error;
    auto recording = CCpuidRecording::Load(FixturesFolder() + e.file + ".cpuid", &error);
    // ASSERT, because the recording is dereferenced right after: the first one that cannot be
    // loaded ends the test. The comparisons further down are EXPECTs, so one wrong answer does not
    // hide those of the other rows, and each names its file.
    ASSERT_TRUE(recording) << e.file << ": " << error;
    // The sources take plain pointers, so the recording and the fakes must outlive facts. Locals
    // are destroyed in reverse order, which makes facts, declared last of them, go first; keep it
    // below them.
    test::FakeClock clock;
    // The system information comes from the recording as well, so that the recorded machine
    // answers and not the one running the test.
    test::FixedSystem system(recording->SystemInformation());
    test::FixedMemory memory;
    CHostFactsSources sources;
    sources.cpuid = recording.get();
    sources.clock = &clock;
    sources.system = &system;
    sources.memory = &memory;
    // Built anew for every row, so nothing found out about one processor can carry over to the
    // next.
    HostFacts facts(sources);
    const CPUInfo& cpu = facts.cpuInfo();
    // STREQ compares the characters; EXPECT_EQ on two char pointers would compare their addresses.
    EXPECT_STREQ(facts.getCpuVendor(), e.vendor) << e.file;
    EXPECT_EQ(cpu.family, e.family) << e.file;
    EXPECT_EQ(cpu.model, e.model) << e.file;
    EXPECT_EQ(cpu.stepping, e.stepping) << e.file;
    EXPECT_STREQ(facts.getCpuName(), e.name) << e.file;
    EXPECT_EQ(cpu.l2Size, e.l2) << e.file;
  }
}

// The support tool gives the same answers, through the shared library.
TEST(CpuRecordings, HostInfoIdentifiesEveryRecording) {
  if (!std::filesystem::is_directory(FixturesFolder())) GTEST_SKIP() << "no shared fixtures beside the project";
  for (const Expected& e : kRecordings) {
    // Starts the tool once for each recording, so every answer comes from a new process and
    // nothing is shared with the in-process test above. Only name, vendor and L2 size are looked
    // for in its output; family, model and stepping are compared in the first test alone.
    const auto result = test::RunProgram(std::string(TREVLO_DIST_DIR) + "HostInfo",
                                         {"--cpuid", FixturesFolder() + e.file + ".cpuid"});
    // Without a successful run the output means nothing, so the test stops here and shows what the
    // tool wrote to its error stream.
    ASSERT_EQ(result.exitCode, 0) << e.file << result.err;
    // The label before and the newline after tie the match to the whole value. Without the
    // newline, an expected "P55C" would also be found in "P55C (0.25µm)".
    EXPECT_NE(result.out.find(std::string("getCpuName: ") + e.name + "\n"), std::string::npos) << e.file;
    EXPECT_NE(result.out.find(std::string("getCpuVendor: ") + e.vendor + "\n"), std::string::npos) << e.file;
    // The newline matters for numbers too: the 1 of the Spitfire Duron would otherwise match an
    // output of 128.
    EXPECT_NE(result.out.find("l2 size: " + std::to_string(e.l2) + "\n"), std::string::npos) << e.file;
  }
}

}  // namespace
}  // namespace trevlo
