/*
 * Holds a large list as the keys of its lines and reads the lines themselves only when a cell is
 * asked for. The constructor reads the first page, ReadKeys then fetches every key in the list's
 * order, and from there Page can turn any row number into keys for the mode's reader. Sort
 * reorders m_all and SetFilter fills m_matches; ApplyMatches derives m_shown from both, and Count
 * must follow to drop the stale pages and set the size. Long statements run through Work, whose
 * flag keeps Page off the connection meanwhile.
 */
#include "manager/views/ListPages.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <numeric>
#include <string_view>

#include "manager/views/ListCompare.h"
#include "manager/views/ListFunctions.h"
#include "manager/views/ListSort.h"
#include "manager/views/ListWork.h"

namespace trevlo {

namespace {

// With the default page of 256 lines at most 32 * 256 = 8192 lines are held as records.
constexpr size_t kKeptPages = 32;

void Run(IDatabase& database, const std::string& sql, const CDbParams& params = {}) {
  // Read once, not kept prepared: every fill has tables of its own.
  database.ReadRows(sql, params, [](const IRow&) {});
}

// Ends work the Cancel asked to end; the list stays as it was.
void CheckCancel() {
  if (ListWorkCancelRequested()) throw CListWorkCancelled();
}

}  // namespace

// The database, the SQL forms and the mode are kept by reference and must outlive the list; the
// context is copied, though a pointer inside it still points outside. The mode must have a paged
// description. A page size of 0 becomes 1, because Page divides by it.
CPagedListRows::CPagedListRows(IDatabase& database, const CListSql& sql, const CListMode& mode,
                               const CDbParams& params, const CListReadContext& context, size_t pageSize,
                               Runner runner)
    : m_database(database), m_sql(sql), m_mode(mode), m_paged(*mode.paged), m_context(context),
      m_pageSize(pageSize ? pageSize : 1), m_runner(std::move(runner)) {
  // The condition and its parameters are taken together or not at all, so the count of
  // placeholders always fits m_params.
  if (m_paged.where && !params.empty()) {
    m_where = std::string(" WHERE ") + m_paged.where;
    m_params = params;
  }
  // The first page straight from the statement: the database gives its
  // first lines long before it has ordered them all.
  const std::string top = m_sql.rows(std::string("SELECT ") + m_paged.columns + " FROM " + m_paged.from +
                                    m_where + " ORDER BY " + m_paged.order + " LIMIT ?;");
  CDbParams first = m_params;
  // The limit goes last, as its placeholder stands after those of the condition.
  first.push_back(CDbValue::Int(static_cast<long long>(m_pageSize)));
  std::exception_ptr failure;
  std::unique_ptr<IListRows> lines = m_mode.read(&m_database, top, first, m_context, failure);
  if (failure) std::rethrow_exception(failure);
  // A list shorter than a page gives fewer lines than asked for, and the size is what really came.
  // Stored as page 0, these lines can be shown before any key is known.
  m_count = lines->Size();
  m_pages.emplace(0, std::move(lines));
  m_recent.push_front(0);
}

void CPagedListRows::ReadKeys() {
  if (m_complete) return;
  // Collected aside, so that a failing statement leaves the first page and m_complete as they
  // were.
  MappedVector<long long> keys;
  Work([&] {
    m_database.ReadRows(m_sql.rows("SELECT " + std::string(m_paged.key) + " FROM " + m_paged.from + m_where +
                                   " ORDER BY " + m_paged.order + ";"),
                        m_params, [&](const IRow& row) { keys.push_back(row.GetField(size_t{0}).integer); });
  });
  m_all.swap(keys);
  m_complete = true;
  if (m_filter.isEmpty()) {
    Count();
    return;
  }
  const QString filter = m_filter;
  // SetFilter returns at once when the text equals m_filter. Clearing the member first makes it do
  // the work it could only note before the keys were read; the copy above keeps the text.
  m_filter.clear();
  SetFilter(filter, m_filterFirst, m_filterColumns);
}

CPagedListRows::~CPagedListRows() {
  // The pages the connection cached for the list go too.
  if (m_database.IsOpen() && m_sql.release) {
    // A destructor must not let an error out, and the list is going away in any case.
    try {
      Run(m_database, m_sql.release);
    } catch (...) {
    }
  }
}

void CPagedListRows::Work(const std::function<void()>& work) {
  // The flag is cleared on both ways out; left set after an error, it would stop Page from reading
  // ever again. The runner must return only when the work is done, since the work uses its
  // caller's locals.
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

void CPagedListRows::Count() {
  // Pages are numbered by row position, so after a new order or filter the same number means other
  // lines.
  m_pages.clear();
  m_recent.clear();
  m_count = (m_filtered ? m_shown : m_all).size();
}

void CPagedListRows::ApplyMatches() {
  MappedVector<long long> shown;
  // Walking m_all keeps the list's order, while the search needs m_matches ascending. With m_all
  // 7, 3, 9 and matches 3, 7 the lines shown are 7, 3. After a sort this runs again without asking
  // the database.
  for (const long long key : m_all)
    if (std::binary_search(m_matches.begin(), m_matches.end(), key)) shown.push_back(key);
  m_shown.swap(shown);
  m_filtered = true;
}

std::string CPagedListRows::CellSql(int column) const {
  const CPagedColumn& cell = m_paged.cells.at(static_cast<size_t>(column));
  return cell.number ? m_sql.number(cell.sql) : m_sql.text(cell.sql);
}

const IListRows* CPagedListRows::Page(size_t row, size_t& at) const {
  if (row >= m_count) return nullptr;
  const size_t page = row / m_pageSize;
  at = row % m_pageSize;
  auto found = m_pages.find(page);
  if (found == m_pages.end()) {
    // Without the keys only the first page can be found. A null result shows as empty cells, not
    // as an error.
    if (!m_database.IsOpen() || m_working || !m_complete) return nullptr;
    // The page's keys, in their order, given to the statement that reads
    // their lines in that order (CListSql::page).
    const MappedVector<long long>& lines = m_filtered ? m_shown : m_all;
    // The last page is shorter: of 600 lines, page 2 has 600 - 512 = 88.
    const size_t first = page * m_pageSize, n = std::min(m_pageSize, lines.size() - first);
    CDbParams keys;
    keys.reserve(n);
    for (size_t i = 0; i < n; ++i) keys.push_back(CDbValue::Int(lines[first + i]));
    std::string made;
    // The statement depends only on the number of keys, so the one for a whole page is made once
    // and kept.
    if (n != m_pageSize || m_pageSql.empty()) {
      made = m_sql.rows(m_sql.page(m_paged.columns, m_paged.from, m_paged.key, n));
      if (n == m_pageSize) m_pageSql = made;
    }
    const std::string& sql = n == m_pageSize ? m_pageSql : made;
    std::exception_ptr failure;
    std::unique_ptr<IListRows> read = m_mode.read(&m_database, sql, keys, m_context, failure);
    ++m_pagesRead;
    if (failure) return nullptr;  // read again when next shown
    // Room is made by dropping the page unused for longest; m_pages and m_recent must always name
    // the same pages.
    if (m_pages.size() >= kKeptPages) {
      m_pages.erase(m_recent.back());
      m_recent.pop_back();
    }
    found = m_pages.emplace(page, std::move(read)).first;
    m_recent.push_front(page);
  } else if (m_recent.front() != page) {
    m_recent.remove(page);
    m_recent.push_front(page);
  }
  // Guards the case that fewer records came back than keys were given.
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
  // An order over the first page alone would be wrong, so the keys are completed first.
  ReadKeys();
  if (column < 0 || static_cast<size_t>(column) >= m_paged.cells.size()) return {};
  const CPagedColumn& cell = m_paged.cells[static_cast<size_t>(column)];
  MappedVector<long long> sorted;
  // Each line's sort value is read by one pass over the list's table in
  // the order of the keys (the table read front to back, not a lookup per
  // line), matched to the lines and handed to the sorter: a text as itself
  // (its ListTextKey bytes made once per distinct text), a number as eight
  // bytes in its order. A line gone since the fill sorts as empty.
  Work([&] {
    // Positions in m_all, put in key order, so that they can be merged with rows that also arrive
    // in key order.
    MappedVector<uint32_t> byKey(m_all.size());
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::sort(byKey.begin(), byKey.end(), [&](uint32_t a, uint32_t b) { return m_all[a] < m_all[b]; });
    CheckCancel();
    CListSorter sorter(ascending, cell.number ? std::function<std::string(std::string_view)>(
                                                    [](std::string_view value) { return std::string(value); })
                                              : ListTextKey);
    const auto number = [](long long value) {
      // Flipping the sign bit puts negative numbers below positive ones, and the highest byte goes
      // first so that comparing bytes compares the numbers: -1 starts with 7F, 0 with 80, and 1
      // differs from 0 only in its last byte.
      const uint64_t bits = static_cast<uint64_t>(value) ^ (uint64_t{1} << 63);
      std::string bytes(8, '\0');
      for (size_t i = 0; i < 8; ++i) bytes[i] = static_cast<char>(bits >> (56 - 8 * i));
      return bytes;
    };
    const std::string empty = cell.number ? number(0) : std::string();
    auto line = byKey.begin();
    m_database.ReadRows(m_sql.rows(std::string("SELECT ") + m_paged.key + ", " + CellSql(column) + " FROM " +
                                   (cell.joined ? m_paged.from : m_paged.keyTable) + m_where + " ORDER BY " +
                                   m_paged.key + ";"),
                        m_params, [&](const IRow& row) {
                          const long long key = row.GetField(size_t{0}).integer;
                          // Lines passed over have no row any more. With keys 3, 5, 9 and rows 3,
                          // 9, the row for 9 first adds 5 as empty.
                          for (; line != byKey.end() && m_all[*line] < key; ++line) sorter.Add(*line, empty);
                          // A row added since the keys were read is not part of this list.
                          if (line == byKey.end() || m_all[*line] != key) return;
                          const CDbValue value = row.GetField(size_t{1});
                          if (cell.number)
                            sorter.Add(*line, number(value.integer));
                          else
                            sorter.Add(*line, value.text);
                          ++line;
                        });
    for (; line != byKey.end(); ++line) sorter.Add(*line, empty);
    // Given back before the memory for the sorted keys is taken.
    byKey = {};
    CheckCancel();
    sorted.reserve(m_all.size());
    sorter.Finish([&](uint32_t pos) { sorted.push_back(m_all[pos]); });
    CheckCancel();
  });
  // Reached only when the whole sort succeeded; m_shown must then be derived anew to follow the
  // new order.
  m_all.swap(sorted);
  if (m_filtered) ApplyMatches();
  Count();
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
  MappedVector<long long> matches;
  if (!text.isEmpty()) {
    // The text follows the one-key condition's parameters.
    CDbParams params = m_params;
    params.push_back(CDbValue::Text(text.toStdString()));
    // A numbered placeholder lets every cell's test share one value: ?2 when the one-key condition
    // has taken ?1, else ?1.
    const std::string part = "?" + std::to_string(params.size());
    std::string match;
    for (int column = firstColumn; column < firstColumn + columns; ++column) {
      if (column < 0 || static_cast<size_t>(column) >= m_paged.cells.size()) continue;
      if (!match.empty()) match += " OR ";
      match += m_sql.contains(CellSql(column), part);
    }
    if (!match.empty())
      Work([&] {
        // The parentheses keep the ORs inside the one-key condition, and the order by key is what
        // ApplyMatches searches by. Were no column left to test, no statement would run and no
        // line would match.
        m_database.ReadRows(m_sql.rows(std::string("SELECT ") + m_paged.key + " FROM " + m_paged.from +
                                       (m_where.empty() ? " WHERE " : m_where + " AND ") + "(" + match +
                                       ") ORDER BY " + m_paged.key + ";"),
                            params, [&](const IRow& row) { matches.push_back(row.GetField(size_t{0}).integer); });
      });
  }
  m_matches.swap(matches);
  m_filter = text;
  m_filterFirst = firstColumn, m_filterColumns = columns;
  if (text.isEmpty()) {
    m_filtered = false;
    m_shown = {};
  } else {
    ApplyMatches();
  }
  Count();
}

}  // namespace trevlo
