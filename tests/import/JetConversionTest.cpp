// Jet and ACE files read into SQLite copies, checked against what mdbtools'
// own mdb-export reads from the same real files (../shared/fixtures/jet/,
// files of public test data): every table and its rows, Yes/No values, dates
// and non-ASCII text; and files that are not whole Jet files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "import/ImportSource.h"
#include "import/JetConversion.h"
#include "store/SqliteDatabase.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

// Ends with a slash so that file names can be appended directly. Nothing is put before "jet/", so
// the configured folder must end with a separator itself.
const std::string kJet = std::string(TREVLO_SHARED_FIXTURES_DIR) + "jet/";
const std::string kMdbExport = "/usr/bin/mdb-export";

// Skips the test when the real files or mdbtools' programs are missing.
#define REQUIRE_JET_FIXTURES()                                                                        \
  do {                                                                                                \
    if (!fs::exists(kJet + "nwind.mdb")) GTEST_SKIP() << "no real Jet files in " << kJet;              \
    if (!fs::exists(kMdbExport)) GTEST_SKIP() << "mdbtools' programs are not installed (mdbtools)"; \
  } while (0)

// Takes the line breaks off, and a break at the end of the text adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Keeps empty fields, also a last one: getline stops after "b" in "a,b,", so the third, empty
// field is added by hand. An empty line gives no fields at all.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!line.empty() && line.back() == separator) fields.emplace_back();
  return fields;
}

