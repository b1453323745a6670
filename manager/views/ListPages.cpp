#include "manager/views/ListPages.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <string_view>

#include "manager/views/ListCompare.h"
#include "manager/views/ListFunctions.h"

namespace trevlo {

namespace {

constexpr size_t kKeptPages = 32;

std::atomic<unsigned long> g_tables{0};

// Memory of its own from the system for a sort's lines, given back whole
// when freed: the allocator keeps what a worker thread's arena had.
template <typename T>
struct CMappedAllocator {
  using value_type = T;
  CMappedAllocator() = default;
  template <typename U>
  CMappedAllocator(const CMappedAllocator<U>&) {}
  T* allocate(size_t n) {
    void* memory = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t n) { ::munmap(memory, n * sizeof(T)); }
  template <typename U>
  bool operator==(const CMappedAllocator<U>&) const { return true; }
};

void Run(IDatabase& database, const std::string& sql, const CDbParams& params = {}) {
  // Read once, not kept prepared: every fill has tables of its own.
  database.ReadRows(sql, params, [](const IRow&) {});
}

}  // namespace

CPagedListRows::CPagedListRows(IDatabase& database, const CListMode& mode, const CDbParams& params,
                               const CListReadContext& context, size_t pageSize, Runner runner)
    : m_database(database), m_mode(mode), m_paged(*mode.paged), m_context(context),
      m_pageSize(pageSize ? pageSize : 1), m_runner(std::move(runner)) {
  if (m_paged.where && !params.empty()) {
    m_where = std::string(" WHERE ") + m_paged.where;
    m_params = params;
  }
  // The first page straight from the statement: the database gives its
  // first lines long before it has ordered them all.
  std::string sql = std::string("SELECT ") + m_paged.columns + " FROM " + m_paged.from + m_where + " ORDER BY " +
                    m_paged.order + " LIMIT ?;";
  CDbParams first = m_params;
  first.push_back(CDbValue::Int(static_cast<long long>(m_pageSize)));
  std::exception_ptr failure;
  std::unique_ptr<IListRows> lines = m_mode.read(&m_database, sql, first, m_context, failure);
  if (failure) std::rethrow_exception(failure);
  m_count = lines->Size();
  m_pages.emplace(0, std::move(lines));
  m_recent.push_front(0);
  m_all = NewTable();
}

void CPagedListRows::ReadKeys() {
  if (m_complete) return;
  Long("INSERT INTO temp." + m_all + " (key) SELECT " + m_paged.key + " FROM " + m_paged.from + m_where +
           " ORDER BY " + m_paged.order + ";",
       m_params);
  m_complete = true;
  if (m_filter.isEmpty()) {
    Count();
    return;
  }
  const QString filter = m_filter;
  m_filter.clear();
  SetFilter(filter, m_filterFirst, m_filterColumns);
}

CPagedListRows::~CPagedListRows() {
  Drop(m_shown);
  Drop(m_all);
  // The pages the connection cached for the list go too.
  if (m_database.IsOpen()) {
    try {
      Run(m_database, "PRAGMA shrink_memory;");
    } catch (...) {
    }
  }
}

void CPagedListRows::Long(const std::string& sql, const CDbParams& params) {
  Work([&] { Run(m_database, sql, params); });
}

void CPagedListRows::Work(const std::function<void()>& work) {
  m_working = true;
  try {
    if (m_runner)
      m_runner(work);
    else
      work();
  } catch (...) {
    m_working = false;
    throw;
  }
  m_working = false;
}

std::string CPagedListRows::NewTable() {
  const std::string table = "ListLines" + std::to_string(++g_tables);
  Run(m_database, "CREATE TEMP TABLE " + table + " (pos INTEGER PRIMARY KEY, key INTEGER NOT NULL);");
  return table;
}

void CPagedListRows::Drop(const std::string& table) {
  if (table.empty() || !m_database.IsOpen()) return;
  try {
    Run(m_database, "DROP TABLE IF EXISTS temp." + table + ";");
  } catch (...) {
  }
}

void CPagedListRows::Count() {
  m_pages.clear();
  m_recent.clear();
  const std::string& table = m_shown.empty() ? m_all : m_shown;
  m_count = 0;
  m_database.ReadRows("SELECT COUNT(*) FROM temp." + table + ";", {},
                      [&](const IRow& row) { m_count = static_cast<size_t>(row.GetField(size_t{0}).integer); });
}

std::string CPagedListRows::CellSql(int column) const {
  const CPagedColumn& cell = m_paged.cells.at(static_cast<size_t>(column));
  if (cell.number) return std::string("(CASE WHEN typeof(") + cell.sql + ") = 'integer' THEN " + cell.sql + " ELSE 0 END)";
  return std::string("CAST(IFNULL(") + cell.sql + ", '') AS TEXT)";
}

const IListRows* CPagedListRows::Page(size_t row, size_t& at) const {
  if (row >= m_count) return nullptr;
  const size_t page = row / m_pageSize;
  at = row % m_pageSize;
  auto found = m_pages.find(page);
  if (found == m_pages.end()) {
    if (!m_database.IsOpen() || m_working || !m_complete) return nullptr;
    const std::string& table = m_shown.empty() ? m_all : m_shown;
    const std::string sql = std::string("SELECT ") + m_paged.columns + " FROM temp." + table + " AS Line CROSS JOIN " +
                            m_paged.from + " WHERE Line.pos BETWEEN ? AND ? AND " + m_paged.key +
                            " = Line.key ORDER BY Line.pos;";
    const long long first = static_cast<long long>(page * m_pageSize) + 1;
    std::exception_ptr failure;
    std::unique_ptr<IListRows> lines = m_mode.read(
        &m_database, sql, {CDbValue::Int(first), CDbValue::Int(first + static_cast<long long>(m_pageSize) - 1)},
        m_context, failure);
    ++m_pagesRead;
    if (failure) return nullptr;  // read again when next shown
    if (m_pages.size() >= kKeptPages) {
      m_pages.erase(m_recent.back());
      m_recent.pop_back();
    }
    found = m_pages.emplace(page, std::move(lines)).first;
    m_recent.push_front(page);
  } else if (m_recent.front() != page) {
    m_recent.remove(page);
    m_recent.push_front(page);
  }
  return at < found->second->Size() ? found->second.get() : nullptr;
}

QString CPagedListRows::Cell(size_t row, int column) const {
  size_t at = 0;
  const IListRows* page = Page(row, at);
  return page ? page->Cell(at, column) : QString();
}

CListLineKeys CPagedListRows::Keys(size_t row) const {
  size_t at = 0;
  const IListRows* page = Page(row, at);
  return page ? page->Keys(at) : CListLineKeys{};
}

std::vector<size_t> CPagedListRows::Sort(int column, bool ascending) {
  ReadKeys();
  if (column < 0 || static_cast<size_t>(column) >= m_paged.cells.size()) return {};
  const CPagedColumn& cell = m_paged.cells[static_cast<size_t>(column)];
  const std::string sorted = NewTable();
  try {
    // The lines' keys are read in the list's order and each line's sort
    // value by one pass over the list's statement in the order of the keys
    // (the keys' table read front to back, not a lookup per line), matched
    // to the lines, ordered here and written in their new order. A text
    // sorts by its ListTextKey bytes, kept in blocks that never move.
    struct Line {
      long long key;
      const char* text;  // a text cell's key bytes
      uint64_t first;    // a number cell's value, or a text's first eight key bytes, in the order of either
      uint32_t size;     // the key bytes' length
      uint32_t pos;      // the former place: equal values keep their order
    };
    std::vector<Line, CMappedAllocator<Line>> lines;
    std::list<std::vector<char, CMappedAllocator<char>>> blocks;
    constexpr size_t kBlock = size_t{1} << 20;
    const auto keep = [&](const std::string& bytes) -> const char* {
      if (blocks.empty() || blocks.back().capacity() - blocks.back().size() < bytes.size()) {
        blocks.emplace_back();
        blocks.back().reserve(std::max(kBlock, bytes.size()));
      }
      auto& block = blocks.back();
      const size_t at = block.size();
      block.insert(block.end(), bytes.begin(), bytes.end());
      return block.data() + at;
    };
    Work([&] {
      lines.reserve(m_count);
      m_database.ReadRows("SELECT key FROM temp." + m_all + " ORDER BY pos;", {}, [&](const IRow& row) {
        lines.push_back({row.GetField(size_t{0}).integer, nullptr, uint64_t{1} << 63, 0, static_cast<uint32_t>(lines.size())});
      });
      std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.key < b.key; });
      auto line = lines.begin();
      m_database.ReadRows(std::string("SELECT ") + m_paged.key + ", " + CellSql(column) + " FROM " +
                              (cell.joined ? m_paged.from : m_paged.keyTable) + m_where + " ORDER BY " +
                              m_paged.key + ";",
                          m_params, [&](const IRow& row) {
                            const long long key = row.GetField(size_t{0}).integer;
                            while (line != lines.end() && line->key < key) ++line;  // gone since the fill
                            if (line == lines.end() || line->key != key) return;
                            const CDbValue value = row.GetField(size_t{1});
                            if (cell.number) {
                              line->first = static_cast<uint64_t>(value.integer) ^ (uint64_t{1} << 63);
                            } else {
                              const std::string bytes = ListTextKey(value.text);
                              for (size_t i = 0; i < 8; ++i)
                                line->first = line->first << 8 | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u);
                              line->text = keep(bytes);
                              line->size = static_cast<uint32_t>(bytes.size());
                            }
                            ++line;
                          });
      const auto order = [&](const Line& a, const Line& b) {
        if (a.first != b.first) return a.first < b.first ? -1 : 1;
        if (cell.number || (a.size <= 8 && b.size <= 8 && a.size == b.size)) return 0;
        return std::string_view(a.text ? a.text : "", a.size).compare(std::string_view(b.text ? b.text : "", b.size));
      };
      std::sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        const int by = order(a, b);
        if (by != 0) return ascending ? by < 0 : by > 0;
        return a.pos < b.pos;
      });
      blocks.clear();
      // Written a batch at a time, one statement each.
      constexpr size_t kBatch = 500;
      std::string insert;
      for (size_t at = 0; at < lines.size(); at += kBatch) {
        const size_t n = std::min(kBatch, lines.size() - at);
        if (n != kBatch || insert.empty()) {
          insert = "INSERT INTO temp." + sorted + " (key) VALUES (?)";
          for (size_t i = 1; i < n; ++i) insert += ",(?)";
          insert += ";";
        }
        CDbParams keys;
        keys.reserve(n);
        for (size_t i = 0; i < n; ++i) keys.push_back(CDbValue::Int(lines[at + i].key));
        m_database.Execute(insert, keys);
      }
    });
  } catch (...) {
    Drop(sorted);
    throw;
  }
  Drop(m_all);
  m_all = sorted;
  if (!m_filter.isEmpty()) {
    const QString filter = m_filter;
    m_filter.clear();
    SetFilter(filter, m_filterFirst, m_filterColumns);
  } else {
    Count();
  }
  return {};
}

