/*
 * Keeps the catalog in append order and finds entries by file name and size, or by name and
 * version. Append watches whether file names still arrive in order, and that flag decides if a
 * lookup uses the binary search or the plain walk. Either way a lookup by file tries the exact
 * size first and an entry of size 0 second.
 */
#include "Application.h"

#include "platform/TextUtil.h"

namespace trevlo {

void CApplicationList::Append(CApplication application) {
  // Comparing with the last entry is enough while the list is in order. Equal names keep the flag,
  // and once cleared it is not set again.
  if (!m_entries.empty() && CompareNoCase(application.Filename, m_entries.back().Filename) < 0)
    m_sorted = false;
  m_entries.push_back(std::move(application));
}

const CApplication* CApplicationList::Walk(std::string_view fileName, uint32_t fileSize) const {
  for (const CApplication& entry : m_entries) {
    const int order = CompareNoCase(entry.Filename, fileName);
    // The stored size is compared as unsigned, so a stored -1 matches a file of 4294967295 bytes.
    if (order == 0 && static_cast<uint32_t>(entry.Filesize) == fileSize) return &entry;
    // In a list "b.exe", "a.exe" a walk for "a.exe" ends here at the first entry.
    if (order > 0) return nullptr;
  }
  return nullptr;
}

size_t CApplicationList::LowerBound(std::string_view fileName) const {
  size_t low = 0, high = m_entries.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    // Entries before low sort before fileName and those from high on do not, so the result is the
    // first of several equal names, or size() when there is none.
    if (CompareNoCase(m_entries[mid].Filename, fileName) < 0)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

// In a sorted list the walk skips every smaller name and stops after the run
// of equal names, so only that run needs looking at.
const CApplication* CApplicationList::Search(std::string_view fileName, uint32_t fileSize) const {
  for (size_t i = LowerBound(fileName); i < m_entries.size(); ++i) {
    const CApplication& entry = m_entries[i];
    if (CompareNoCase(entry.Filename, fileName) != 0) return nullptr;
    if (static_cast<uint32_t>(entry.Filesize) == fileSize) return &entry;
  }
  return nullptr;
}

const CApplication* CApplicationList::FindByFile(std::string_view fileName, uint32_t fileSize) const {
  // An empty name is no file: operating systems, catalogued without one, are
  // found by their name and version.
  if (fileName.empty()) return nullptr;
  if (m_sorted) {
    if (const CApplication* exact = Search(fileName, fileSize)) return exact;
    return Search(fileName, 0);
  }
  if (const CApplication* exact = Walk(fileName, fileSize)) return exact;
  return Walk(fileName, 0);
}

bool CApplicationList::HasFileName(std::string_view fileName) const {
  if (fileName.empty()) return false;
  if (m_sorted) {
    const size_t i = LowerBound(fileName);
    return i < m_entries.size() && EqualsNoCase(m_entries[i].Filename, fileName);
  }
  for (const CApplication& entry : m_entries) {
    // This must stop where Walk stops, or it would promise names that FindByFile cannot return.
    const int order = CompareNoCase(entry.Filename, fileName);
    if (order == 0) return true;
    if (order > 0) return false;
  }
  return false;
}

const CApplication* CApplicationList::FindByNameVersion(std::string_view name,
                                                        std::string_view version) const {
  std::string key(name);
  key += ' ';
  key += version;
  // The list is not ordered by this key, so every entry up to the match is compared.
  for (const CApplication& entry : m_entries)
    if (EqualsNoCase(entry.DisplayKey(), key)) return &entry;
  return nullptr;
}

}  // namespace trevlo