// mdb-export's rows of a table, each ended by a record separator (text may
// hold line breaks), binary values left out; the first is the header.
std::vector<std::string> ExportedRows(const std::string& file, const std::string& table,
                                      const std::vector<std::string>& options = {}) {
  // Extra options go in after these and before the file and table, which come last on the command
  // line.
  std::vector<std::string> arguments = {"-b", "strip", "-R", "\x1e"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.push_back(file);
  arguments.push_back(table);
  const auto run = test::RunProgram(kMdbExport, arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The last record ends with a separator too. It is cut off first, because Split would otherwise
  // report an empty row after it and the row counts would be one too high. The check for empty
  // output keeps size() - 1 from wrapping round.
  return Split(run.out.substr(0, run.out.empty() ? 0 : run.out.size() - 1), '\x1e');
}

// A converted file together with its warnings. The database is declared after the folder, so it is
// closed before the folder that holds its file goes away.
struct Copy {
  test::TempFolder folder;
  std::vector<CJetDateWarning> warnings;
  std::unique_ptr<IDatabase> db;

  explicit Copy(const std::string& file) {
    db = CSqliteEngine().CreateDatabase(folder / "copy.sqlite", "");
    warnings = ConvertJetFile(file, *db);
  }
};

// Returns the first field of the first row as text. A query without rows gives "(none)", which
// differs from an empty field. The index is written size_t{0} because a plain 0 is also a null
// pointer constant.
std::string Scalar(IDatabase& db, const std::string& sql) {
  const auto rows = db.OpenRecordset(sql);
  return rows->IsEOF() ? std::string("(none)") : FieldToText(rows->GetField(size_t{0}));
}

// Quoting lets SQL take table names with blanks or keywords in them. The name must not contain a
// double quote itself.
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

TEST(JetConversion, EveryTableAndRowOfTheRealFilesAsMdbExportReadsThem) {
  // GTEST_SKIP returns from the function it stands in, so this check is a macro and has to come
  // first in the test body.
  REQUIRE_JET_FIXTURES();
  for (const char* name : {"nwind.mdb", "DateTestDatabase.mdb", "ASampleDatabase.accdb"}) {
    SCOPED_TRACE(name);
    const std::string file = kJet + name;
    const auto tables = test::RunProgram("/usr/bin/mdb-tables", {"-1", file});
    ASSERT_EQ(tables.exitCode, 0) << tables.err;
    // The copy holds only the user tables, in their own names.
    Copy copy(file);
    // Sets are compared, so the order of the tables does not matter, but a missing table or an
    // extra one in the copy fails the test.
    std::set<std::string> copied;
    const auto master = copy.db->OpenRecordset("SELECT name FROM sqlite_master WHERE type = 'table';");
    for (; !master->IsEOF(); master->MoveNext()) copied.insert(FieldToText(master->GetField(size_t{0})));
    const std::vector<std::string> names = Lines(tables.out);
    EXPECT_EQ(copied, std::set<std::string>(names.begin(), names.end()));
    for (const std::string& table : names) {
      // One less, for the header row that mdb-export writes first.
      const size_t exported = ExportedRows(file, table).size() - 1;
      EXPECT_EQ(Scalar(*copy.db, "SELECT COUNT(*) FROM " + Quoted(table) + ";"), std::to_string(exported)) << table;
    }
  }
}

TEST(JetConversion, YesNoValuesAreBooleansAsTheOldEngineMeantThem) {
  REQUIRE_JET_FIXTURES();
  const std::string file = kJet + "nwind.mdb";
  // mdb-export gives the flags as 0 and 1.
  std::map<std::string, std::string> exported;
  // Tabs as separators and no quoting, so that Split can take the rows apart without knowing about
  // quotes.
  const auto rows = ExportedRows(file, "Products", {"-d", "\t", "-Q"});
  const std::vector<std::string> header = Split(rows.at(0), '\t');
  // Columns are looked up by their header, not by position. A name that is not found gives
  // header.size(), which the assertion on the flag turns into a failure.
  const size_t id = std::find(header.begin(), header.end(), "ProductID") - header.begin();
  const size_t flag = std::find(header.begin(), header.end(), "Discontinued") - header.begin();
  ASSERT_LT(flag, header.size());
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto fields = Split(rows[r], '\t');
    // Keyed by product, so the two sides need not list their rows in the same order. 0 and 1
    // become the words FieldToText gives for a boolean.
    exported[fields.at(id)] = fields.at(flag) == "1" ? "TRUE" : "FALSE";
  }
  Copy copy(file);
  std::map<std::string, std::string> copied;
  const auto products = copy.db->OpenRecordset("SELECT ProductID, Discontinued FROM Products;");
  for (; !products->IsEOF(); products->MoveNext()) {
    EXPECT_EQ(products->GetField(1).type, CDbValue::Type::Bool);
    copied[FieldToText(products->GetField(size_t{0}))] = FieldToText(products->GetField(1));
  }
  EXPECT_EQ(copied, exported);
  // Uses the flag as a bare condition. SQLite counts the text 'TRUE' as 0 there, so flags stored
  // as words would give no rows here. Asking for both kinds also shows that the data has both
  // values.
  EXPECT_NE(Scalar(*copy.db, "SELECT COUNT(*) FROM Products WHERE Discontinued;"), "0");
  EXPECT_NE(Scalar(*copy.db, "SELECT COUNT(*) FROM Products WHERE NOT Discontinued;"), "0");
}

TEST(JetConversion, TextIsUtf8) {
  REQUIRE_JET_FIXTURES();
  Copy copy(kJet + "nwind.mdb");
  // The pattern stops before the apostrophe, so the query needs no escaping, and the accented
  // letters are checked in the result only.
  EXPECT_EQ(Scalar(*copy.db, "SELECT ProductName FROM Products WHERE ProductName LIKE 'Gustaf%';"),
            "Gustaf's Knäckebröd");
  // The table name has to survive the conversion as well, not just the contents.
  EXPECT_EQ(Scalar(*copy.db, "SELECT COUNT(*) FROM \"Umsätze\";"), "830");
}

TEST(JetConversion, DatesHaveFourDigitYearsAndThoseBeyondTheLibraryAreLeftEmptyWithAWarning) {
  REQUIRE_JET_FIXTURES();
  Copy copy(kJet + "DateTestDatabase.mdb");
  const auto rows =
      copy.db->OpenRecordset("SELECT IDCol, DateTimeCol, DateCol, TimeCol, LongTextCol FROM DateTest ORDER BY IDCol;");
  std::vector<std::string> seen;
  for (; !rows->IsEOF(); rows->MoveNext()) {
    std::string row;
    // Only the ID and the three date columns are compared. A date is taken as its stored text, so
    // the check sees what the copy really holds.
    for (size_t c = 0; c < 4; ++c) {
      const CDbValue value = rows->GetField(c);
      row += (c ? "|" : "") + (value.type == CDbValue::Type::Date ? value.text : FieldToText(value));
    }
    seen.push_back(row);
  }
  // An emptied date leaves its place between the bars, so "2|||" is ID 2 with three empty columns.
  // Row 3 keeps its time column, because 1900-01-01 lies just inside the range.
  EXPECT_EQ(seen, (std::vector<std::string>{"1|2021-12-02 00:00:00|2021-12-02 00:00:00|2021-12-02 00:00:00",
                                            "2|||",  // year 9999
                                            "3|||1900-01-01 00:00:00",  // before 1900
                                            "4|||",  // before 1000
                                            "5|2021-12-02 00:00:00|2021-12-02 00:00:00|2021-12-02 00:00:00",
                                            "6|2021-12-02 00:00:00|2021-12-02 00:00:00|2021-12-02 00:00:00"}));
  std::vector<std::string> warned;
  for (const CJetDateWarning& warning : copy.warnings)
    warned.push_back(warning.table + "." + warning.column + "," + std::to_string(warning.row));
  // One warning for each date emptied above: three for row 2, two for row 3 and three for row 4,
  // by row and then by column. Row numbers count from 1 and here agree with IDCol.
  EXPECT_EQ(warned, (std::vector<std::string>{"DateTest.DateTimeCol,2", "DateTest.DateCol,2", "DateTest.TimeCol,2",
                                              "DateTest.DateTimeCol,3", "DateTest.DateCol,3", "DateTest.DateTimeCol,4",
                                              "DateTest.DateCol,4", "DateTest.TimeCol,4"}));
}

TEST(JetConversion, DateValues) {
  // Days count from 1899-12-30 and the fraction is the time of day: 2 is 1900-01-01, and 0.75 is
  // 18:00. No text means the date is outside the range that can be stored.
  const struct {
    double days;
    std::optional<std::string> text;
  } cases[] = {
      {44532, "2021-12-02 00:00:00"},
      {44532.75, "2021-12-02 18:00:00"},
      {2, "1900-01-01 00:00:00"},
      {0, "00:00:00"},  // a time of day only lies on day 0
      {0.5, "12:00:00"},
      {0.604166666666667, "14:30:00"},
      {1.5, "1899-12-31 12:00:00"},
      {-728, std::nullopt},  // 1898
      {2958465, std::nullopt},  // 9999-12-31
  };
  for (const auto& c : cases) EXPECT_EQ(JetDateText(c.days), c.text) << c.days;
}

// Files that are not whole Jet files: a clear error, and nothing left of the copy.
TEST(JetConversion, FilesThatAreNotWholeJetFilesAreRefusedAndLeaveNothing) {
  REQUIRE_JET_FIXTURES();
  test::TempFolder dir;
  fs::create_directory(dir / "tmp");
  const std::string nwind = test::ReadBytes(kJet + "nwind.mdb");
  std::string random(8192, '\0');
  // A fixed formula instead of a random generator, so the bytes are the same on each run. For i =
  // 1 the shifted product is 4F1BBh, and its low byte BBh is kept.
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 2654435761u) >> 13);
  // The sizes decide which check must catch the file. 1,000,000 is no multiple of the 2048-byte
  // page, so the size alone gives the cut away. 489 whole pages pass that test, and only the row
  // counts show the loss. A single page has the header but none of the tables.
  const struct {
    const char* name;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"random.mdb", random, "is not a database"},
      {"cut.mdb", nwind.substr(0, 1000000), "is truncated"},
      // Cut at a page boundary: the tables say how many rows they have.
      {"cut-page.mdb", nwind.substr(0, 2048 * 489), "can be read"},
      {"header-only.mdb", nwind.substr(0, 2048), "cannot be read"},
  };
  // Sends temporary files to an empty folder of the test's own, where a copy left behind can be
  // seen. The broken files are written next to that folder, not in it, so they do not count.
  ASSERT_EQ(::setenv("TMPDIR", (dir / "tmp").c_str(), 1), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteBytes(dir / c.name, c.bytes);
    try {
      CImportSource source(dir / c.name);
      // Reached only if the constructor did not throw, which is a failure for all of these files.
      ADD_FAILURE() << "opened";
    } catch (const CDaoException& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
      // The message must name the file, so that the user can tell which one was refused.
      EXPECT_NE(std::string(error.what()).find(dir / c.name), std::string::npos) << error.what();
    }
    // Checked after the catch block, when the failed constructor has been unwound and its cleanup
    // is done.
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the copy is removed";
  }
  ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace trevlo
