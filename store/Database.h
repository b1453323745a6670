// The database engine interface: what the stores, the manager and the import
// tool use of a database. The engine behind it (SQLite for a file,
// PostgreSQL for a server) follows from the store location the program
// opens, and no caller depends on which one it is.
//
// Statements are SQL with "?" parameter markers; every value is bound as a
// parameter. Errors raise CDaoException with the engine's code and text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/DaoException.h"
#include "store/DbValue.h"
#include "store/StoreLocation.h"

namespace trevlo {

class ISqlDialect;

// A read-only snapshot of a query's rows, taken when it is opened, in the
// query's ORDER BY order.
class IRecordset {
 public:
  virtual ~IRecordset() = default;
  virtual bool IsEOF() const = 0;
  virtual void MoveFirst() = 0;
  virtual void MoveNext() = 0;
  // Names compare without regard to case; an unknown name raises an error.
  virtual CDbValue GetField(const std::string& name) const = 0;
  virtual CDbValue GetField(size_t index) const = 0;
  virtual size_t FieldCount() const = 0;
  virtual size_t RowCount() const = 0;
  virtual void Close() = 0;
};

// The current row of a forward-only read; valid only while the read hands
// it over.
class IRow {
 public:
  virtual ~IRow() = default;
  // Names compare without regard to case; an unknown name raises an error.
  virtual CDbValue GetField(const std::string& name) const = 0;
  virtual CDbValue GetField(size_t index) const = 0;
  virtual size_t FieldCount() const = 0;
};

// Asked by a connection while another one holds the lock a statement needs.
class IBusyWait {
 public:
  virtual ~IBusyWait() = default;
  // attempt counts the calls for one statement from 0: true waits a short
  // while and asks again, false gives the statement up with a Busy error.
  virtual bool Waiting(int attempt) = 0;
  // The statement that waited has its lock, or has given up.
  virtual void Ended() = 0;
};

class IDatabase {
 public:
  virtual ~IDatabase() = default;
  virtual bool IsOpen() const = 0;
  // Whether changes can be written at all: not when the file, the folder the
  // engine makes its journal in, or the whole file system is read-only for
  // this process. A connection that cannot write still reads.
  virtual bool IsWritable() const = 0;
  virtual void Close() = 0;
  // Runs a statement with failure on error: a failing statement leaves
  // nothing of itself behind and raises an error.
  virtual void Execute(const std::string& sql, const CDbParams& params = {}) = 0;
  virtual std::unique_ptr<IRecordset> OpenRecordset(const std::string& sql, const CDbParams& params = {}) = 0;
  // Hands each row of a query to onRow as it is read, in the query's ORDER BY
  // order, without a copy of the whole result: for reads that build their
  // own structure from the rows. The rows are one consistent state of the
  // database, as a snapshot's are. This default reads a snapshot.
  virtual void ReadRows(const std::string& sql, const CDbParams& params, const std::function<void(const IRow&)>& onRow);
  // Comparisons and functions of the caller's own, for its statements on this
  // connection: a collation named name that orders two texts as compare
  // does (negative, zero, positive), and a function name of arguments values
  // whose result is what call gives. Engines without them raise an error.
  using Collation = std::function<int(std::string_view a, std::string_view b)>;
  using Function = std::function<CDbValue(const std::vector<CDbValue>& arguments)>;
  virtual void AddCollation(const std::string& name, Collation compare);
  virtual void AddFunction(const std::string& name, int arguments, Function call);
  // Makes the statement running on this connection fail as soon as it can
  // (a no-op when none runs); may be called from any thread.
  virtual void Interrupt() {}
  // An ORDER BY term that sorts expression, a text, as SQLite's NOCASE does
  // (ASCII letters folded, then byte order), the order the programs' own
  // searches of a read list rely on.
  virtual std::string NoCaseOrder(const std::string& expression) const { return expression + " COLLATE NOCASE"; }
  // The dialect the engine's schema is declared in (store/Schema.h), for the
  // tables a program adds to a database it opened. This default: SQLite's.
  virtual const ISqlDialect& Dialect() const;
  // The counter value the last insert was given.
  virtual int64_t LastInsertId() = 0;
  // Transactions nest: an inner one can be rolled back on its own.
  virtual void BeginTrans() = 0;
  virtual void CommitTrans() = 0;
  virtual void Rollback() = 0;
  // Who decides how long a statement waits for another connection's lock
  // (kept, not owned; null: the engine's own time limit). This default keeps
  // the engine's limit.
  virtual void SetBusyWait(IBusyWait* wait) { (void)wait; }
};

class IDatabaseEngine {
 public:
  virtual ~IDatabaseEngine() = default;
  // Raises an error when the file or server is missing, locked, cannot be
  // reached or holds no inventory database. An engine refuses the other
  // engine's kind of location (NotFound).
  virtual std::unique_ptr<IDatabase> OpenDatabase(const CStoreLocation& location, bool exclusive = false,
                                                  bool readOnly = false) = 0;
};

// Rolls back the transaction begun, ignoring a failure of the rollback itself
// (what failed before it is what the caller reports).
void RollbackQuietly(IDatabase& db) noexcept;

// The engine for every location: a file opens with the SQLite engine, a
// server with the PostgreSQL one.
IDatabaseEngine& DefaultDatabaseEngine();

}  // namespace trevlo
