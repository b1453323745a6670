/*
 * Sorts line numbers by the keys of their values, outside memory when needed. Add stores each
 * distinct value once per batch and a 64-bit entry per line; when the batch passes the budget,
 * Spill has OrderBatch turn the entries into sorted ranks and writes them out as one run. Finish
 * gives out a single batch straight from memory, or spills the rest and merges the runs. Each of
 * these steps breaks ties by the former place, so equal keys keep their order.
 */
#include "manager/views/ListSort.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <queue>
#include <stdexcept>

namespace trevlo {

namespace {

void Write(std::FILE* file, const void* data, size_t size) {
  if (size && std::fwrite(data, 1, size, file) != size)
    throw std::runtime_error("cannot write a sort's temporary file");
}

// False means the file ended exactly before this item; a partly read item throws. A size of 0
// succeeds without reading, as an empty key needs.
bool Read(std::FILE* file, void* data, size_t size) {
  if (!size) return true;
  const size_t got = std::fread(data, 1, size, file);
  if (got == size) return true;
  if (got == 0 && std::feof(file)) return false;
  throw std::runtime_error("cannot read a sort's temporary file back");
}

// A written batch read back a line at a time: groups of a key and the
// former places of its lines, ascending.
struct CRun {
  std::FILE* file;
  std::string key;
  uint32_t left = 0;
  uint32_t pos = 0;
  bool Next() {
    if (left == 0) {
      uint32_t size = 0;
      if (!Read(file, &size, sizeof size)) return false;
      key.resize(size);
      // A group is key size, key, line count, then the places. A count of 0 is refused because
      // --left below would wrap round.
      if (!Read(file, key.data(), size) || !Read(file, &left, sizeof left) || left == 0)
        throw std::runtime_error("a sort's temporary file is cut short");
    }
    if (!Read(file, &pos, sizeof pos)) throw std::runtime_error("a sort's temporary file is cut short");
    --left;
    return true;
  }
};

}  // namespace

CListSorter::CListSorter(bool ascending, std::function<std::string(std::string_view)> keyOf, size_t budgetBytes)
    : m_ascending(ascending), m_keyOf(std::move(keyOf)), m_budget(budgetBytes) {
  // Room for a batch of lines alone at the budget: pages untouched cost nothing.
  m_lines.reserve(m_budget / sizeof(uint64_t) + 1);
}

CListSorter::~CListSorter() = default;

// Counts the elements in use, not the reserved room; the keys and ranks that OrderBatch builds
// come on top.
size_t CListSorter::Used() const {
  return m_lines.size() * sizeof(uint64_t) + m_values.size() + m_distinct.size() * sizeof(Distinct) +
         m_table.size() * sizeof(uint32_t);
}

void CListSorter::Add(uint32_t pos, std::string_view value) {
  if (m_table.empty()) m_table.assign(1024, 0);
  const uint32_t hash = static_cast<uint32_t>(std::hash<std::string_view>{}(value));
  // Works as a remainder only while the table's size is a power of two: it starts at 1024 and only
  // doubles.
  const size_t mask = m_table.size() - 1;
  size_t slot = hash & mask;
  for (;; slot = (slot + 1) & mask) {
    const uint32_t entry = m_table[slot];
    if (entry == 0) break;
    const Distinct& d = m_distinct[entry - 1];
    if (d.hash == hash && d.size == value.size() && std::memcmp(m_values.data() + d.at, value.data(), value.size()) == 0)
      break;
  }
  uint32_t index;
  if (m_table[slot] != 0) {
    index = m_table[slot] - 1;
  } else {
    index = static_cast<uint32_t>(m_distinct.size());
    m_distinct.push_back({m_values.size(), static_cast<uint32_t>(value.size()), hash});
    m_values.insert(m_values.end(), value.begin(), value.end());
    m_table[slot] = index + 1;
    // At most half the slots are ever filled, so the probing loops always meet an empty one. With
    // 1024 slots, the 513th distinct value doubles the table.
    if (m_distinct.size() * 2 > m_table.size()) {
      // Twice the slots, every value placed again.
      MappedVector<uint32_t> table(m_table.size() * 2, 0);
      const size_t wider = table.size() - 1;
      for (uint32_t i = 0; i < m_distinct.size(); ++i) {
        size_t at = m_distinct[i].hash & wider;
        while (table[at] != 0) at = (at + 1) & wider;
        table[at] = i + 1;
      }
      m_table.swap(table);
    }
  }
  m_lines.push_back(uint64_t{index} << 32 | pos);
  if (Used() > m_budget) Spill();
}

void CListSorter::OrderBatch() {
  // The distinct values ordered by their keys; equal keys share a rank.
  std::vector<std::string> keys;
  keys.reserve(m_distinct.size());
  for (const Distinct& d : m_distinct) keys.push_back(m_keyOf(std::string_view(m_values.data() + d.at, d.size)));
  MappedVector<uint32_t> order(m_distinct.size());
  std::iota(order.begin(), order.end(), 0u);
  // Need not be stable: values with equal keys get the same rank, and the lines' places settle
  // their order.
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
  MappedVector<uint32_t> rank(m_distinct.size());
  m_keys.clear();
  m_keyAt.clear();
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || keys[order[i]] != keys[order[i - 1]]) {
      m_keyAt.push_back(m_keys.size());
      m_keys.insert(m_keys.end(), keys[order[i]].begin(), keys[order[i]].end());
    }
    rank[order[i]] = static_cast<uint32_t>(m_keyAt.size() - 1);
  }
  m_keyAt.push_back(m_keys.size());
  // m_keyAt holds one entry more than there are ranks, so 3 ranks give last = 2. There must be at
  // least one line, which both callers check.
  const uint32_t last = static_cast<uint32_t>(m_keyAt.size() - 2);
  for (uint64_t& line : m_lines) {
    const uint32_t r = rank[line >> 32];
    // Descending turns the ranks round (0, 1, 2 become 2, 1, 0) rather than the sort, so places
    // within a rank still ascend.
    line = uint64_t{m_ascending ? r : last - r} << 32 | (line & 0xFFFFFFFFu);
  }
  std::sort(m_lines.begin(), m_lines.end());
}

