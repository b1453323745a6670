// TrevloSetup's report of an import: the manager's import texts (English),
// the working texts on standard output, warnings and failures on standard
// error.
#pragma once

#include "import/DatabaseImport.h"

namespace trevlo {

class CImportLines final : public IImportReport {
 public:
  void Working(int id) override;
  void Warning(int id, const std::vector<std::string>& inserts) override;
  void Failure(const std::exception* error) override;

  // Whether a part of the import failed or an error was reported; the
  // warnings of a part that went on (an older layout tried, nothing of a
  // part to import, dates left empty) do not count.
  bool Troubled() const { return m_troubled; }

 private:
  bool m_troubled = false;
};

}  // namespace trevlo