void CPagedListRows::SetFilter(const QString& text, int firstColumn, int columns) {
  if (text == m_filter && firstColumn == m_filterFirst && columns == m_filterColumns) return;
  if (!m_complete) {
    // Applied once the keys are read; until then no line is known to match.
    m_filter = text;
    m_filterFirst = firstColumn, m_filterColumns = columns;
    if (!text.isEmpty()) {
      m_count = 0;
      m_pages.clear();
      m_recent.clear();
    }
    return;
  }
  std::string shown;
  if (!text.isEmpty()) {
    shown = NewTable();
    std::string match;
    for (int column = firstColumn; column < firstColumn + columns; ++column) {
      if (column < 0 || static_cast<size_t>(column) >= m_paged.cells.size()) continue;
      if (!match.empty()) match += " OR ";
      match += "LISTCONTAINS(" + CellSql(column) + ", ?1)";
    }
    try {
      if (!match.empty())
        Long("INSERT INTO temp." + shown + " (key) SELECT Line.key FROM temp." + m_all + " AS Line CROSS JOIN " +
                m_paged.from + " WHERE " + m_paged.key + " = Line.key AND (" + match + ") ORDER BY Line.pos;",
            {CDbValue::Text(text.toStdString())});
    } catch (...) {
      Drop(shown);
      throw;
    }
  }
  Drop(m_shown);
  m_shown = shown;
  m_filter = text;
  m_filterFirst = firstColumn, m_filterColumns = columns;
  Count();
}

}  // namespace trevlo
