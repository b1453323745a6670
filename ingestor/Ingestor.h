// The CSV import tool: moves the inventories and access logs that agents
// wrote into the CSV tree into the database of the same folder, and can
// export the settings and the catalog to the CSV tree for agents in CSV mode.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/System.h"
#include "store/CsvInteract.h"
#include "store/DaoInteract.h"
#include "store/Database.h"

namespace trevlo {

// What a command line asks for.
struct CIngestorRequest {
  enum class Action { Import, Usage, BadArguments } action = Action::Import;
  std::string root;  // empty: the program's folder
  bool exportConfig = false;
};

CIngestorRequest ParseIngestorArguments(const std::vector<std::string>& arguments);

class CIngestor {
 public:
  CIngestor(ISystem& system, IDebugLog& log, IDatabaseEngine& engine, std::FILE* out = stdout,
            std::FILE* err = stderr);

  // The whole run; the exit code.
  int Run(const std::vector<std::string>& arguments);

  // Devices stored per database transaction; their CSV files are removed only
  // after the transaction is committed.
  void SetBatchSize(size_t devices) { m_batchSize = devices; }

 private:
  struct Done;  // what to remove once a batch is committed

  void Print(int id, const std::string& insert1 = std::string());
  bool ImportBatch(IDatabase& database, CDaoInteract& dao, CCsvInteract& csv, const std::vector<std::string>& batch,
                   bool asOneTransaction);
  bool Export(IDatabase& database, const std::string& root);
  // False when there was no device to import.
  bool Import(IDatabase& database, CCsvInteract& csv, const std::string& root);
  void ImportDevice(CDaoInteract& dao, CCsvInteract& csv, const std::string& device, std::vector<Done>& done);
  void Finish(const std::vector<Done>& done, CCsvInteract& csv);

  ISystem& m_system;
  IDebugLog& m_log;
  IDatabaseEngine& m_engine;
  std::FILE* m_out;
  std::FILE* m_err;
  size_t m_batchSize = 500;
  std::string* m_pending = nullptr;  // output held back until its batch is committed
};

}  // namespace trevlo
