// One device's record for the property sheet: added, loaded and saved
// through the document, each change in one transaction.
#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include "store/CsvLines.h"
#include "tests/manager/support/DocumentFixture.h"

namespace trevlo {
namespace {

// Drives device records through AddDevice, LoadDevice and SaveDevice, then reads the tables with
// direct SQL to see what was really stored. Router() supplies a full record, ExpectSameRecord
// compares what comes back, and Started() gives the document, which must be non-null before use.
// The prompter keeps collecting messages during a case, so a case that expects two separate
// failures clears it in between. The engine is the test parameter, and the SQL differs by engine
// just where a trigger is needed.
class DocumentDeviceTest : public test::DocumentTest, public ::testing::WithParamInterface<test::Engine> {
 protected:
  DocumentDeviceTest() : DocumentTest(GetParam()) {
    // When the base reports a skip, the constructor ends before changing any setting.
    if (Skipped()) return;
    // Done here so that the setting is in place before a test body calls Started().
    SetAutoImport(0);
  }

  // A hand-entered device with every field of the sheet set.
  static CComputer Router() {
    CComputer d;
    d.MachineID = "ROUTER1";
    d.OSName = "RouterOS";
    d.OSVersion = "7.1";
    d.OSComment = "stable";
    d.ProcessorType = "MIPS";
    d.ProcessorSpeed = "880";
    d.NumberOfProcessor = 4;
    d.PhysicalMemory = 256;
    d.PageFileSize = 0;
    d.IPAddress = "192.168.1.1";
    d.ExecutionTime = "01:02:03";  // never stored for a new device
    d.LastCheckDate = "2024-05-06";
    d.UserName = "netadmin";
    d.Type = 14;
    d.Description = "Edge router";
    d.Manufacturer = "Acme Networks";
    d.Model = "EdgeMax";
    d.SerialNumber = "RT-0042";
    d.LinkedTo = "SWITCH1";
    d.BIOS.Set("Acme", "EM-1", "BIOS-SN", "Router", "Acme Boot", "2.0", "2022-02-02");
    // Month 3 and day 4 stay valid when swapped, so a mix-up would show as 2023-04-03 instead of
    // the 2023-03-04 the add case expects.
    d.Comments.SetBuyDate(Date{std::chrono::year{2023}, std::chrono::March, std::chrono::day{4}});
    d.Comments.SetLocation("Rack 2");
    d.Comments.SetWarantyProvider("Acme Care");
    d.Comments.SetWarantyLength(36);
    d.Comments.SetWarantyComments("next business day");
    d.Comments.SetPrimaryUser("Network team");
    d.Comments.SetComments("Uplink to the provider");
    return d;
  }

  // Leaves out ExecutionTime, because adding a device stores 00:00:00 in place of Router's
  // 01:02:03; callers check that field themselves. The checks are EXPECT, so one run lists every
  // field that differs.
  static void ExpectSameRecord(const CComputer& a, const CComputer& b) {
    EXPECT_EQ(a.MachineID, b.MachineID);
    EXPECT_EQ(a.OSName, b.OSName);
    EXPECT_EQ(a.OSVersion, b.OSVersion);
    EXPECT_EQ(a.OSComment, b.OSComment);
    EXPECT_EQ(a.ProcessorType, b.ProcessorType);
    EXPECT_EQ(a.ProcessorSpeed, b.ProcessorSpeed);
    EXPECT_EQ(a.NumberOfProcessor, b.NumberOfProcessor);
    EXPECT_EQ(a.PhysicalMemory, b.PhysicalMemory);
    EXPECT_EQ(a.PageFileSize, b.PageFileSize);
    EXPECT_EQ(a.IPAddress, b.IPAddress);
    EXPECT_EQ(a.LastCheckDate, b.LastCheckDate);
    EXPECT_EQ(a.UserName, b.UserName);
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.Description, b.Description);
    EXPECT_EQ(a.Manufacturer, b.Manufacturer);
    EXPECT_EQ(a.Model, b.Model);
    EXPECT_EQ(a.SerialNumber, b.SerialNumber);
    EXPECT_EQ(a.LinkedTo, b.LinkedTo);
    // The BIOS part is compared as one formatted line, so a difference in any field that
    // FormatLine writes shows up here.
    EXPECT_EQ(FormatLine(a.MachineID, a.BIOS), FormatLine(b.MachineID, b.BIOS));
    EXPECT_EQ(a.Comments.BuyDateText(), b.Comments.BuyDateText());
    EXPECT_EQ(a.Comments.Location, b.Comments.Location);
    EXPECT_EQ(a.Comments.WarantyProvider, b.Comments.WarantyProvider);
    EXPECT_EQ(a.Comments.WarantyLength, b.Comments.WarantyLength);
    EXPECT_EQ(a.Comments.WarantyComments, b.Comments.WarantyComments);
    EXPECT_EQ(a.Comments.PrimaryUser, b.Comments.PrimaryUser);
    EXPECT_EQ(a.Comments.Comments, b.Comments.Comments);
  }
};

// The raw columns are read before the record is loaded, so a mistake made the same way in writing
// and in reading cannot cancel itself out.
TEST_P(DocumentDeviceTest, AnAddedDeviceLoadsBackWithEveryField) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  const CComputer router = Router();
  ASSERT_TRUE(doc->AddDevice(router));
  EXPECT_EQ(Scalar("SELECT ExecutionTime FROM Hardware WHERE MachineID = 'ROUTER1';"), "00:00:00");
  EXPECT_EQ(Scalar("SELECT BuyDate FROM Comments WHERE MachineID = 'ROUTER1';"), "2023-03-04");
  // In SQL, joining NULL with || gives NULL, so one unset column among the four would spoil the
  // whole text.
  EXPECT_EQ(Scalar("SELECT Manufacturer || '|' || Model || '|' || SerialNumber || '|' || LinkedTo FROM Hardware;"),
            "Acme Networks|EdgeMax|RT-0042|SWITCH1");

