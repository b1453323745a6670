/*
 * Produces the semicolon-separated settings and catalog files, and reads their rows from the
 * database. The row readers return plain texts, which the caller hands to the matching writer.
 * Each writer works on its own copy of the rows, makes the fields fit for a line, sorts them and
 * writes the whole text at once. Because the writers sort for themselves, rows from any source
 * come out in the right order.
 */
#include "CsvExport.h"

#include <algorithm>

#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/CsvLines.h"

namespace trevlo {

namespace {

// A failed open is reported through error by Open itself, while later failures arrive as
// exceptions and are copied there, so the caller sees both alike. Error may be null.
bool WriteWhole(const std::string& path, const std::string& text, CFileException* error) {
  try {
    CTextFileWriter file;
    if (!file.Open(path, error)) return false;
    file.WriteString(text);
    file.Commit();
    return true;
  } catch (const CFileException& e) {
    if (error) *error = e;
    return false;
  }
}

}  // namespace

bool WriteConfigCsv(const std::string& path, std::vector<CConfigCsvRow> rows, CFileException* error) {
  // The agent splits a row at its first two ";" and takes the text value as
  // the rest of the line.
  for (CConfigCsvRow& row : rows) {
    // The fields are converted before the sort, so the order is that of the names as they stand in
    // the file.
    row.name = CsvField(row.name);
    row.intValue = CsvField(row.intValue);
    row.textValue = CsvLastField(row.textValue);
  }
  // Names that differ only in letter case keep the order they came in.
  std::stable_sort(rows.begin(), rows.end(), [](const CConfigCsvRow& a, const CConfigCsvRow& b) {
    return CompareNoCase(a.name, b.name) < 0;
  });
  std::string text;
  for (const CConfigCsvRow& row : rows)
    text += Format("%s;%s;%s\n", row.name.c_str(), row.intValue.c_str(), row.textValue.c_str());
  return WriteWhole(path, text, error);
}

bool WriteAppsCsv(const std::string& path, std::vector<CAppsCsvRow> rows, CFileException* error) {
  // The agent splits a row at its first four ";"; the order is that of the
  // names as written.
  for (CAppsCsvRow& row : rows) {
    for (std::string* field : {&row.appID, &row.name, &row.version, &row.filename}) *field = CsvField(*field);
    row.filesize = CsvLastField(row.filesize);
  }
  // CApplicationList compares file names the same way, so a list read in this order can keep its
  // binary search.
  std::stable_sort(rows.begin(), rows.end(), [](const CAppsCsvRow& a, const CAppsCsvRow& b) {
    const int byName = CompareNoCase(a.filename, b.filename);
    // Versions are compared as text: "10.0" comes before "9.0".
    return byName != 0 ? byName < 0 : CompareNoCase(a.version, b.version) < 0;
  });
  std::string text;
  for (const CAppsCsvRow& row : rows)
    text += Format("%s;%s;%s;%s;%s\n", row.appID.c_str(), row.name.c_str(), row.version.c_str(), row.filename.c_str(),
                   row.filesize.c_str());
  return WriteWhole(path, text, error);
}

std::vector<CConfigCsvRow> ConfigRowsOf(IDatabase& database) {
  std::vector<CConfigCsvRow> rows;
  const auto set =
      database.OpenRecordset("SELECT Config.Name, Config.intValue, Config.textValue FROM Config ORDER BY Config.Name;");
  for (; !set->IsEOF(); set->MoveNext())
    rows.push_back({FieldToText(set->GetField(size_t{0})), FieldToText(set->GetField(size_t{1})),
                    FieldToText(set->GetField(size_t{2}))});
  return rows;
}

std::vector<CAppsCsvRow> AppsRowsOf(IDatabase& database) {
  std::vector<CAppsCsvRow> rows;
  // A row whose CheckForThisApp is NULL is left out too, since in SQL a comparison with NULL is
  // not true.
  const auto set = database.OpenRecordset(
      "SELECT Apps.AppID, Apps.Name, Apps.Version, Apps.Filename, Apps.Filesize FROM Apps "
      "WHERE Apps.CheckForThisApp <> ? ORDER BY " +
          database.NoCaseOrder("Apps.Filename") + ", " + database.NoCaseOrder("Apps.Version") + ";",
      {CDbValue::Bool(false)});
  for (; !set->IsEOF(); set->MoveNext()) {
    CAppsCsvRow row;
    // The pointers must stand in the order of the SELECT's columns, as the loop pairs them by
    // index.
    std::string* fields[] = {&row.appID, &row.name, &row.version, &row.filename, &row.filesize};
    for (size_t i = 0; i < 5; ++i) *fields[i] = FieldToText(set->GetField(i));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace trevlo
