/*
 * Writes and reads the lines of the shared vendor file and brings what it reads to UTF-8.
 */
#include "manager/transfer/VendorFile.h"

#include <algorithm>

#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/CsvLines.h"

namespace trevlo {

std::string FormatVendorFileLine(const CVendorFileLine& line) {
  // The reader ends the vendor at a further ";" too: no field keeps one.
  return Format("%s;%s;%s;%ld;%s\n", CsvField(line.name).c_str(), CsvField(line.version).c_str(),
                CsvField(line.fileName).c_str(), line.fileSize, CsvField(line.vendor).c_str());
}

// For "Editor;2.1;ed.exe;1024;Maker;x" the loop cuts four fields and leaves "Maker;x", from which
// the vendor becomes "Maker". Nothing is written to line until all four separators are found, so a
// false result leaves it unchanged.
bool ParseVendorFileLine(std::string_view text, CVendorFileLine& line) {
  std::string_view fields[4];
  for (std::string_view& field : fields) {
    const size_t end = text.find(';');
    if (end == std::string_view::npos) return false;
    field = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  line.name = fields[0];
  line.version = fields[1];
  line.fileName = fields[2];
  line.fileSize = CsvToInt32(fields[3]);
  line.vendor = text.substr(0, text.find(';'));
  return true;
}

bool ReadVendorFile(const std::string& path, std::vector<std::string>& lines, CFileException* error) {
  lines.clear();
  CTextFileReader file;
  // A file a person saved may end without a line end.
  if (!file.Open(path, error, CTextFileReader::UnendedLastLine::Take)) return false;
  for (std::string line; file.ReadString(line);) lines.push_back(line);
  file.Close();
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Removed before any conversion, which would otherwise turn the mark into three visible
  // characters at the start of the first name.
  if (!lines.empty() && lines.front().starts_with(kByteOrderMark)) lines.front().erase(0, kByteOrderMark.size());
  // One invalid line decides for the whole file, since a file has one encoding. A lone byte E9 is
  // not valid UTF-8, so every line is then converted and that byte becomes "é". An empty file
  // passes and gives no lines.
  if (!std::all_of(lines.begin(), lines.end(), [](const std::string& line) { return IsValidUtf8(line); }))
    for (std::string& line : lines) line = Windows1252ToUtf8(line);
  return true;
}

}  // namespace trevlo