  // The id is asked for in lower case, yet the record must carry the stored spelling ROUTER1,
  // since ExpectSameRecord compares MachineID as well.
  const std::unique_ptr<CComputer> loaded = doc->LoadDevice("router1");
  ASSERT_NE(loaded, nullptr);
  CComputer expected = router;
  expected.ExecutionTime = "00:00:00";
  ExpectSameRecord(*loaded, expected);
  EXPECT_EQ(loaded->ExecutionTime, "00:00:00");
  EXPECT_TRUE(prompter.shown.empty());
}

// The first pass of the loop has to insert the two missing rows and the second has to find and
// change them; a count of 1 after both passes rules out a second insert.
TEST_P(DocumentDeviceTest, SavingCreatesTheBiosAndCommentsRowsOnceAndThenUpdatesThem) {
  // As the agent leaves a device: a Hardware row only.
  Db().Execute("INSERT INTO Hardware (MachineID, OSName, ExecutionTime, LastCheckDate, Type) "
               "VALUES ('PC1', 'Debian', '00:05:00', '2024-01-01', 0);");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  std::unique_ptr<CComputer> pc = doc->LoadDevice("PC1");
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->BIOS.SystemManufacturer, "");
  EXPECT_EQ(pc->Comments.BuyDate, LocalDate(std::time(nullptr)));  // a missing row leaves the reset values

  for (const char* location : {"Office 1", "Office 2"}) {
    SCOPED_TRACE(location);
    // One field changes for each of the three tables. If the second save were ignored, the reload
    // would still hold "Office 1" while the record in memory says "Office 2".
    pc->Comments.SetLocation(location);
    pc->SetManufacturer(std::string("Maker of ") + location);
    pc->BIOS.SystemModel = location;
    ASSERT_TRUE(doc->SaveDevice(*pc));
    EXPECT_EQ(Count("BIOS", "MachineID = 'PC1'"), 1);
    EXPECT_EQ(Count("Comments", "MachineID = 'PC1'"), 1);
    const std::unique_ptr<CComputer> loaded = doc->LoadDevice("PC1");
    ASSERT_NE(loaded, nullptr);
    ExpectSameRecord(*loaded, *pc);
  }
  // The identity and the run time stay as the agent wrote them.
  EXPECT_EQ(Scalar("SELECT MachineID || ' ' || ExecutionTime FROM Hardware;"), "PC1 00:05:00");
  EXPECT_TRUE(prompter.shown.empty());
}

