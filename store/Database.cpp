/*
 * Supplies the behaviour a database engine inherits until it overrides it: row-by-row reads walk a
 * snapshot through one adapter object, and requests for custom collations or functions end in an
 * error.
 */
#include "Database.h"

#include "store/Schema.h"

namespace trevlo {

namespace {

// The current row of a snapshot, as a row of a forward-only read.
class CRecordsetRow final : public IRow {
 public:
  explicit CRecordsetRow(const IRecordset& rows) : m_rows(rows) {}
  CDbValue GetField(const std::string& name) const override { return m_rows.GetField(name); }
  CDbValue GetField(size_t index) const override { return m_rows.GetField(index); }
  size_t FieldCount() const override { return m_rows.FieldCount(); }

 private:
  // Borrowed, so the same adapter shows the next row after each MoveNext on the snapshot.
  const IRecordset& m_rows;
};

}  // namespace

void IDatabase::ReadRows(const std::string& sql, const CDbParams& params,
                         const std::function<void(const IRow&)>& onRow) {
  const std::unique_ptr<IRecordset> rows = OpenRecordset(sql, params);
  const CRecordsetRow row(*rows);
  for (; !rows->IsEOF(); rows->MoveNext()) onRow(row);
  rows->Close();
}

const ISqlDialect& IDatabase::Dialect() const { return SqliteDialect(); }

void IDatabase::AddCollation(const std::string& name, Collation) {
  throw CDaoException(0, "This database engine has no collation " + name + ".");
}

void IDatabase::AddFunction(const std::string& name, int, Function) {
  throw CDaoException(0, "This database engine has no function " + name + ".");
}

// CreateServerInventory calls this inside a catch block before rethrowing; an exception escaping
// noexcept would end the program.
void RollbackQuietly(IDatabase& db) noexcept {
  try {
    db.Rollback();
  } catch (...) {
  }
}

}  // namespace trevlo
