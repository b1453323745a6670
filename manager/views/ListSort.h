// The new order of a large list's lines from each line's sort value, in
// memory bounded whatever the list's size. Each distinct value of a batch
// of lines is kept once, with its key bytes (whose memcmp order is the
// list's order), and a line costs eight bytes; a batch that outgrows the
// budget is ordered and written to a temporary file, and the files are
// merged at the end. Lines of equal keys keep their former order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "manager/views/ListMemory.h"

namespace trevlo {

class CListSorter {
 public:
  // keyOf: the key bytes of a value, asked once per distinct value of a batch.
  CListSorter(bool ascending, std::function<std::string(std::string_view)> keyOf,
              size_t budgetBytes = size_t{8} << 20);
  ~CListSorter();
  CListSorter(const CListSorter&) = delete;
  CListSorter& operator=(const CListSorter&) = delete;

  // The value of the line at former place pos; each line once, in any order.
  void Add(uint32_t pos, std::string_view value);
  // Gives the former places in the new order. Raises std::runtime_error
  // when a temporary file cannot be written or read back.
  void Finish(const std::function<void(uint32_t pos)>& out);

  // The batches written to temporary files so far (for tests).
  size_t Spilled() const { return m_runs.size(); }

 private:
  struct Distinct {
    size_t at;  // in m_values
    uint32_t size;
    uint32_t hash;
  };
  // The batch's lines as (rank << 32 | pos), ordered; its distinct values' keys in m_keys.
  void OrderBatch();
  void Spill();
  void Clear();
  size_t Used() const;

  bool m_ascending;
  std::function<std::string(std::string_view)> m_keyOf;
  size_t m_budget;
  MappedVector<uint64_t> m_lines;  // (distinct index << 32 | pos), then (rank << 32 | pos)
  MappedVector<char> m_values;     // the batch's distinct values end to end
  MappedVector<Distinct> m_distinct;
  MappedVector<uint32_t> m_table;  // open addressing: distinct index + 1, 0 for none
  MappedVector<char> m_keys;       // the ranks' key bytes end to end, once ordered
  MappedVector<size_t> m_keyAt;    // where each rank's key starts in m_keys, and the end
  std::vector<std::unique_ptr<std::FILE, int (*)(std::FILE*)>> m_runs;
};

}  // namespace trevlo
