/*
 * Checks the reader of Windows version resources against programs with known contents, files that
 * hold no resource, shortened copies and, where they are installed, real Windows files that
 * exiftool reads as well. Each test loads a CFileVersionInfo and then asks it for the translation,
 * the strings and the fixed block, or asks FileVersionText for one line of text. A failed load or
 * a Release must leave the object in the empty state that ExpectNothingLoaded spells out. Tests
 * that need the built programs skip themselves where these are absent.
 */
#include "platform/FileVersionInfo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/TextUtil.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using namespace std::string_literals;

// Programs made at build time by the mingw-w64 tools from tests/fixtures/versioninfo.
const std::string kPrograms = TREVLO_VERSIONINFO_DIR;
// The paths are built from kPrograms by plain joining, so the folder must end in a separator, and
// kPrograms must stay above them: objects at namespace scope are initialised in the order of their
// definition.
const std::string kEnglish64 = kPrograms + "english64.exe";
const std::string kGerman32 = kPrograms + "german32.exe";
const std::string kStrings64 = kPrograms + "strings64.exe";
const std::string kBare32 = kPrograms + "bare32.exe";
const std::string kNoTranslation64 = kPrograms + "notranslation64.exe";

// A macro and not a function, because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper, and the test would go on without its program.
#define REQUIRE_PROGRAM(path)                                                          \
  if (!test::Exists(path))                                                             \
  GTEST_SKIP() << "needs " << (path) << ", made with the mingw-w64 compilers (Debian " \
               << "gcc-mingw-w64-x86-64-win32, gcc-mingw-w64-i686-win32)"

// Tries the folders of PATH from left to right and returns the first hit as a full path, or an
// empty string when there is none. Empty entries are passed over, and an unset PATH falls back to
// the two usual folders.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && test::Exists(folder + "/" + name)) return folder + "/" + name;
  return {};
}

// The empty state shows in each getter. CompanyName is asked for twice, by the default table and
// by a table named outright, so that a resource left from an earlier load cannot hide behind a
// translation that was merely reset to 0.
void ExpectNothingLoaded(const CFileVersionInfo& info, const std::string& context) {
  CFixedFileInfo fixed;
  EXPECT_FALSE(info.IsLoaded()) << context;
  EXPECT_EQ(info.Translation(), 0u) << context;
  EXPECT_EQ(info.StringValue("CompanyName"), "") << context;
  EXPECT_EQ(info.StringValue("CompanyName", 0x040904B0), "") << context;
  EXPECT_EQ(info.FixedVersion(), "") << context;
  EXPECT_FALSE(info.FixedInfo(fixed)) << context;
}

TEST(FileVersionInfo, ReadsTheStringsAndFixedBlockOfA64BitProgram) {
  REQUIRE_PROGRAM(kEnglish64);
  CFileVersionInfo info;
  ASSERT_TRUE(info.LoadFile(kEnglish64));
  EXPECT_TRUE(info.IsLoaded());
  // The upper half is the language, 0409, and the lower half the character set, 04B0.
  EXPECT_EQ(info.Translation(), 0x040904B0u);
  // A string that is not in the resource comes back as empty text and not as an error, so the
  // value alone does not tell a missing string from an empty one. The two spellings of
  // InternalName are separate entries, since std::map does compare case.
  const std::map<std::string, std::string> values = {
      {"CompanyName", "Trevlo \"Test\" Works"},
      {"ProductName", "Trevlo\nInventory\r\nTest"},
      {"FileDescription", "Version reader test program (64-bit) – ©"},
      {"FileVersion", "2.0.1.4"},
      {"InternalName", "english"},
      {"internalname", "english"},  // names compare without regard to case
      {"Comments", ""},
      {"LegalCopyright", ""},  // not in the resource
      {"", ""},
  };
  for (const auto& [name, value] : values) EXPECT_EQ(info.StringValue(name), value) << name;

  // Each 32-bit word holds two numbers of 16 bits, the upper one first: 0x00020000 gives 2 and 0,
  // 0x00010004 gives 1 and 4. The parts are joined with commas, unlike the dots of the FileVersion
  // string.
  EXPECT_EQ(info.FixedVersion(), "2,0,1,4");
  CFixedFileInfo fixed;
  ASSERT_TRUE(info.FixedInfo(fixed));
  EXPECT_EQ(fixed.signature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.structVersion, 0x00010000u);
  EXPECT_EQ(fixed.fileVersionMS, 0x00020000u);
  EXPECT_EQ(fixed.fileVersionLS, 0x00010004u);
  EXPECT_EQ(fixed.productVersionMS, 0x00020001u);
  EXPECT_EQ(fixed.productVersionLS, 0u);
  EXPECT_EQ(fixed.fileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed.fileFlags, 0x2u);
  EXPECT_EQ(fixed.fileOS, 0x40004u);
  EXPECT_EQ(fixed.fileType, 0x1u);
  EXPECT_EQ(fixed.fileSubtype, 0u);
}

