// The import of a CSV tree into the database of the same folder, run by the
// import tool and by the manager: what is read, stored and removed, so that
// nothing is lost or stored twice whether agents write the tree meanwhile or
// the run is stopped at any point (see README.md).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ingestor/AccessLogClaim.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/Database.h"

namespace trevlo {

// What an import tells as it goes: the import tool prints it, the manager
// shows it in its working window and its message boxes.
class IImportProgress {
 public:
  virtual ~IImportProgress() = default;
  virtual void NoDevice(const std::string& root) = 0;
  virtual void ImportingDevice(const std::string& device) = 0;
  virtual void CannotReadDevice(const std::string& device) = 0;
  virtual void CannotWriteDevice(const std::string& device) = 0;
  // why: Missing (the device has no access-log file), Busy (an agent is
  // writing it) or Failed (it cannot be read, or its bad lines not set aside).
  virtual void CannotReadAccessLog(const std::string& device, ClaimResult why) = 0;
  virtual void AccessLogLinesSetAside(const std::string& device, const std::string& aside, size_t lines) = 0;
  virtual void CannotWriteAccessLog(const std::string& device) = 0;
  virtual void CannotDeleteAccessLog(const std::string& device) = 0;
  virtual void CannotWriteFile(const std::string& path) = 0;
};

class CCsvImport {
 public:
  // reporter: the stores' file and database error reports.
  CCsvImport(IImportProgress& progress, IDebugLog& log, IErrorReporter& reporter)
      : m_progress(progress), m_log(log), m_reporter(reporter) {}

  // Devices stored per database transaction. The files of a batch are read
  // before its transaction begins and removed after it is committed.
  void SetBatchSize(size_t devices) { m_batchSize = devices; }

  // Moves the tree of root (ending in a separator) into the open database.
  // False when there was no device to import. Database and file errors
  // outside a device's own steps are thrown.
  bool Import(IDatabase& database, const std::string& root);

 private:
  struct Device;  // what was read of one device, and what of it was stored
  struct Removal {
    std::vector<std::string> removed;    // the claim tokens of what went
    std::vector<std::string> undeleted;  // devices whose claim file stayed
  };

  void ReadDevice(CCsvInteract& csv, const CTreePath& accessLogs, Device& device, IImportProgress& progress);
  void ClaimLog(CCsvInteract& csv, const CTreePath& accessLogs, Device& device, IImportProgress& progress);
  bool SetAsideBadLines(const CTreePath& accessLogs, CAccessLogClaim& claim, IImportProgress& progress);
  void SkipStored(IDatabase& database, std::vector<Device>& batch);
  void StoreBatch(IDatabase& database, CDaoInteract& dao, std::vector<Device>& batch,
                  std::vector<std::string>& forget);
  bool StoreDevices(IDatabase& database, CDaoInteract& dao, std::vector<Device>& batch, bool nested);
  Removal RemoveStored(const std::string& root, const std::vector<Device>& batch);

  IImportProgress& m_progress;
  IDebugLog& m_log;
  IErrorReporter& m_reporter;
  size_t m_batchSize = 500;
};

}  // namespace trevlo
