// The lines of a large list read as they are shown. The fill keeps in
// memory only each line's key (eight bytes), in the list's order; the lines
// shown are read a page at a time by the mode's reader, the page's keys
// given to its statement, and a few pages are kept. A column click reads
// each line's value in one pass and orders the keys again with the list's
// comparisons (ListTextKey, ListSort.h), the former order breaking ties as a
// stable sort does; the filter keeps the keys of the lines with the text in
// a shown cell.
#pragma once

#include <QString>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "manager/views/ListFunctions.h"
#include "manager/views/ListMemory.h"
#include "manager/views/ListModes.h"
#include "manager/views/ListRows.h"
#include "store/Database.h"

namespace trevlo {

// A paged list's statement in parts. The cells of each record column as SQL:
// the text a text cell shows, or the number a number cell shows and sorts by.
struct CPagedColumn {
  const char* sql;
  bool number = false;
  bool joined = false;  // of a table other than the key's: sorting by it needs every table
};
struct CPagedList {
  const char* columns;  // the mode's statement's columns, in the reader's order
  const char* from;     // its tables, the table of the key first
  const char* keyTable; // the table of the key alone
  const char* key;      // a number that names one line
  const char* where;    // the condition with the one key, or null
  const char* order;    // the list's order before any click, ending with the key
  std::vector<CPagedColumn> cells;
};

class CPagedListRows final : public IListRows {
 public:
  // Runs a long statement: the fill's, a sort's or the filter's. The lines
  // read nothing while it runs.
  using Runner = std::function<void(const std::function<void()>& statement)>;

  // Reads the first page of the mode's lines (params: the one key, where
  // the statement has it) in the forms sql gives (PrepareListSql); until
  // ReadKeys they are the only lines. Raises the database's error.
  CPagedListRows(IDatabase& database, const CListSql& sql, const CListMode& mode, const CDbParams& params,
                 const CListReadContext& context, size_t pageSize = 256, Runner runner = {});
  // Reads every line's key, through the runner when given; the lines shown
  // meanwhile are the first page. Raises the database's error or the
  // runner's, and the lines stay the first page.
  void ReadKeys();
  ~CPagedListRows() override;

  size_t Size() const override { return m_count; }
  QString Cell(size_t row, int column) const override;
  CListLineKeys Keys(size_t row) const override;
  // Orders the keys again; the former positions are not given (empty). On
  // an error the order stays as it was.
  std::vector<size_t> Sort(int column, bool ascending) override;
  bool FiltersItself() const override { return true; }
  void SetFilter(const QString& text, int firstColumn, int columns) override;

  // The pages read from the database so far (for tests and measurements).
  size_t PagesRead() const { return m_pagesRead; }

 private:
  // Runs work with the connection through the runner; the lines read
  // nothing meanwhile.
  void Work(const std::function<void()>& work);
  void Count();
  // Keeps of the lines (in their order) those the filter found.
  void ApplyMatches();
  // The page holding row, read when not kept; null when it cannot be read.
  const IListRows* Page(size_t row, size_t& at) const;
  std::string CellSql(int column) const;

  IDatabase& m_database;
  const CListSql& m_sql;
  const CListMode& m_mode;
  const CPagedList& m_paged;
  const CListReadContext m_context;
  size_t m_pageSize;
  Runner m_runner;
  bool m_working = false;
  bool m_complete = false;  // every line's key is read
  std::string m_where;      // the one-key condition, with its params
  CDbParams m_params;
  MappedVector<long long> m_all;      // every line's key, in the list's order
  MappedVector<long long> m_matches;  // the keys the filter found, ascending
  MappedVector<long long> m_shown;    // the filter's lines, in the list's order
  bool m_filtered = false;            // m_shown holds the lines shown
  QString m_filter;
  int m_filterFirst = 0, m_filterColumns = 0;
  size_t m_count = 0;
  mutable std::map<size_t, std::unique_ptr<IListRows>> m_pages;
  mutable std::list<size_t> m_recent;  // the kept pages, the last one read first
  mutable size_t m_pagesRead = 0;
  mutable std::string m_pageSql;  // the statement of a whole page
};

}  // namespace trevlo
