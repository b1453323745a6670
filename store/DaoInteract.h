// The store on the central database of the store folder (its
// "TrevloInventory.mdb", or the server its "TrevloInventory.server" names):
// every computer is written in one transaction with the history of what
// changed on it, every access-log entry in its own.
#pragma once

#include <memory>

#include "store/Database.h"
#include "store/History.h"
#include "store/Interact.h"
#include "store/Tables.h"

namespace trevlo {

class CDaoInteract : public CInteract {
 public:
  CDaoInteract(IDebugLog& log, IErrorReporter& reporter, IDatabaseEngine& engine = DefaultDatabaseEngine())
      : CInteract(log, reporter), m_engine(engine) {}
  ~CDaoInteract() override { Close(); }

  // Opens the folder's store (StoreLocationOf) shared, for writing; any
  // error (a server that cannot be reached included), and a database that
  // cannot be written, leave the store closed and give false,
  // silently.
  bool Open(const std::string& folder) override;
  // Works on a database the caller opened and keeps (the import tool).
  void Attach(IDatabase& database);
  bool IsOpen() const override { return m_database && m_database->IsOpen(); }
  void Close() override;
  bool UpdateComputer(const CComputer& computer) override;
  bool AddAccessLog(const CAccessLog& entry) override;
  int GetKind() const override { return kStoreDatabase; }
  bool LoadSettings() override;
  Date GetLastInventoryDate(const std::string& machineID) override;
  bool LoadApplications(CApplicationList& list) override;

  // A batch: the caller holds one transaction around many computers, and the
  // store starts none of its own. A failure inside marks the batch broken;
  // the caller must then roll the whole transaction back.
  void BeginBatch() { m_inBatch = true, m_batchBroken = false; }
  void EndBatch() { m_inBatch = false; }
  bool BatchBroken() const { return m_batchBroken; }

 private:
  void Begin();
  void Commit();
  void Undo(bool begun);
  bool UpdateHardware(const CComputer& computer);
  bool UpdateBios(const CComputer& computer);
  bool ReadStoredRecord(const CComputer& computer);
  bool UpdateHistory(const CComputer& computer);
  void PrepareHistory();
  // stored, when given and the history compares, receives the rows stored
  // before; when they are the new ones already, nothing is written.
  template <typename Entry>
  bool ReplaceRows(const char* log, const CTableOf<Entry>& table, const std::string& machineID,
                   const std::vector<Entry>& rows, std::vector<Entry>* stored);

  IDatabaseEngine& m_engine;
  std::unique_ptr<IDatabase> m_owned;
  IDatabase* m_database = nullptr;
  bool m_inBatch = false;
  bool m_batchBroken = false;
  CHistoryKeeping m_history;
  // The inventory the update replaces, while it is compared with the new one.
  CComputer m_stored;
  bool m_compared = false;
};

}  // namespace trevlo
