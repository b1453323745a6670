/*
 * Builds the names of a device's files in the tree by appending suffixes to the device, and splits
 * a claim's name back into device and token.
 */
#include "CsvTree.h"

namespace trevlo {

namespace {

constexpr std::string_view kCsv = ".csv";
constexpr std::string_view kClaimSuffix = ".ingest";

}  // namespace

std::string CsvDeviceFileName(std::string_view device) { return std::string(device).append(kCsv); }

std::string CsvAsideFileName(std::string_view device) { return CsvDeviceFileName(device) + ".bad"; }

std::string CsvClaimFileName(std::string_view device, std::string_view token) {
  return CsvDeviceFileName(device).append(".").append(token).append(kClaimSuffix);
}

bool CsvClaimOfFileName(std::string_view name, std::string& device, std::string& token) {
  if (!name.ends_with(kClaimSuffix)) return false;
  const size_t suffix = name.size() - kClaimSuffix.size();
  // The last ".csv." splits the name, so a device may contain one itself: "a.csv.b.csv.42.ingest"
  // gives "a.csv.b" and "42".
  const size_t csv = name.rfind(std::string(kCsv) + ".", suffix);
  if (csv == std::string_view::npos || csv == 0) return false;
  device.assign(name.substr(0, csv));
  token.assign(name.substr(csv + kCsv.size() + 1, suffix - csv - kCsv.size() - 1));
  return true;
}

}  // namespace trevlo