// Covers two points of failure: a duplicate id, and a conflict in the last table after the earlier
// inserts have been made.
TEST_P(DocumentDeviceTest, AFailedAddIsReportedAndLeavesNothingBehind) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->AddDevice(Router()));
  // The same id in other letters is the same device.
  CComputer twin = Router();
  twin.MachineID = "Router1";
  // Tells a refusal from an overwrite: the stored row must still read "Edge router".
  twin.Description = "twin";
  EXPECT_FALSE(doc->AddDevice(twin));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(Count("Hardware"), 1);
  EXPECT_EQ(Scalar("SELECT Description FROM Hardware;"), "Edge router");

  // A Comments row left over from elsewhere fails the last insert: the whole add is undone.
  Db().Execute("INSERT INTO Comments (MachineID) VALUES ('SWITCH1');");
  CComputer next = Router();
  next.MachineID = "SWITCH1";
  // Without this the message from the first failure would be counted again and the size would be
  // 2.
  prompter.shown.clear();
  EXPECT_FALSE(doc->AddDevice(next));
  EXPECT_EQ(prompter.shown.size(), 1u);
  // Comments is not counted, because the leftover SWITCH1 row put there above is meant to stay.
  // Counts cannot be negative, so a sum of 0 means both tables are empty for this id.
  EXPECT_EQ(Count("Hardware", "MachineID = 'SWITCH1'") + Count("BIOS", "MachineID = 'SWITCH1'"), 0);
}

TEST_P(DocumentDeviceTest, ADeviceNoLongerInTheDatabaseIsReportedNotInvented) {
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->LoadDevice("GONE"), nullptr);
  ASSERT_EQ(prompter.shown.size(), 1u);
  // The expected text goes through the same report formatting as a thrown exception, so the
  // wording and the id in angle brackets must match exactly.
  EXPECT_EQ(prompter.shown[0].text, test::ReportOf(std::runtime_error("The device <GONE> is not in the database.")));

  // Saving it would leave BIOS and Comments rows that no device owns.
  CComputer gone = Router();
  gone.MachineID = "GONE";
  prompter.shown.clear();
  EXPECT_FALSE(doc->SaveDevice(gone));
  EXPECT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(Count("BIOS", "MachineID = 'GONE'") + Count("Comments", "MachineID = 'GONE'"), 0);
}

// All three rows start as "before" and the save tries to make them "after". The trigger is created
// after loading and acts on updates, so it strikes during SaveDevice.
TEST_P(DocumentDeviceTest, AFailedSaveIsRolledBack) {
  Db().Execute("INSERT INTO Hardware (MachineID, Description) VALUES ('PC1', 'before');");
  Db().Execute("INSERT INTO BIOS (MachineID, SystemModel) VALUES ('PC1', 'before');");
  Db().Execute("INSERT INTO Comments (MachineID, Location) VALUES ('PC1', 'before');");
  CTrevloInventoryManagerDoc* doc = Started();
  ASSERT_NE(doc, nullptr);
  std::unique_ptr<CComputer> pc = doc->LoadDevice("PC1");
  ASSERT_NE(pc, nullptr);
  pc->Description = "after";
  pc->BIOS.SystemModel = "after";
  pc->Comments.SetLocation("after");
  // The Comments row, saved last, cannot be written.
  if (GetParam() == test::Engine::Server) {
    // The function must exist before the trigger can name it. Its body is itself a quoted string,
    // hence the doubled quotes inside. SQLSTATE 23000 reports the refusal as an integrity
    // constraint violation.
    Db().Execute("CREATE FUNCTION refused() RETURNS trigger LANGUAGE plpgsql AS "
                 "'BEGIN RAISE EXCEPTION ''refused'' USING ERRCODE = ''23000''; END'");
    Db().Execute("CREATE TRIGGER refused BEFORE UPDATE ON Comments FOR EACH ROW EXECUTE FUNCTION refused();");
  } else {
    // ABORT undoes the failing statement but leaves the transaction open, so the earlier Hardware
    // and BIOS updates disappear only if the save rolls back.
    Db().Execute("CREATE TRIGGER refused BEFORE UPDATE ON Comments BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  EXPECT_FALSE(doc->SaveDevice(*pc));
  EXPECT_EQ(prompter.shown.size(), 1u);
  // A Hardware update that survived would read "afterbeforebefore".
  EXPECT_EQ(Scalar("SELECT Description || BIOS.SystemModel || Location FROM Hardware JOIN BIOS USING (MachineID) "
                   "JOIN Comments USING (MachineID);"),
            "beforebeforebefore");
}

// Parameterized cases run only once instantiated, so this line is what makes the cases above run.
TREVLO_ON_BOTH_ENGINES(DocumentDeviceTest);

}  // namespace
}  // namespace trevlo
