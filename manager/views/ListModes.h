// The lists the right pane shows, one line of a table per mode: the header
// string its column titles are read from, the titles of the list, whether
// the device column is left out, its statement, how it prints and the reader that turns the
// statement's rows into the mode's records.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "manager/print/ListPrintLayout.h"
#include "manager/views/ListChanges.h"
#include "manager/views/ListQueries.h"
#include "manager/views/ListRows.h"
#include "store/Database.h"

namespace trevlo {

// What a reader needs beyond the statement's rows.
struct CListReadContext {
  CDeviceViews views;
  long vendorId = 0;  // the vendor the lines belong to
  const CChangeTexts* changeTexts = nullptr;  // the words of the history's lines (kept by the list)
};

// Reads the rows of the statement sql with params (none when database is
// null) into the mode's records as the engine hands them over, without a copy
// of the whole result. An error while reading is kept in failure; the records
// read before it stay.
using ListReader = std::unique_ptr<IListRows> (*)(IDatabase* database, const std::string& sql,
                                                  const CDbParams& params, const CListReadContext& context,
                                                  std::exception_ptr& failure);

struct CPagedList;

struct CListMode {
  int mode;                       // the view mode (the tree node the list stands for)
  int headerId;                   // the column titles, one string separated by commas
  int titleId;                    // the list's title
  int keyTitleId;                 // the title when one key is shown (0: titleId)
  bool leaveDeviceOut;            // the first column (the device) is not shown
  const char* query;              // null where the statement is built (devices, search)
  const char* keyQuery;           // the statement for one key (null: query, with the key)
  const CListPrintLayout* print;  // how the list prints
  ListReader read;
  const CPagedList* paged;        // how the list reads only the lines shown (null: all at once)
};

// The mode's line of the table, or null when the mode shows no list.
const CListMode* FindListMode(int mode);

}  // namespace trevlo