void CListSorter::Spill() {
  if (m_lines.empty()) return;
  OrderBatch();
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
  if (!file) throw std::runtime_error("cannot make a sort's temporary file");
  const uint32_t last = static_cast<uint32_t>(m_keyAt.size() - 2);
  for (size_t i = 0; i < m_lines.size();) {
    const uint32_t r = static_cast<uint32_t>(m_lines[i] >> 32);
    size_t end = i;
    while (end < m_lines.size() && (m_lines[end] >> 32) == r) ++end;
    // Undoes the turning round in OrderBatch, since m_keyAt is indexed by the ascending rank.
    const uint32_t k = m_ascending ? r : last - r;
    const uint32_t size = static_cast<uint32_t>(m_keyAt[k + 1] - m_keyAt[k]);
    const uint32_t count = static_cast<uint32_t>(end - i);
    Write(file.get(), &size, sizeof size);
    Write(file.get(), m_keys.data() + m_keyAt[k], size);
    Write(file.get(), &count, sizeof count);
    for (; i < end; ++i) {
      const uint32_t pos = static_cast<uint32_t>(m_lines[i]);
      Write(file.get(), &pos, sizeof pos);
    }
  }
  // Brings a failed write of buffered data to light here, before the batch in memory is dropped.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write a sort's temporary file");
  m_runs.push_back(std::move(file));
  Clear();
}

void CListSorter::Clear() {
  m_lines = {};
  m_values = {};
  m_distinct = {};
  m_table = {};
  m_keys = {};
  m_keyAt = {};
  m_lines.reserve(m_budget / sizeof(uint64_t) + 1);
}

void CListSorter::Finish(const std::function<void(uint32_t pos)>& out) {
  if (m_runs.empty()) {
    if (!m_lines.empty()) OrderBatch();
    for (const uint64_t line : m_lines) out(static_cast<uint32_t>(line));
    Clear();
    return;
  }
  Spill();
  std::vector<CRun> runs;
  for (auto& file : m_runs) {
    std::rewind(file.get());
    runs.push_back({file.get(), {}, 0, 0});
  }
  // The run whose line comes first on top.
  const auto later = [&](size_t a, size_t b) {
    const int by = runs[a].key.compare(runs[b].key);
    if (by != 0) return m_ascending ? by > 0 : by < 0;
    return runs[a].pos > runs[b].pos;
  };
  // A priority queue puts its greatest element on top, so the comparison says "comes later" to
  // bring the earliest line there.
  std::priority_queue<size_t, std::vector<size_t>, decltype(later)> next(later);
  for (size_t i = 0; i < runs.size(); ++i)
    if (runs[i].Next()) next.push(i);
  while (!next.empty()) {
    const size_t i = next.top();
    // The run leaves the queue before Next changes its key and place; changing them while it is
    // queued would break the heap's order.
    next.pop();
    out(runs[i].pos);
    if (runs[i].Next()) next.push(i);
  }
  m_runs.clear();
}

}  // namespace trevlo
