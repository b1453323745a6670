/*
 * Checks the semicolon-separated text lines that carry a computer's inventory records. FormatLine
 * turns a record into a line ending in a newline, and ParseLine fills a record from such a line
 * once WithoutLineEnd has taken the newline off. The exact layouts come first, then the round
 * trip, then the cleaning of values, and last how short a line may be. The round trip mostly
 * compares records by formatting them again, so it proves nothing about a member the line does not
 * hold.
 */
#include "store/CsvLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace trevlo {
namespace {

// Reading stops at the first character that is no digit, so "0x1F" gives 0, and text without a
// number gives 0 too. Out of range, the signed result stops at its nearer limit and the unsigned
// one at 4294967295, even for -99999999999. A small negative wraps when unsigned: 4294967296 - 7 =
// 4294967289.
TEST(CsvNumbers, ConvertLenientlyInBaseTen) {
  const struct {
    const char* text;
    int32_t signedValue;
    uint32_t unsignedValue;
  } cases[] = {
      {"42", 42, 42},           {"  -7", -7, 4294967289u},   {"+5x", 5, 5},       {"12abc", 12, 12},
      {"abc", 0, 0},            {"", 0, 0},                   {"0x1F", 0, 0},      {"007", 7, 7},
      {"4294967295", 2147483647, 4294967295u},               {"99999999999", 2147483647, 4294967295u},
      {"-99999999999", -2147483647 - 1, 4294967295u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CsvToInt32(c.text), c.signedValue) << c.text;
    EXPECT_EQ(CsvToUInt32(c.text), c.unsignedValue) << c.text;
  }
}

// The layout test spells out this computer's line literally, so a value changed here has to be
// changed there as well.
CComputer SampleComputer() {
  CComputer c;
  c.MachineID = "WKS1";
  c.OSName = "Debian GNU/Linux 12 (bookworm)";
  c.OSVersion = "6.1";
  c.OSComment = "6.1.0-18-amd64 #1 SMP";
  c.ProcessorType = "AuthenticAMD EPYC";
  c.ProcessorSpeed = "~2994 MHz";
  c.NumberOfProcessor = 2;
  c.PhysicalMemory = 24000;
  c.PageFileSize = 0;
  c.IPAddress = "10.0.0.5";
  c.ExecutionTime = "00:01:02";
  c.LastCheckDate = "2026-12-20";
  c.UserName = "root";
  c.Type = 0;
  c.Description = "Build server";
  return c;
}

TEST(CsvLines, WriteTheExactLayouts) {
  const CComputer c = SampleComputer();
  EXPECT_EQ(FormatLine(c),
            "WKS1;Debian GNU/Linux 12 (bookworm);6.1;6.1.0-18-amd64 #1 SMP;AuthenticAMD EPYC;~2994 MHz;2;24000;0;"
            "10.0.0.5;00:01:02;2026-12-20;root;0;Build server\n");
  CLogicalDrive d;
  d.Set("/", "Hard Drive", 100, -1, "N/A", "ext4", 12345);
  EXPECT_EQ(FormatLine("WKS1", d), "WKS1;/;Hard Drive;100;-1;N/A;ext4;12345\n");
  CAppResult r;
  // The size would come out as -1 from a signed 32-bit number, so it must stay unsigned up to the
  // output. The version is the last field and keeps its semicolons.
  r.Set(12, "/usr/bin/", "bash", 4294967295u, "GNU;Bash;shell;5.2");
  EXPECT_EQ(FormatLine("WKS1", r), "WKS1;12;/usr/bin/;bash;4294967295;GNU;Bash;shell;5.2\n");
  CBiosData b;
  // Set takes the values in another order than the line has them: the maker is first here but
  // comes after the date in the line.
  b.Set("Maker", "Model 1", "SN9", "Notebook", "BIOS Inc", "1.0", "01/02/2020");
  EXPECT_EQ(FormatLine("WKS1", b), "WKS1;SN9;Model 1;1.0;01/02/2020;Maker;BIOS Inc;Notebook\n");
  CAccessLog a{"WKS1", "joe", "2026-12-20 08:00:00", "av Started, "};
  EXPECT_EQ(FormatLine(a), "WKS1;joe;2026-12-20 08:00:00;av Started, \n");
  CNetworkAdapter n;
  // The leading 2 has no place in the line, and the two addresses read N/A because SetAddress was
  // not called.
  n.Set(2, "eth0", "Ethernet", "ethernetCsmacd", "1 Gb/s", "02:FC:00:00:00:01", "Up");
  EXPECT_EQ(FormatLine("WKS1", n), "WKS1;eth0;Ethernet;ethernetCsmacd;1 Gb/s;02:FC:00:00:00:01;Up;N/A;N/A\n");
}

// Takes off one character whatever it is. The line must not be empty, since pop_back on an empty
// string is undefined.
std::string WithoutLineEnd(std::string line) {
  line.pop_back();
  return line;
}

TEST(CsvLines, EveryRecordReadsBackWhatWasWritten) {
  const CComputer c = SampleComputer();
  CComputer back;
  ASSERT_TRUE(ParseLine(WithoutLineEnd(FormatLine(c)), back));
  EXPECT_EQ(back.MachineID, "") << "the MachineID is the caller's";
  // Both lines begin with the MachineID, so the comparison below could not succeed without this
  // copy.
  back.MachineID = c.MachineID;
  EXPECT_EQ(FormatLine(back), FormatLine(c));

  CGraphicAdapter g, gBack;
  g.Set("Radeon", "Navi", 8192, "2560 x 1440");
  ASSERT_TRUE(ParseLine(WithoutLineEnd(FormatLine("X", g)), gBack));
  EXPECT_EQ(FormatLine("X", gBack), FormatLine("X", g));

  CPrinterEntry p, pBack;
  p.Set("Office", "HP LaserJet", "ipp://printer;queue");
  ASSERT_TRUE(ParseLine(WithoutLineEnd(FormatLine("X", p)), pBack));
  EXPECT_EQ(pBack.Port, "ipp://printer;queue") << "the last field is the rest of the line";

  CNetworkAdapter n, nBack;
  n.Set(1, "eth0", "Ethernet", "ethernetCsmacd", "1 Gb/s", "00:11", "Up");
  n.SetAddress("10.0.0.5", "255.255.255.0");
  ASSERT_TRUE(ParseLine(WithoutLineEnd(FormatLine("X", n)), nBack));
  EXPECT_EQ(FormatLine("X", nBack), FormatLine("X", n));

  // An access log line does fill its MachineID, so nothing is copied before the comparison.
  CAccessLog a{"WKS1", "joe", "2026-12-20 08:00:00", "a Started, b MISSING, "}, aBack;
  ASSERT_TRUE(ParseLine(WithoutLineEnd(FormatLine(a)), aBack));
  EXPECT_EQ(FormatLine(aBack), FormatLine(a));
}

// A hostile value in every text field of every line: the line stays one line
// with its fields in place, each field reads back as the rule made it.
TEST(CsvLines, NoValueAddsALineOrMovesAField) {
  // Each forbidden character is replaced by exactly one other: the pair \r\n becomes two spaces, a
  // lone \r or \n one space, and the semicolon a comma. A text in last place keeps its semicolon
  // but not its line breaks.
  const std::string v = "a;b\r\nc\rd\ne";
  const std::string inField = "a,b  c d e", inLastField = "a;b  c d e";
  struct Case {
    const char* record;
    std::string line;
    size_t fields;
    std::function<std::vector<std::string>(const std::string&)> readBack;  // the text fields, last one last
  };
  CComputer c;
  for (std::string* f : {&c.MachineID, &c.OSName, &c.OSVersion, &c.OSComment, &c.ProcessorType, &c.ProcessorSpeed,
                         &c.IPAddress, &c.ExecutionTime, &c.LastCheckDate, &c.UserName, &c.Description})
    *f = v;
  CLogicalDrive d;
  d.DriveLetter = d.Type = d.VolumName = d.FileSystem = v;
  CAppResult r;
  r.Filepath = r.Filename = r.Fileversion = v;
  CGraphicAdapter g;
  g.AdapterDesc = g.Chipset = g.Memory = g.Resolution = v;
  CPrinterEntry p;
  p.PrinterDesc = p.Driver = p.Port = v;
  CNetworkAdapter n;
  n.Description = n.Type = n.TypeMIB = n.Speed = n.HWAddr = n.Status = n.IPAddr = n.IPNetMask = v;
  CBiosData b;
  b.SerialNumber = b.SystemModel = b.BIOSVersion = b.BIOSDate = b.SystemManufacturer = b.BIOSManufacturer =
      b.MachineType = v;
  const CAccessLog a{v, v, v, v};
  // Where FormatLine takes the MachineID apart from the record, it gets the hostile value as well.
  // Each readBack returns the texts in line order, because the last one is checked by another
  // rule.
  const Case cases[] = {
      {"Hardware", FormatLine(c), 15,
       [](const std::string& l) {
         CComputer x;
         EXPECT_TRUE(ParseLine(l, x));
         return std::vector<std::string>{x.OSName, x.OSVersion, x.OSComment, x.ProcessorType, x.ProcessorSpeed,
                                         x.IPAddress, x.ExecutionTime, x.LastCheckDate, x.UserName, x.Description};
       }},
      {"LogicalDrives", FormatLine(v, d), 8,
       [](const std::string& l) {
         CLogicalDrive x;
         EXPECT_TRUE(ParseLine(l, x));
         return std::vector<std::string>{x.DriveLetter, x.Type, x.VolumName, x.FileSystem};
       }},
      {"Results", FormatLine(v, r), 6,
       [](const std::string& l) {
         CAppResult x;
         EXPECT_TRUE(ParseLine(l, x));
         return std::vector<std::string>{x.Filepath, x.Filename, x.Fileversion};
       }},
      {"Graphics", FormatLine(v, g), 5,
       [](const std::string& l) {
         CGraphicAdapter x;
         EXPECT_TRUE(ParseLine(l, x));
         return std::vector<std::string>{x.AdapterDesc, x.Chipset, x.Memory, x.Resolution};
       }},
      {"Printers", FormatLine(v, p), 4,
       [](const std::string& l) {
         CPrinterEntry x;
         EXPECT_TRUE(ParseLine(l, x));
         return std::vector<std::string>{x.PrinterDesc, x.Driver, x.Port};
       }},
      {"Network", FormatLine(v, n), 9,
       [](const std::string& l) {
         CNetworkAdapter x;
         EXPECT_TRUE(ParseLine(l, x));
         return std::vector<std::string>{x.Description, x.Type, x.TypeMIB, x.Speed, x.HWAddr, x.Status, x.IPAddr,
                                         x.IPNetMask};
       }},
      {"BIOS", FormatLine(v, b), 8,
       [](const std::string& l) {
         CBiosData x;
         EXPECT_TRUE(ParseLine(l, x));
         return std::vector<std::string>{x.SerialNumber, x.SystemModel, x.BIOSVersion, x.BIOSDate,
                                         x.SystemManufacturer, x.BIOSManufacturer, x.MachineType};
       }},
      {"AccessLogs", FormatLine(a), 4,
       [](const std::string& l) {
         CAccessLog x;
         EXPECT_TRUE(ParseLine(l, x));
         return std::vector<std::string>{x.MachineID, x.UserID, x.LogonDate, x.Process};
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.record);
    // The drive line ends with a number: each of its texts is a field like any other.
    const bool lastIsText = k.record != std::string("LogicalDrives");
    // One newline in all, and that one at the end: together the two checks show that no value
    // split the line.
    EXPECT_EQ(std::count(k.line.begin(), k.line.end(), '\n'), 1) << k.line;
    EXPECT_TRUE(k.line.ends_with("\n")) << k.line;
    EXPECT_EQ(k.line.find('\r'), std::string::npos) << k.line;
    // The 15 hardware fields need 14 separators, and the semicolon kept in the description makes
    // 15. The drive line has 8 fields and ends with a number, so it must hold exactly 7.
    EXPECT_EQ(static_cast<size_t>(std::count(k.line.begin(), k.line.end(), ';')), k.fields - 1 + (lastIsText ? 1 : 0))
        << "only the last field keeps its \";\": " << k.line;
    EXPECT_TRUE(k.line.starts_with(inField + ";")) << "the MachineID too: " << k.line;
    const std::vector<std::string> back = k.readBack(WithoutLineEnd(k.line));
    for (size_t i = 0; i + 1 < back.size(); ++i) EXPECT_EQ(back[i], inField) << "field " << i;
    EXPECT_EQ(back.back(), lastIsText ? inLastField : inField);
  }
}

TEST(CsvLines, ResultsKeepTheirVersionFieldWhole) {
  CAppResult r;
  // Everything behind the fifth separator is the version, so four pieces come back as one text.
  ASSERT_TRUE(ParseLine("WKS1;12;C:\\Apps\\;edit.exe;2048;Acme;Editor;Text editor;1.0", r));
  EXPECT_EQ(r.AppID, 12);
  EXPECT_EQ(r.Filepath, "C:\\Apps\\");
  EXPECT_EQ(r.Filesize, 2048u);
  EXPECT_EQ(r.Fileversion, "Acme;Editor;Text editor;1.0");
  EXPECT_FALSE(ParseLine("WKS1;12;C:\\;edit.exe", r));
}

TEST(CsvLines, HardwareTypeAndDescriptionAreOptional) {
  const std::string head = "X;os;1;c;cpu;~1 MHz;2;512;256;1.2.3.4;00:00:01;2026-01-02;joe;";
  CComputer c;
  c.Description = "kept";
  // The 5 has no separator behind it, so it is not taken as the type: Type reads 0. The
  // description set above shows that a missing field is left untouched, not cleared.
  ASSERT_TRUE(ParseLine(head + "5", c)) << "an old line without Type and Description";
  EXPECT_EQ(c.Type, 0u);
  EXPECT_EQ(c.Description, "kept");
  EXPECT_EQ(c.PhysicalMemory, 512);
  ASSERT_TRUE(ParseLine(head + "2;a; description", c));
  EXPECT_EQ(c.Type, 2u);
  EXPECT_EQ(c.Description, "a; description");
  EXPECT_FALSE(ParseLine("X;os;1;c;cpu;~1 MHz;2;512;256;1.2.3.4;00:00:01;2026-01-02;joe", c))
      << "the separator after UserName is required";
}

// A line may be accepted although it is shorter than a written one: graphics lines are written
// with four separators but need only three. The drive, printer, network and access log lines
// refused here each lack just the last separator of their layout.
TEST(CsvLines, RequiredSeparatorsPerRecord) {
  CLogicalDrive d;
  EXPECT_TRUE(ParseLine("X;/;Hard Drive;1;2;vol;ext4;3", d));
  EXPECT_EQ(d.NumberOfFiles, 3);
  EXPECT_FALSE(ParseLine("X;/;Hard Drive;1;2;vol;ext4", d));
  CGraphicAdapter g;
  EXPECT_TRUE(ParseLine("X;desc;chip;64 MB", g));
  EXPECT_EQ(g.Memory, "64 MB");
  EXPECT_FALSE(ParseLine("X;desc;chip", g));
  CPrinterEntry p;
  EXPECT_FALSE(ParseLine("X;desc;driver", p));
  CNetworkAdapter n;
  EXPECT_FALSE(ParseLine("X;a;b;c;d;e;f;g", n));
  CAccessLog a;
  EXPECT_FALSE(ParseLine("X;joe;2026-01-01", a));
  // An empty line is refused, not read as a record of empty fields.
  EXPECT_FALSE(ParseLine("", a));
}

// N/A stands for a field that is absent, not for one that is empty: a line ending right behind its
// fourth separator gives an empty date, while the three fields after it become N/A. A surplus
// field stays part of the last one.
TEST(CsvLines, ShortBiosLinesFillWhatTheyLackWithNotAvailable) {
  const struct {
    const char* line;
    const char* date;
    const char* systemMaker;
    const char* biosMaker;
    const char* type;
  } cases[] = {
      {"X;SN;Model;1.0;2003-07-12", "2003-07-12", "N/A", "N/A", "N/A"},
      {"X;SN;Model;1.0;2003-07-12;Dell", "2003-07-12", "Dell", "N/A", "N/A"},
      {"X;SN;Model;1.0;2003-07-12;Dell;Phoenix", "2003-07-12", "Dell", "Phoenix", "N/A"},
      {"X;SN;Model;1.0;2003-07-12;Dell;Phoenix;Notebook", "2003-07-12", "Dell", "Phoenix", "Notebook"},
      {"X;SN;Model;1.0;d;m;b;Tower;extra", "d", "m", "b", "Tower;extra"},
      {"X;SN;Model;1.0;", "", "N/A", "N/A", "N/A"},
  };
  for (const auto& c : cases) {
    // A new record for each row, so that a value left by an earlier line cannot pass for one
    // filled in.
    CBiosData b;
    ASSERT_TRUE(ParseLine(c.line, b)) << c.line;
    EXPECT_EQ(b.SerialNumber, "SN");
    EXPECT_EQ(b.SystemModel, "Model");
    EXPECT_EQ(b.BIOSVersion, "1.0");
    EXPECT_EQ(b.BIOSDate, c.date) << c.line;
    EXPECT_EQ(b.SystemManufacturer, c.systemMaker) << c.line;
    EXPECT_EQ(b.BIOSManufacturer, c.biosMaker) << c.line;
    EXPECT_EQ(b.MachineType, c.type) << c.line;
  }
  CBiosData b;
  EXPECT_FALSE(ParseLine("X;SN;Model;1.0", b));
}

}  // namespace
}  // namespace trevlo
