// The long statements of a list (the fill, a sort and the filter of a large
// list) run on a worker thread behind the working window with its Cancel,
// while the interface keeps painting.
#pragma once

#include <QWidget>
#include <chrono>
#include <exception>
#include <functional>

#include "store/Database.h"

namespace trevlo {

class CLanguageModule;

// The operator cancelled the work; what it was to change is as it was.
class CListWorkCancelled : public std::exception {
 public:
  const char* what() const noexcept override { return "cancelled"; }
};

// Runs work on a worker thread; the working window (string textId) shows
// over mainWindow once it has run for showAfter, and its Cancel interrupts
// the statement of database that work runs until work ends. No other part
// of the interface takes input meanwhile: work has the connection to
// itself. Raises what work raised, CListWorkCancelled when it ended
// through the Cancel.
void RunListWork(const CLanguageModule& module, QWidget* mainWindow, IDatabase& database, int textId,
                 std::chrono::milliseconds showAfter, const std::function<void()>& work);

// True on the worker thread of RunListWork once its Cancel was pressed, so
// that work done outside the database's statements can end early (by
// raising anything); false anywhere else.
bool ListWorkCancelRequested();

}  // namespace trevlo
