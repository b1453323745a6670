// The import from another inventory database: its catalog, settings,
// operators and devices, each part in one transaction of its own on the
// target database. Nothing is deleted but the operators, and those only when
// the other database has some. Found software and access logs stay behind.
// It shows nothing itself: what it has to say goes to an IImportReport, the
// manager's boxes or TrevloSetup's lines.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/Database.h"

namespace trevlo {

// The parts of the import, run in this order.
enum ImportPart : int { kImportCatalog = 1, kImportSettings = 2, kImportOperators = 4, kImportDevices = 8 };
inline constexpr int kImportEverything = kImportCatalog | kImportSettings | kImportOperators | kImportDevices;

// The texts of the import, by string number of the language modules.
enum ImportText : int {
  kImportOpeningSource = 1225,
  kImportWorkingCatalog = 1226,
  kImportWorkingSettings = 1227,
  kImportWorkingOperators = 1228,
  kImportWorkingDevices = 1229,
  kImportWorkingOlderDevices = 1230,
  kImportCatalogFailed = 1107,
  kImportSettingsFailed = 1108,
  kImportOperatorsFailed = 1109,
  kImportDevicesFailed = 1110,
  kImportNoVendorTable = 1123,
  kImportNoVendors = 1124,
  kImportNoConfigTable = 1125,
  kImportNoOperatorTable = 1126,
  kImportNoOperators = 1127,
  kImportNoOlderDeviceTable = 1128,
  kImportNoDevices = 1129,
  kImportDevicePresent = 1130,
  kImportNotCurrentDeviceTable = 1131,
  kImportDatesLeftEmpty = 1350,
};

class IImportReport {
 public:
  virtual ~IImportReport() = default;
  // What the import does now (a working text).
  virtual void Working(int id) = 0;
  // A warning, with its inserts for %1, %2...
  virtual void Warning(int id, const std::vector<std::string>& inserts = {}) = 0;
  // A failure caught; error is null when it is not an exception of ours.
  virtual void Failure(const std::exception* error) = 0;
};

// One import's parts; each reports its own messages and errors, and is false
// when it failed (rolled back).
class CDatabaseImport {
 public:
  CDatabaseImport(IImportReport& report, IDatabase& source, std::string sourcePath, IDatabase& target)
      : m_report(report), m_source(source), m_sourcePath(std::move(sourcePath)), m_target(target) {}

  // Vendors, applications and licences: added when missing, else updated.
  bool ImportCatalog();
  // The values of the options both databases have.
  bool ImportSettings();
  // Every operator replaced by the other database's, passwords as stored.
  bool ImportOperators();
  // The devices this database lacks, with their adapters, drives, printers,
  // BIOS and comments; olderLayout: the Hardware table of an older version
  // (fifteen columns, no BIOS).
  bool ImportDevices(bool olderLayout);

 private:
  enum class End { Commit, Empty, Failed };
  // Runs part in one transaction: committed on Commit, else rolled back;
  // an error is reported. True unless the part failed.
  bool RunPart(const std::function<End()>& part);
  End Catalog();
  End Settings();
  End Operators();
  End Devices(bool olderLayout);
  // The rows of the query that tells whether the source has a part's table
  // and columns; nothing (after warning id) when it has not.
  std::unique_ptr<IRecordset> ReadLayout(const std::string& sql, int id, const std::vector<std::string>& inserts = {});
  void ReportCurrent();
  // Copies a device's rows of table, the columns given (or, when the source
  // cannot be read with them, the fallback columns); a failure is reported
  // and leaves none of those rows.
  void CopyDeviceRows(const char* table, std::string columns, const CDbValue& device,
                      const char* fallbackColumns = nullptr);

  IImportReport& m_report;
  IDatabase& m_source;
  std::string m_sourcePath;
  IDatabase& m_target;
};

// The parts of selection (ImportPart bits) from an opened source into an
// opened target, with the working texts and the failures of each part;
// configChanged tells whether the catalog or the settings were imported.
void RunImportParts(IImportReport& report, IDatabase& source, const std::string& sourcePath, int selection,
                    IDatabase& target, bool& configChanged);

class CImportSource;

// The database file at sourcePath opened for an import (working text 1225),
// with the warning of the dates a Jet file holds that were left empty;
// nothing (reported) when it cannot be opened.
std::unique_ptr<CImportSource> OpenImportSource(IImportReport& report, const std::string& sourcePath);

// The whole import from the database file at sourcePath (this version's,
// an older one's, or a Jet or ACE file of the Windows versions). False when
// it could not be opened (reported); nothing is imported then.
bool RunDatabaseImport(IImportReport& report, const std::string& sourcePath, int selection, IDatabase& target,
                       bool& configChanged);

}  // namespace trevlo
