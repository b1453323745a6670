// The CSV import tool: moves the inventories and access logs that agents
// wrote into the CSV tree into the database of the same folder, and can
// export the settings and the catalog to the CSV tree for agents in CSV mode.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/System.h"
#include "store/Database.h"

namespace trevlo {

// What a command line asks for. A "-debug" or "/debug" argument (any letter
// case) only turns the debug log on and is not one of the arguments here.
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

  // Devices stored per database transaction. The files of a batch are read
  // before its transaction begins and removed after it is committed.
  void SetBatchSize(size_t devices) { m_batchSize = devices; }

 private:
  void Print(int id, const std::string& insert1 = std::string(), const std::string& insert2 = std::string());
  bool Export(IDatabase& database, const std::string& root);

  ISystem& m_system;
  IDebugLog& m_log;
  IDatabaseEngine& m_engine;
  std::FILE* m_out;
  std::FILE* m_err;
  size_t m_batchSize = 500;
};

}  // namespace trevlo