TEST(FileVersionInfo, ReadsTheFirstTranslationOfA32BitProgram) {
  REQUIRE_PROGRAM(kGerman32);
  CFileVersionInfo info;
  ASSERT_TRUE(info.LoadFile(kGerman32));
  // Stored as 0407, 04E4; the table is named "040704E4" and found by the
  // lower-case path segment 040704e4.
  EXPECT_EQ(info.Translation(), 0x040704E4u);
  // Translation 0 takes the first table of the resource. Any other value names one table, with no
  // fall back to the first: FileDescription asked of 0x040904B0 stays empty although the German
  // table has one.
  const struct {
    uint32_t translation;
    std::string name;
    std::string value;
  } cases[] = {
      {0, "CompanyName", "Müller & Söhne GmbH"},
      {0, "ProductName", "Inventar"},
      {0, "FileDescription", "Testprogramm für Versionsdaten"},
      {0, "FileVersion", "3.10"},
      {0x040704E4, "ProductName", "Inventar"},
      {0x040904B0, "CompanyName", "Mueller and Sons Ltd"},
      {0x040904B0, "ProductName", "Inventory"},
      {0x040904B0, "FileDescription", ""},  // not in the second table
      {0x04090000, "CompanyName", ""},      // no such table
  };
  for (const auto& c : cases) EXPECT_EQ(info.StringValue(c.name, c.translation), c.value) << c.name;
  // 65535 is the largest 16-bit part, so the parts must be read as unsigned. The fixed block is
  // also independent of the strings, where FileVersion is just "3.10".
  EXPECT_EQ(info.FixedVersion(), "3,10,0,65535");
}

TEST(FileVersionInfo, VersionTextJoinsFourValuesAndBlanksQuotesAndLineBreaks) {
  REQUIRE_PROGRAM(kEnglish64);
  REQUIRE_PROGRAM(kGerman32);
  // The order is company, product, description and version, the last from the FileVersion string
  // and not from the fixed block. Each quote, CR and LF turns into one blank of its own and runs
  // are not merged: the LF after Trevlo leaves one blank, the CR LF after Inventory two.
  EXPECT_EQ(FileVersionText(kEnglish64),
            "Trevlo  Test  Works;Trevlo Inventory  Test;Version reader test program (64-bit) – ©;2.0.1.4");
  EXPECT_EQ(FileVersionText(kGerman32), "Müller & Söhne GmbH;Inventar;Testprogramm für Versionsdaten;3.10");
}

TEST(FileVersionInfo, ProgramsWithoutAVersionResourceOrTranslationLoadNothing) {
  REQUIRE_PROGRAM(kStrings64);
  REQUIRE_PROGRAM(kBare32);
  REQUIRE_PROGRAM(kNoTranslation64);
  // A string table only; no resources at all; a version resource whose
  // translation array is empty, so there is no first entry to take.
  for (const std::string& path : {kStrings64, kBare32, kNoTranslation64}) {
    // A new object for each path, so that a result cannot come from the path before it.
    CFileVersionInfo info;
    EXPECT_FALSE(info.LoadFile(path)) << path;
    ExpectNothingLoaded(info, path);
    EXPECT_EQ(FileVersionText(path), "N/A") << path;
  }
}

