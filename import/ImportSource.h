// The database an import reads from: an SQLite inventory database of this
// version or an older one (whose layout lacks tables), or a Jet or ACE file of
// the Windows versions, read into a temporary SQLite copy of its own layout
// that goes away with the source.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "import/JetConversion.h"
#include "store/Database.h"

namespace trevlo {

class CImportSource {
 public:
  // Raises CDaoException (the file is missing, of another kind, damaged, or
  // has no Hardware table); nothing is left behind then.
  explicit CImportSource(const std::string& path);
  ~CImportSource();
  CImportSource(const CImportSource&) = delete;
  CImportSource& operator=(const CImportSource&) = delete;

  IDatabase& Database() { return *m_database; }
  bool IsJet() const { return m_jet; }
  // The dates of a Jet file that could not be represented and were left empty.
  const std::vector<CJetDateWarning>& DateWarnings() const { return m_dateWarnings; }
  void Close();

 private:
  void RemoveCopy();

  std::unique_ptr<IDatabase> m_database;
  bool m_jet = false;
  std::string m_copyFolder;  // the temporary copy's own folder; empty for SQLite
  std::vector<CJetDateWarning> m_dateWarnings;
};

}  // namespace trevlo
