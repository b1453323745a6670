/*
 * Checks how CRegFileRegistry turns the text of a registry export into keys and values, which are
 * then read back by root and path. The text is built in place or loaded from a file, and
 * ExpectValues compares a value in all its forms at once: type, text, list of strings, number and
 * raw bytes. The tests cover both header versions, the encodings a file may have, the effect of
 * the order of lines on keys and values, and the error texts, which name the line and, from Load,
 * the file as well.
 */
#include "platform/testing/RegFileRegistry.h"

#include <gtest/gtest.h>

#include "platform/TextEncoding.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

using namespace std::string_literals;

// Only the fields that fit the type are filled in. The rest stay empty or zero and are compared
// too, so a dword that also came back with text would fail. The bytes are given for each type,
// since they hold the data as stored.
struct ExpectedValue {
  std::string name;
  uint32_t type;
  std::string text;
  std::vector<std::string> strings;
  uint64_t number;
  std::string bytes;
};

// An ASCII text as a version 5 export holds it: UTF-16LE with its NUL.
std::string Wide(std::string_view ascii) {
  // A zero byte after each character is right for ASCII only: Wide("x") gives 78 00 00 00. The s
  // suffix matters, because a plain "\0\0" would be taken for an empty string and add no NUL.
  std::string out;
  for (char c : ascii) out += {c, '\0'};
  return out + "\0\0"s;
}

// A failed parse is recorded with the parser's message, but null is still returned, so the caller
// has to assert on the result before using it.
std::unique_ptr<CRegFileRegistry> ParseOrFail(const std::string& data) {
  std::string error;
  auto registry = CRegFileRegistry::Parse(data, &error);
  EXPECT_TRUE(registry) << error;
  return registry;
}

void ExpectValues(const IRegistry& registry, RegistryRoot root, const std::string& path,
                  const std::vector<ExpectedValue>& expected, const std::string& context) {
  // ASSERT leaves only this helper when the key is missing; the calling test carries on.
  const auto key = registry.OpenKey(root, path);
  ASSERT_TRUE(key) << context << ": " << path;
  for (const auto& e : expected) {
    const auto value = key->QueryValue(e.name);
    ASSERT_TRUE(value) << context << ": " << e.name;
    EXPECT_EQ(value->type, e.type) << context << ": " << e.name;
    EXPECT_EQ(value->text, e.text) << context << ": " << e.name;
    EXPECT_EQ(value->strings, e.strings) << context << ": " << e.name;
    EXPECT_EQ(value->number, e.number) << context << ": " << e.name;
    EXPECT_EQ(std::string(value->bytes.begin(), value->bytes.end()), e.bytes) << context << ": " << e.name;
  }
}