TEST(FileVersionInfo, FilesThatAreNoProgramsLoadNothing) {
  test::TempFolder folder;
  // MZ and 62 zero bytes make 64, the size of a DOS header. The field at 0x3C holds the offset of
  // the PE header, here 0x40 = 64, one past the last byte. dos-pe.exe adds the signature at that
  // offset but no header after it, so the reader must check the file's size again at each step.
  std::string dosOnly = "MZ" + std::string(62, '\0');
  dosOnly[0x3C] = '\x40';  // the PE header would start at the end of the file
  const std::pair<std::string, std::string> files[] = {
      {"empty", ""},
      {"text.exe", "This is a text file and no program.\r\n"},
      {"mz.exe", "MZ"},
      {"dos.exe", dosOnly},
      {"dos-pe.exe", dosOnly + "PE\0\0"s},
  };
  // The first path is the running test itself, an ELF program; the other two are a folder and a
  // name that does not exist.
  std::vector<std::string> paths = {"/proc/self/exe", folder.path(), folder / "missing.exe"};
  for (const auto& [name, bytes] : files) {
    test::WriteBytes(folder / name, bytes);
    paths.push_back(folder / name);
  }
  // A named pipe is not opened at all: reading it would wait for a writer.
  ASSERT_EQ(::mkfifo((folder / "pipe.exe").c_str(), 0600), 0);
  paths.push_back(folder / "pipe.exe");
  for (const std::string& path : paths) {
    CFileVersionInfo info;
    EXPECT_FALSE(info.LoadFile(path)) << path;
    ExpectNothingLoaded(info, path);
    EXPECT_EQ(FileVersionText(path), "N/A") << path;
  }
}

TEST(FileVersionInfo, LoadingAgainReplacesOrReleasesTheResource) {
  REQUIRE_PROGRAM(kEnglish64);
  REQUIRE_PROGRAM(kGerman32);
  CFileVersionInfo info;
  ASSERT_TRUE(info.LoadFile(kEnglish64));
  ASSERT_TRUE(info.LoadFile(kGerman32));
  EXPECT_EQ(info.Translation(), 0x040704E4u);
  // The English program has an InternalName and the German one has none, so text left over from
  // the first load would show here.
  EXPECT_EQ(info.StringValue("InternalName"), "");
  EXPECT_EQ(info.FixedVersion(), "3,10,0,65535");
  // A failed load also lets go of what was loaded before; the German resource must not stay
  // readable.
  EXPECT_FALSE(info.LoadFile("/proc/self/exe"));
  ExpectNothingLoaded(info, "after a file without a resource");

  ASSERT_TRUE(info.LoadFile(kEnglish64));
  info.Release();
  ExpectNothingLoaded(info, "after Release");
}

TEST(FileVersionInfo, AShortenedCopyLoadsNothingOrTheWholeResource) {
  REQUIRE_PROGRAM(kEnglish64);
  const std::string bytes = test::ReadBytes(kEnglish64);
  // The span only points into bytes, which must therefore stay alive and unchanged for as long as
  // image and the parts cut from it are in use.
  const std::span<const uint8_t> image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  CFileVersionInfo whole;
  ASSERT_TRUE(whole.Load(CMemoryByteSource(image)));
  size_t loaded = 0, refused = 0;
  // Going up in steps of 8 keeps the number of loads down while the cuts still fall inside
  // headers, tables and strings. The full length is left out because whole has already loaded it.
  for (size_t length = 0; length < bytes.size(); length += 8) {
    CFileVersionInfo info;
    // Load may refuse a cut file or read it in full, but nothing between: once it returns true,
    // the values must equal those of the whole file.
    if (info.Load(CMemoryByteSource(image.first(length)))) {
      ++loaded;
      EXPECT_EQ(info.Translation(), whole.Translation()) << length;
      EXPECT_EQ(info.StringValue("ProductName"), whole.StringValue("ProductName")) << length;
      EXPECT_EQ(info.FixedVersion(), "2,0,1,4") << length;
    } else {
      ++refused;
      ExpectNothingLoaded(info, "cut at " + std::to_string(length));
    }
  }
  // Cut before the resource's end it is refused; cut after it (in the
  // sections that follow) it loads.
  EXPECT_GT(refused, 0u);
  // Both counts must be above zero, or one branch of the loop never ran and its checks proved
  // nothing.
  EXPECT_GT(loaded, 0u);
}

