// The import from another inventory database (832): its catalog, settings,
// operators and devices, each part in one transaction of its own on the
// current database. Nothing is deleted but the operators, and those only when
// the other database has some. Found software and access logs stay behind.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "manager/ui/Prompter.h"
#include "store/Database.h"

class QWidget;

namespace trevlo {

// The parts of the import, run in this order.
enum ImportPart : int { kImportCatalog = 1, kImportSettings = 2, kImportOperators = 4, kImportDevices = 8 };

// One import's parts; each shows its own messages and reports its own
// errors, and is false when it failed (rolled back).
class CDatabaseImport {
 public:
  CDatabaseImport(const CManagerContext& context, IDatabase& source, std::string sourcePath, IDatabase& target,
                  QWidget* parent)
      : m_context(context), m_source(source), m_sourcePath(std::move(sourcePath)), m_target(target),
        m_parent(parent) {}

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
  // and columns; nothing (after message id) when it has not.
  std::unique_ptr<IRecordset> ReadLayout(const std::string& sql, int id, const QStringList& arguments = {});
  void Warn(int id, const QStringList& arguments = {});
  // Copies a device's rows of table, the columns given (or, when the source
  // cannot be read with them, the fallback columns); a failure is reported
  // and leaves none of those rows.
  void CopyDeviceRows(const char* table, std::string columns, const CDbValue& device,
                      const char* fallbackColumns = nullptr);

  const CManagerContext& m_context;
  IDatabase& m_source;
  std::string m_sourcePath;
  IDatabase& m_target;
  QWidget* m_parent;
};

// The whole command once dialog 508 is answered: opens the database
// sourcePath names (a file, a ".server" file or a connection string:
// LocationNamedBy) and runs the parts of selection (ImportPart bits) behind the
// working window. False when the database could not be opened (reported);
// configChanged tells whether the catalog or the settings were imported.
bool RunDatabaseImport(const CManagerContext& context, IDatabaseEngine& engine, const std::string& sourcePath,
                       int selection, IDatabase& target, QWidget* mainWindow, bool& configChanged);

}  // namespace trevlo