TEST(RegFileRegistry, ReadsEveryValueKindInEachEncodingOfVersion5) {
  // The hex data of Blob runs over three lines, each but the last ending in a backslash, and must
  // come out as the four bytes 01 FF 7A 00. The name "= odd name" shows that the '=' after the
  // name is looked for behind the closing quote.
  const std::string lines[] = {
      "Windows Registry Editor Version 5.00",
      "",
      "; written by hand",
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Trevlo\\Agent]",
      "@=\"default text\"",
      "\"Path\"=\"C:\\\\Program Files\\\\Trevlo \\\"Agent\\\"\"",
      "\"Empty\"=\"\"",
      "\"Owner\"=\"Zoë ® 😀\"",
      "\"= odd name\"=\"x\"",
      "\"Count\"=dword:0000000a",
      "\"Max\"=dword:FFFFFFFF",
      "\"Blob\"=hex:01,ff,\\",
      "  7a,\\",
      "  00",
      "\"Expand\"=hex(2):25,00,41,00,25,00,00,00",
      "\"Multi\"=hex(7):61,00,00,00,62,00,63,00,00,00,00,00",
      "\"Gaps\"=hex(7):61,00,00,00,00,00,62,00,00,00,00,00,00,00",
      "\"NoStrings\"=hex(7):00,00",
      "\"Big\"=hex(b):08,07,06,05,04,03,02,01",
      "\"Nothing\"=hex(0):",
      "\"Other\"=hex(a):01,02",
  };
  // Strings get their closing NUL in the bytes although the export does not write it, so Empty
  // holds two zero bytes and Nothing holds none. Gaps keeps the empty string between a and b, but
  // the surplus NULs after b add no further ones. Numbers are stored lowest byte first: 08 07 06
  // 05 04 03 02 01 reads as 0x0102030405060708. The type in hex(a) is itself hexadecimal, hence
  // 10.
  const std::vector<ExpectedValue> expected = {
      {"", kRegString, "default text", {}, 0, Wide("default text")},
      {"Path", kRegString, "C:\\Program Files\\Trevlo \"Agent\"", {}, 0,
       Wide("C:\\Program Files\\Trevlo \"Agent\"")},
      {"Empty", kRegString, "", {}, 0, "\0\0"s},
      {"Owner", kRegString, "Zoë ® 😀", {}, 0, "Z\0o\0\xEB\0 \0\xAE\0 \0\x3D\xD8\x00\xDE\0\0"s},
      {"= odd name", kRegString, "x", {}, 0, Wide("x")},
      {"Count", kRegDword, "", {}, 10, "\x0a\0\0\0"s},
      {"Max", kRegDword, "", {}, 0xFFFFFFFF, "\xFF\xFF\xFF\xFF"},
      {"Blob", kRegBinary, "", {}, 0, "\x01\xFF\x7A\x00"s},
      {"Expand", kRegExpandString, "%A%", {}, 0, "%\0A\0%\0\0\0"s},
      {"Multi", kRegMultiString, "", {"a", "bc"}, 0, "a\0\0\0b\0c\0\0\0\0\0"s},
      {"Gaps", kRegMultiString, "", {"a", "", "b"}, 0, "a\0\0\0\0\0b\0\0\0\0\0\0\0"s},
      {"NoStrings", kRegMultiString, "", {}, 0, "\0\0"s},
      {"Big", kRegQword, "", {}, 0x0102030405060708, "\x08\x07\x06\x05\x04\x03\x02\x01"},
      {"Nothing", kRegNone, "", {}, 0, ""},
      {"Other", 10, "", {}, 0, "\x01\x02"},
  };
  // One set of expected values serves all three encodings: the encoding of the file must not
  // change the stored bytes.
  const struct {
    const char* name;
    std::string prefix;
    std::string lineEnd;
    bool utf16;
  } encodings[] = {
      {"UTF-16LE, CR LF", "\xFF\xFE", "\r\n", true},
      {"UTF-8 with BOM, LF", "\xEF\xBB\xBF", "\n", false},
      {"UTF-8, CR LF", "", "\r\n", false},
  };
  for (const auto& encoding : encodings) {
    std::string text;
    for (const auto& line : lines) text += line + encoding.lineEnd;
    // The mark goes in front after the conversion; put into the text before, its bytes would be
    // converted as well.
    const auto registry = ParseOrFail(encoding.prefix + (encoding.utf16 ? Utf8ToUtf16Le(text) : text));
    ASSERT_TRUE(registry) << encoding.name;
    ExpectValues(*registry, RegistryRoot::LocalMachine, "SOFTWARE\\Trevlo\\Agent", expected, encoding.name);
  }
}

TEST(RegFileRegistry, ReadsTextThatIsNotUtf8AsWindows1252) {
  std::string error;
  // The folder macro and the file name are joined by the compiler, so the macro has to be a string
  // literal that ends in a separator.
  const auto regedit4 = CRegFileRegistry::Load(TREVLO_FIXTURES_DIR "registry/regedit4-cp1252.reg", &error);
  ASSERT_TRUE(regedit4) << error;
  // REGEDIT4 data stays single-byte: the file's own bytes with their NUL.
  ExpectValues(*regedit4, RegistryRoot::CurrentUser, "Software\\Trevlo",
               {
                   {"Company", kRegString, "Café Trévlo®", {}, 0, "Caf\xE9 Tr\xE9vlo\xAE\0"s},
                   {"Price", kRegString, "€ 5", {}, 0, "\x80 5\0"s},
                   {"Path", kRegString, "C:\\Temp\\", {}, 0, "C:\\Temp\\\0"s},
                   {"Count", kRegDword, "", {}, 3, "\x03\0\0\0"s},
                   {"Expand", kRegExpandString, "%TEMP%\\é", {}, 0, "%TEMP%\\\xE9\0"s},
                   {"Multi", kRegMultiString, "", {"one", "two"}, 0, "one\0two\0\0"s},
               },
               "REGEDIT4");

  // The byte 0xAE is read as ® under this header too, but its data is stored as two bytes, AE 00,
  // and a wide NUL. So the header, and not the encoding of the file, decides how wide the stored
  // text is.
  const auto version5 =
      ParseOrFail("Windows Registry Editor Version 5.00\r\n[HKLM\\A]\r\n\"Mark\"=\"\xAE\"\r\n");
  ASSERT_TRUE(version5);
  ExpectValues(*version5, RegistryRoot::LocalMachine, "A", {{"Mark", kRegString, "®", {}, 0, "\xAE\0\0\0"s}},
               "version 5");
}