// Real Windows program files that Debian packages ship, against what exiftool
// reads from them.
TEST(FileVersionInfo, AgreesWithExiftoolOnRealWindowsFiles) {
  const std::string exiftool = FindProgram("exiftool");
  if (exiftool.empty()) GTEST_SKIP() << "needs exiftool (Debian libimage-exiftool-perl)";
  std::vector<std::string> files;
  for (const std::string& path : {"/usr/share/win32/win32-loader.exe"s,  // Debian win32-loader
                                  "/usr/lib/mono/4.5/mscorlib.dll"s})    // Debian libmono-corlib4.5-dll
    if (test::Exists(path)) files.push_back(path);
  if (files.empty()) GTEST_SKIP() << "needs Debian win32-loader or libmono-corlib4.5-dll";

  const std::vector<std::string> numbers = {
      "FileVersionNumber", "ProductVersionNumber", "LanguageCode", "CharacterSet", "FileFlags", "FileOS",
      "ObjectFileType"};
  // These names serve both as exiftool tags and as arguments of StringValue. Resources spell one
  // of them OriginalFilename, which is still found because names compare without regard to case.
  const std::vector<std::string> strings = {"CompanyName",  "ProductName",      "FileDescription",
                                            "FileVersion",  "ProductVersion",   "LegalCopyright",
                                            "InternalName", "OriginalFileName", "Comments"};
  for (const std::string& path : files) {
    // With -n exiftool prints raw numbers in place of words, which the comparisons below need, and
    // -args gives one "-Name=value" line per tag.
    std::vector<std::string> arguments = {"-n", "-args", "-charset", "UTF8", path};
    for (const auto* names : {&numbers, &strings})
      for (const std::string& name : *names) arguments.push_back("-" + name);
    const test::ProgramResult run = test::RunProgram(exiftool, arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::map<std::string, std::string> tags;  // "-Name=value" lines
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      // The first '=' splits the line, so a value may contain more of them: in "-Comments=a=b" it
      // stands at 9, the name is the 8 characters after the dash and the value is "a=b".
      const size_t equals = line.find('=');
      if (line.starts_with("-") && equals != std::string::npos)
        tags[line.substr(1, equals - 1)] = line.substr(equals + 1);
    }
    // Looking up an absent name with tags[...] yields empty text, so output without version tags
    // is stopped here, with the output in the message.
    ASSERT_TRUE(tags.count("FileVersionNumber")) << path << "\n" << run.out;

    CFileVersionInfo info;
    ASSERT_TRUE(info.LoadFile(path)) << path;
    CFixedFileInfo fixed;
    ASSERT_TRUE(info.FixedInfo(fixed));
    std::string version = info.FixedVersion();
    std::replace(version.begin(), version.end(), ',', '.');
    EXPECT_EQ(version, tags["FileVersionNumber"]) << path;
    // FixedVersion covers the file version only, so the product version is taken apart here: the
    // shift gives the upper 16 bits of a word, the mask the lower.
    EXPECT_EQ(Format("%u.%u.%u.%u", fixed.productVersionMS >> 16, fixed.productVersionMS & 0xFFFF,
                     fixed.productVersionLS >> 16, fixed.productVersionLS & 0xFFFF),
              tags["ProductVersionNumber"])
        << path;
    // Eight hex digits with leading zeros line up with the two tags put together, the language
    // first: "0409" and "04B0" match 0x040904B0.
    EXPECT_EQ(Format("%08X", info.Translation()), tags["LanguageCode"] + tags["CharacterSet"]) << path;
    EXPECT_EQ(std::to_string(fixed.fileFlags), tags["FileFlags"]) << path;
    EXPECT_EQ(std::to_string(fixed.fileOS), tags["FileOS"]) << path;
    EXPECT_EQ(std::to_string(fixed.fileType), tags["ObjectFileType"]) << path;
    for (const std::string& name : strings) {
      // exiftool drops trailing blanks ("0.10.6 +kernels " is stored) and
      // leaves out values it does not find.
      std::string value = info.StringValue(name);
      while (!value.empty() && value.back() == ' ') value.pop_back();
      EXPECT_EQ(value, tags.count(name) ? tags[name] : "") << path << ": " << name;
    }
  }
}

}  // namespace
}  // namespace trevlo
