/*
 * Runs one piece of work on its own thread while the calling thread keeps the interface painting
 * and looks for the end at least every 10 ms between events. The worker's outcome comes back
 * through locals of the call, which are read only after the join.
 */
#include "manager/views/ListWork.h"

#include <QApplication>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "manager/ui/WaitDlg.h"

namespace trevlo {

namespace {
thread_local const std::atomic<bool>* t_cancelled = nullptr;
}  // namespace

bool ListWorkCancelRequested() { return t_cancelled && t_cancelled->load(std::memory_order_relaxed); }

void RunListWork(const CLanguageModule& module, QWidget* mainWindow, IDatabase& database, int textId,
                 std::chrono::milliseconds showAfter, const std::function<void()>& work) {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::exception_ptr failure;
  std::atomic<bool> cancelled{false};
  std::thread worker([&] {
    t_cancelled = &cancelled;
    try {
      work();
    } catch (...) {
      // An exception that left the thread's function would end the program, so it is kept here and
      // raised again on the calling thread.
      failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(mutex);
    done = true;
    ended.notify_one();
  });
  CWaitDlg wait(module, mainWindow);
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      if (ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; })) break;
    }
    if (!wait.IsShown() && std::chrono::steady_clock::now() - start >= showAfter) {
      wait.Show(textId);
      wait.AddCancel([&] { cancelled = true; });
    }
    // Again at every turn: an interrupt while no statement runs does nothing.
    if (cancelled) database.Interrupt();
    // Until the window takes the program's input, no input is taken at all.
    QApplication::processEvents(wait.IsShown() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  }
  worker.join();
  wait.Close();
  // Any failure after the Cancel counts as the cancel; work that ended without raising counts as
  // done, even if Cancel was pressed.
  if (failure && cancelled) throw CListWorkCancelled();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace trevlo
