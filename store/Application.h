// The catalog of applications to look for (its entry, CApplication, beside
// the description of the Apps table).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/tables/Apps.h"

namespace trevlo {

// The catalog in the order the store delivers it, normally by file name, then
// version. Lookups by file name are binary searches while the list is in
// file-name order and fall back to the plain walk, with the walk's result,
// once an append breaks that order.
class CApplicationList {
 public:
  void Append(CApplication application);
  size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  const CApplication& operator[](size_t i) const { return m_entries[i]; }
  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }

  // The entry whose file name equals fileName (case-insensitive) and whose
  // size equals fileSize; failing that, one of size 0; the first in list
  // order. The walk gives up at the first entry whose name sorts after
  // fileName.
  const CApplication* FindByFile(std::string_view fileName, uint32_t fileSize) const;
  // True when FindByFile could find anything for this name with some size.
  bool HasFileName(std::string_view fileName) const;
  // The first entry whose "Name Version" equals "name version" (case-insensitive).
  const CApplication* FindByNameVersion(std::string_view name, std::string_view version) const;

  bool IsInFileNameOrder() const { return m_sorted; }

 private:
  const CApplication* Walk(std::string_view fileName, uint32_t fileSize) const;
  const CApplication* Search(std::string_view fileName, uint32_t fileSize) const;
  size_t LowerBound(std::string_view fileName) const;

  std::vector<CApplication> m_entries;
  bool m_sorted = true;
};

}  // namespace trevlo