TEST(RegFileRegistry, BuildsKeysAsWrittenAndDeleted) {
  // Lines take effect from top to bottom. A key line makes the missing parents as well, deleting a
  // key takes its whole branch, and deleting one that does not exist is neither an error nor makes
  // it. Doomed is written again after its deletion and comes back without Child. Deleting a root
  // empties it, and lines after that fill it anew.
  const auto registry = ParseOrFail(
      "REGEDIT4\n"
      "[HKLM\\Software\\Zeta\\Deep\\Er]\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\alpha]\n"
      "\"Name\"=\"first\"\n"
      "\"NAME\"=\"second\"\n"
      "\"Gone\"=\"x\"\n"
      "\"gone\"=-\n"
      "[hkey_local_machine\\software\\Mid]\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Doomed\\Child]\n"
      "\"v\"=dword:1\n"
      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\DOOMED]\n"
      "[-HKLM\\Software\\Never\\There]\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Zeta\\Again]\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Doomed]\n"
      "[HKCU\\Console]\n"
      "[HKCR\\.txt]\n"
      "[HKEY_CLASSES_ROOT\\.reg]\n"
      "[HKU\\.DEFAULT]\n"
      "[HKCC\\System]\n"
      "[-HKEY_CURRENT_CONFIG]\n"
      "[HKCC\\Software]\n");
  ASSERT_TRUE(registry);
  using Names = std::vector<std::string>;
  // Subkeys are listed in the order in which they were made, not sorted: Zeta stands before alpha.
  // The spelling that made a key stays, so the later SOFTWARE does not rename Software. Paths are
  // found in any case and with backslashes at either end.
  const struct {
    RegistryRoot root;
    std::string path;
    Names subKeys;
  } keys[] = {
      {RegistryRoot::LocalMachine, "", {"Software"}},
      {RegistryRoot::LocalMachine, "SOFTWARE", {"Zeta", "alpha", "Mid", "Doomed"}},
      {RegistryRoot::LocalMachine, "software\\zeta", {"Deep", "Again"}},
      {RegistryRoot::LocalMachine, "Software\\Zeta\\Deep", {"Er"}},
      {RegistryRoot::LocalMachine, "\\Software\\ZETA\\deep\\ER\\", {}},
      {RegistryRoot::LocalMachine, "Software\\Doomed", {}},
      {RegistryRoot::CurrentUser, "console", {}},
      {RegistryRoot::ClassesRoot, "", {".txt", ".reg"}},
      {RegistryRoot::Users, ".Default", {}},
      {RegistryRoot::CurrentConfig, "", {"Software"}},
  };
  for (const auto& k : keys) {
    const auto key = registry->OpenKey(k.root, k.path);
    ASSERT_TRUE(key) << k.path;
    EXPECT_EQ(key->SubKeyNames(), k.subKeys) << k.path;
  }
  // Er exists only below Deep, so Zeta\Er shows that a path is matched level by level and not by
  // its last part.
  for (const char* absent : {"Software\\Doomed\\Child", "Software\\Never", "Software\\Zeta\\Er", "Hardware"})
    EXPECT_FALSE(registry->OpenKey(RegistryRoot::LocalMachine, absent)) << absent;
  EXPECT_FALSE(registry->OpenKey(RegistryRoot::CurrentConfig, "System"));

  // The second spelling, NAME, writes to the same value, and the last text wins. The empty name
  // asks for the default value, the one written as @, which alpha was never given.
  const auto alpha = registry->OpenKey(RegistryRoot::LocalMachine, "Software\\Alpha");
  ASSERT_TRUE(alpha);
  ASSERT_TRUE(alpha->QueryValue("name"));
  EXPECT_EQ(alpha->QueryValue("name")->text, "second");
  EXPECT_FALSE(alpha->QueryValue("Gone"));
  EXPECT_FALSE(alpha->QueryValue(""));
  EXPECT_FALSE(registry->OpenKey(RegistryRoot::LocalMachine, "Software\\Doomed")->QueryValue("v"));
}

