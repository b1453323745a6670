#include "CsvExport.h"

#include <algorithm>

#include "platform/TextFile.h"
#include "platform/TextUtil.h"

namespace trevlo {

namespace {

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

bool WriteConfigCsv(const std::string& path, std::vector<CConfigRow> rows, CFileException* error) {
  std::stable_sort(rows.begin(), rows.end(), [](const CConfigRow& a, const CConfigRow& b) {
    return CompareNoCase(a.Name, b.Name) < 0;
  });
  std::string text;
  for (const CConfigRow& row : rows)
    text += Format("%s;%s;%s\n", row.Name.c_str(), std::to_string(row.intValue).c_str(), row.textValue.c_str());
  return WriteWhole(path, text, error);
}

bool WriteAppsCsv(const std::string& path, std::vector<CApplication> apps, CFileException* error) {
  std::stable_sort(apps.begin(), apps.end(), [](const CApplication& a, const CApplication& b) {
    const int byName = CompareNoCase(a.Filename, b.Filename);
    return byName != 0 ? byName < 0 : CompareNoCase(a.Version, b.Version) < 0;
  });
  std::string text;
  for (const CApplication& app : apps)
    text += Format("%s;%s;%s;%s;%s\n", std::to_string(app.AppID).c_str(), app.Name.c_str(),
                   app.Version.c_str(), app.Filename.c_str(), std::to_string(app.Filesize).c_str());
  return WriteWhole(path, text, error);
}

}  // namespace trevlo
