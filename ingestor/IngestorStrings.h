// The import tool's own texts.
#pragma once

#include <string>

namespace trevlo {

// The values are the keys of the text table, so each is written out; one changed without its row
// makes IngestorText return an empty string.
enum IngestorStringId {
  IDS_INIT_FAILED = 1,
  IDS_CANNOT_READ_DEVICE = 2,
  IDS_CANNOT_WRITE_DEVICE = 3,
  IDS_CANNOT_READ_ACCESS_LOGS = 4,
  IDS_CANNOT_WRITE_ACCESS_LOGS = 5,
  IDS_USAGE = 6,
  IDS_ROOT_FOLDER = 7,
  IDS_NO_DEVICE = 8,
  IDS_FATAL_DAO = 9,
  IDS_FATAL_CSV = 10,
  IDS_FATAL_UNKNOWN = 11,
  IDS_IMPORT_DONE = 12,
  IDS_SESSION_START = 13,
  IDS_IMPORTING_DEVICE = 14,
  IDS_CANNOT_DELETE_ACCESS_LOGS = 15,
  IDS_EXPORTING_SETTINGS = 16,
  IDS_EXPORTING_APPLICATIONS = 17,
  IDS_CANNOT_WRITE_CSV = 18,
  IDS_ACCESS_LOG_LINE_SET_ASIDE = 19,
  IDS_FILE_REFUSED = 20,
  IDS_TEMPORARY_SWEPT = 21,
  // This and the next two are returned unfilled, for the caller to complete. The range is tested
  // by number, so a new text placed in it would be too.
  IDS_FILE_ERROR_REPORT = 306,
  IDS_DAO_ERROR_REPORT = 307,
  IDS_DAO_SCODE_REPORT = 308,
  IDS_GENERAL_ERROR_REPORT = 309,
  IDS_INGESTOR_TITLE = 57344,
};

// The text of a number with "%1" (and "%2") filled.
std::string IngestorText(int id, const std::string& insert1 = std::string(),
                         const std::string& insert2 = std::string());

}  // namespace trevlo