TEST(RegFileRegistry, RefusesMalformedInputNamingTheLine) {
  const std::string v4 = "REGEDIT4\r\n[HKCU\\A]\r\n";
  const struct {
    std::string data;
    std::string error;
  } cases[] = {
      {"", "line 1: not a registry export"},
      {"Windows Registry Editor Version 4.00\r\n[HKCU\\A]\r\n", "line 1: not a registry export"},
      {"REGEDIT4\n\n[HKEY_NOWHERE\\A]\n", "line 3: unknown root key \"HKEY_NOWHERE\""},
      {"REGEDIT4\n[]\n", "line 2: unknown root key \"\""},
      {"REGEDIT4\n[HKCU\\A\n", "line 2: key line without its closing ']'"},
      {"REGEDIT4\n\"a\"=\"b\"\n", "line 2: value outside any key"},
      {"REGEDIT4\n[-HKCU\\A]\n@=\"b\"\n", "line 3: value outside any key"},
      {v4 + "\"a\"=\"open\r\n", "line 3: unterminated string"},
      {v4 + "\"a\"=\"b\\\"\r\n", "line 3: unterminated string"},
      {v4 + "\"a=dword:1\r\n", "line 3: unterminated string"},
      {v4 + "\"a\"=\"b\" c\r\n", "line 3: text after the closing quote"},
      {v4 + "\"a\" dword:1\r\n", "line 3: '=' missing"},
      {v4 + "\r\n\"b\"=hex:01,\\\r\n  zz\r\n", "line 5: bad hex byte \"zz\""},
      {v4 + "\"b\"=hex:1ff\r\n", "line 3: bad hex byte \"1ff\""},
      {v4 + "\"b\"=hex:01,,02\r\n", "line 3: bad hex byte \"\""},
      {v4 + "\"b\"=hex(zz):00\r\n", "line 3: bad value type"},
      {v4 + "\"b\"=hex(2)00\r\n", "line 3: ':' missing"},
      {v4 + "\"c\"=dword:xyz\r\n", "line 3: bad dword \"xyz\""},
      {v4 + "\"c\"=dword:123456789\r\n", "line 3: bad dword \"123456789\""},
      {v4 + "\"c\"=dword:\r\n", "line 3: bad dword \"\""},
      {v4 + "\"d\"=what\r\n", "line 3: unknown value data"},
      {v4 + "stray text\r\n", "line 3: not a key, value or comment line"},
      {"\xFF\xFE" +
           Utf8ToUtf16Le("Windows Registry Editor Version 5.00\r\n\r\n[HKLM\\A]\r\n\"x\"=dword:zz\r\n"),
       "line 4: bad dword \"zz\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(CRegFileRegistry::Parse(c.data, &error)) << c.data;
    // Only the start of the message is compared, over the length of the expected text, which
    // leaves the parser free to add detail behind it.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.data;
  }
}

TEST(RegFileRegistry, LoadNamesTheFileInItsErrors) {
  test::TempFolder dir;
  std::string error;
  EXPECT_FALSE(CRegFileRegistry::Load(dir / "missing.reg", &error));
  EXPECT_EQ(error, dir / "missing.reg: No such file or directory");
  test::WriteBytes(dir / "bad.reg", "REGEDIT4\r\n[HKLM\\A]\r\n\"c\"=dword:-1\r\n");
  EXPECT_FALSE(CRegFileRegistry::Load(dir / "bad.reg", &error));
  // The number functions of the C library would accept the minus sign; the parser must not.
  EXPECT_EQ(error, dir / "bad.reg: line 3: bad dword \"-1\"");
}

}  // namespace
}  // namespace trevlo
