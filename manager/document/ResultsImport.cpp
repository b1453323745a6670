/*
 * Runs the CSV import behind a working window and turns its callbacks into what the user sees. The
 * import gets two adapters: one sends the record readers' errors to the manager's error box, the
 * other shows the current device in the window and raises warnings. An exception that leaves the
 * import ends it and is reported here, so none reaches the caller.
 */
#include "manager/document/ResultsImport.h"

#include <stdexcept>

#include "ingestor/CsvImport.h"
#include "manager/ui/ReportException.h"
#include "manager/ui/WaitDlg.h"
#include "platform/DebugLog.h"

namespace trevlo {
namespace {

enum : int {
  kImportingResults = 1234,
  kImportingDevice = 1113,
  kCannotReadDevice = 1114,
  kCannotWriteDevice = 1115,
  kCannotReadAccessLog = 1116,
  kCannotWriteAccessLog = 1117,
};

// The stores' record readers report through the manager's error box.
class CManagerReporter final : public IErrorReporter {
 public:
  // Keeps references only: the context must outlive the reporter, as it does in ImportCsvResults,
  // where the reporter is a local.
  CManagerReporter(const CManagerContext& context, QWidget* parent) : m_context(context), m_parent(parent) {}
  void ReportFileException(const CFileException& error) override {
    // The namespace is needed: inside the class the plain name finds the member ReportException
    // and hides the free function.
    trevlo::ReportException(m_context, m_parent, &error);
  }
  void ReportException(const std::string& description) override {
    // The free function takes an exception, so the text is wrapped in one that lives until the
    // call returns.
    const std::runtime_error error(description);
    trevlo::ReportException(m_context, m_parent, &error);
  }

 private:
  const CManagerContext& m_context;
  QWidget* m_parent;
};

QStringList Device(const std::string& device) { return {QString::fromStdString(device)}; }

// The import's progress in the working window, its warnings in message boxes.
class CManagerProgress final : public IImportProgress {
 public:
  CManagerProgress(const CManagerContext& context, QWidget* parent, CWaitDlg& wait)
      : m_context(context), m_parent(parent), m_wait(wait) {}
  void NoDevice(const std::string&) override {}
  void ImportingDevice(const std::string& device) override { m_wait.SetText(kImportingDevice, Device(device)); }
  void CannotReadDevice(const std::string& device) override { Warn(kCannotReadDevice, device); }
  void CannotWriteDevice(const std::string& device) override { Warn(kCannotWriteDevice, device); }
  // A device without an access log, or whose log an agent is writing, has
  // nothing to add now.
  void CannotReadAccessLog(const std::string& device, ClaimResult why) override {
    // Only a real failure warns; the other results pass without a message.
    if (why == ClaimResult::Failed) Warn(kCannotReadAccessLog, device);
  }
  void AccessLogLinesSetAside(const std::string& device, const std::string&, size_t) override {
    // Lines set aside share the warning for an unreadable log; the message names the device, but
    // not the file or the number of lines.
    Warn(kCannotReadAccessLog, device);
  }
  void CannotWriteAccessLog(const std::string& device) override { Warn(kCannotWriteAccessLog, device); }
  void CannotDeleteAccessLog(const std::string&) override {}  // the next import only removes it
  void CannotWriteFile(const std::string&) override {}  // followed by the access log's warning

 private:
  void Warn(int id, const std::string& device) {
    m_context.Message(m_parent, id, MessageIcon::Warning, MessageButtons::Ok, Device(device));
  }
  const CManagerContext& m_context;
  QWidget* m_parent;
  CWaitDlg& m_wait;
};

}  // namespace

void ImportCsvResults(const CManagerContext& context, IDatabase& database, const std::string& folder,
                      QWidget* mainWindow) {
  CWaitDlg wait(context.module, mainWindow);
  wait.Show(kImportingResults);
  try {
    CNullDebugLog log;
    CManagerReporter reporter(context, mainWindow);
    CManagerProgress progress(context, mainWindow, wait);
    CCsvImport import(progress, log, reporter);
    import.Import(database, folder);
  } catch (...) {
    // Closed first, so that the working window is gone when the error box opens over the main
    // window.
    wait.Close();
    ReportCurrentException(context, mainWindow);
  }
}

}  // namespace trevlo
