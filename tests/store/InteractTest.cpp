/*
 * Applies setting and catalog rows, given as plain values, and checks what the getters and
 * matchers answer afterwards; the later cases cover the process status text, the access log entry
 * and the computer records. An applied row stays in effect until a later one of the same name
 * replaces it, so the table-driven list cases build a new Settings for each entry. The lists are
 * stored in lower case when a row is applied, and the matchers work on that stored form.
 */
#include "store/Interact.h"

#include <gtest/gtest.h>

#include "tests/support/StoreSettings.h"

namespace trevlo {
namespace {

using test::Settings;

TEST(SettingsRows, DefaultsWithoutRows) {
  Settings s;
  EXPECT_EQ(s.GetFrequency(), 1);
  EXPECT_TRUE(s.IsVisible());
  EXPECT_TRUE(s.IsErrorShown());
  EXPECT_TRUE(s.IsCheckIP());
  EXPECT_TRUE(s.IsCheckGraphics());
  EXPECT_TRUE(s.IsCheckPrinters());
  EXPECT_FALSE(s.IsCheckFileVersion());
  EXPECT_FALSE(s.IsCheckPackages()) << "a store without the row reads no packages";
  EXPECT_TRUE(s.IsLogAccess());
  EXPECT_FALSE(s.IsCheckProcesses());
  EXPECT_EQ(s.GetSearchUnknownApps(), "");
  EXPECT_EQ(s.GetExcludeFolder(), "");
  EXPECT_EQ(s.GetUnknownAppID(), 0);
}

TEST(SettingsRows, NamesMatchWithoutCaseAndTheLaterRowWins) {
  Settings s;
  s.ApplySettingRow("frequency", 7, "ignored");
  s.ApplySettingRow("VISIBLE", 0, "");
  // The default is already true, so the false read below can only come from the second row.
  s.ApplySettingRow("Error", 2, "");
  s.ApplySettingRow("Error", 0, "");
  // This setting starts off, so the true read below shows that -1 switches it on: a flag need not
  // be 1.
  s.ApplySettingRow("CheckFileVersion", -1, "");
  s.ApplySettingRow("checkpackages", 1, "");
  s.ApplySettingRow("NoSuchSetting", 1, "x");
  s.ApplySettingRow("Processes", 0, "Winword.exe,excel.exe");
  EXPECT_EQ(s.GetFrequency(), 7);
  EXPECT_FALSE(s.IsVisible());
  EXPECT_FALSE(s.IsErrorShown());
  EXPECT_TRUE(s.IsCheckFileVersion());
  EXPECT_TRUE(s.IsCheckPackages());
  EXPECT_FALSE(s.IsCheckProcesses());
  EXPECT_EQ(s.GetProcesses(), "Winword.exe,excel.exe") << "the text is taken whatever the flag";
}

TEST(SettingsRows, ListSettingsAreLowerCasedAndEmptiedWhenOff) {
  Settings s;
  // Rows are matched by this exact spelling of the name, which differs from the getter's; keep it
  // when adding cases.
  s.ApplySettingRow("SearchUnkownApps", 0, "exe");
  EXPECT_EQ(s.GetSearchUnknownApps(), "");
  s.ApplySettingRow("SearchUnkownApps", 1, "EXE,Dll");
  EXPECT_EQ(s.GetSearchUnknownApps(), "exe,dll");
  s.ApplySettingRow("ExcludeFolder", 1, "WINNT,Temp");
  EXPECT_EQ(s.GetExcludeFolder(), "winnt,temp");
  // The list still holds "winnt,temp" here, so flag 0 has to clear the stored text, not just pass
  // over the new one.
  s.ApplySettingRow("ExcludeFolder", 0, "WINNT");
  EXPECT_EQ(s.GetExcludeFolder(), "");
}

TEST(IsUnknownPackageSource, TheListNamesThePackageSourcesBesideTheExtensions) {
  Settings s;
  EXPECT_FALSE(s.IsUnknownPackageSource("dpkg"));
  s.ApplySettingRow("SearchUnkownApps", 1, "exe,DPKG,snap");
  EXPECT_TRUE(s.IsUnknownPackageSource("dpkg"));
  EXPECT_TRUE(s.IsUnknownPackageSource("snap"));
  EXPECT_FALSE(s.IsUnknownPackageSource("rpm"));
  EXPECT_FALSE(s.IsUnknownApplication("dpkg")) << "a file needs the extension after a dot";
  s.ApplySettingRow("SearchUnkownApps", 0, "dpkg");
  EXPECT_FALSE(s.IsUnknownPackageSource("dpkg"));
}

TEST(IsUnknownApplication, ComparesTheLastExtensionWithEachElement) {
  // Elements are split at commas and not trimmed: "exe, dll" holds " dll", which never equals the
  // extension of x.dll. A trailing comma adds an empty element, which equals the empty extension
  // of "noext.". The whole extension after the last dot must be equal, so "com" does not match
  // x.command.
  const struct {
    const char* list;
    const char* file;
    bool unknown;
  } cases[] = {
      {"exe", "README", false},       {"exe", "Setup.EXE", true},    {"exe", "archive.tar.exe", true},
      {"exe", "exe", false},          {"exe, dll", "x.dll", false},  {"exe, dll", "x.exe", true},
      {"exe,dll", "x.dll", true},     {"", "x.exe", false},          {"exe,", "noext.", true},
      {"com", "x.command", false},
  };
  for (const auto& c : cases) {
    Settings s;
    s.ApplySettingRow("SearchUnkownApps", 1, c.list);
    EXPECT_EQ(s.IsUnknownApplication(c.file), c.unknown) << c.list << " / " << c.file;
  }
}

TEST(IsExcludedFolder, FindsAnyElementInTheLowerCasedPath) {
  // An element may sit anywhere in the path, not only at its start. The trailing comma of "temp,"
  // leaves an empty element, which is found in every path, so /any/path/ is excluded; a wholly
  // empty list excludes nothing.
  const struct {
    const char* list;
    const char* path;
    bool excluded;
  } cases[] = {
      {"winnt", "C:\\WINNT\\system32\\", true}, {"winnt", "/home/user/", false},
      {"temp,", "/any/path/", true},            {"/proc,/tmp/", "/tmp/x/", true},
      {"", "/tmp/", false},                     {"TEMP", "/var/temp/", true},
  };
  for (const auto& c : cases) {
    Settings s;
    s.ApplySettingRow("ExcludeFolder", 1, c.list);
    EXPECT_EQ(s.IsExcludedFolder(c.path), c.excluded) << c.list << " / " << c.path;
  }
}

TEST(CatalogRows, TheUnknownRowSetsTheIdAndIsNotListed) {
  Settings s;
  CApplicationList list;
  s.ApplyCatalogRow(list, {7, "Unknown application", "", "UNKNOWN", 0});
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(s.GetUnknownAppID(), 7);
  s.ApplyCatalogRow(list, {8, "Word", "2000", "winword.exe", 0});
  s.ApplyCatalogRow(list, {9, "Other unknown", "", "unknown", 0});
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(s.GetUnknownAppID(), 9) << "the last Unknown row wins";
}

TEST(ProcessStatusText, ListsEachElementAsWritten) {
  // The comparison is exact, so "Excel.exe" reaches the text with its capital kept. Each element
  // is followed by ", ", the last one too.
  auto onlyWord = [](const std::string& name) { return name == "winword.exe"; };
  EXPECT_EQ(ProcessStatusText("winword.exe,excel.exe", onlyWord), "winword.exe Started, excel.exe MISSING, ");
  EXPECT_EQ(ProcessStatusText("winword.exe", onlyWord), "winword.exe Started, ");
  EXPECT_EQ(ProcessStatusText("Excel.exe", onlyWord), "Excel.exe MISSING, ");
}

TEST(AccessLogFill, StampsTheLogonAndReplacesQuotes) {
  CAccessLog entry;
  std::vector<std::string> asked;
  const std::string processes = "av\"client";
  entry.Fill("PC\"1", "jo\"e", 0, &processes, [&](const std::string& name) {
    asked.push_back(name);
    return true;
  });
  EXPECT_EQ(entry.MachineID, "PC'1");
  EXPECT_EQ(entry.UserID, "jo'e");
  EXPECT_EQ(entry.Process, "av'client Started, ");
  // The callback must get the name with its double quote, since that is the name to look for; the
  // quote is replaced only in the stored text.
  EXPECT_EQ(asked, std::vector<std::string>{"av\"client"});
  EXPECT_EQ(entry.LogonDate.size(), 19u);
  // The same entry is filled again, so the earlier process text has to be emptied. Without a list
  // there is no name to ask about, and the null callback is acceptable.
  entry.Fill("PC", "joe", 0, nullptr, nullptr);
  EXPECT_EQ(entry.Process, "");
}

TEST(ExecutionTime, HoursAreTakenModuloADay) {
  CComputer c;
  // 25 * 3600 + 61 is 90061 seconds, or 25 hours, 1 minute and 1 second; the hours modulo 24 leave
  // "01:01:01".
  const struct {
    long seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {25 * 3600 + 61, "01:01:01"}, {86399, "23:59:59"}};
  for (const auto& k : cases) {
    c.SetExecutionTime(1000, 1000 + k.seconds);
    EXPECT_EQ(c.ExecutionTime, k.text) << k.seconds;
  }
}

TEST(ComputerRecord, ResetAndQuoteReplacingSetters) {
  CComputer c;
  EXPECT_EQ(c.Type, 1000u);
  EXPECT_EQ(c.PhysicalMemory, -1);
  EXPECT_EQ(c.LastCheckDate, "1900-01-01");
  c.SetMachineID("a\"b");
  c.SetUserName("\"x\"");
  // Direct assignment bypasses the replacing done by the setters, so the double quotes stay.
  c.OSName = "keeps \"quotes\"";
  EXPECT_EQ(c.MachineID, "a'b");
  EXPECT_EQ(c.UserName, "'x'");
  EXPECT_EQ(c.OSName, "keeps \"quotes\"");
  CGraphicAdapter g;
  // A memory size of -1 stands for unknown and becomes "N/A"; 64 becomes "64 MB".
  g.Set("Adapter \"1\"", "chip", -1, "1024 x 768");
  EXPECT_EQ(g.AdapterDesc, "Adapter '1'");
  EXPECT_EQ(g.Memory, "N/A");
  g.Set("a", "b", 64, "r");
  EXPECT_EQ(g.Memory, "64 MB");
  CNetworkAdapter n;
  EXPECT_EQ(n.IPAddr, "N/A");
  EXPECT_EQ(n.IPNetMask, "N/A");
}

}  // namespace
}  // namespace trevlo
