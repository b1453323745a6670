#include "manager/ResultsImport.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "manager/ReportException.h"
#include "manager/WaitDlg.h"
#include "platform/DebugLog.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/CsvInteract.h"
#include "store/CsvLines.h"
#include "store/DaoInteract.h"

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
  CManagerReporter(const CManagerContext& context, QWidget* parent) : m_context(context), m_parent(parent) {}
  void ReportFileException(const CFileException& error) override {
    trevlo::ReportException(m_context, m_parent, &error);
  }
  void ReportException(const std::string& description) override {
    const std::runtime_error error(description);
    trevlo::ReportException(m_context, m_parent, &error);
  }

 private:
  const CManagerContext& m_context;
  QWidget* m_parent;
};

QStringList Device(const std::string& device) { return {QString::fromStdString(device)}; }

// Adds the device's access-log lines. The file goes once every line is in the
// database; otherwise it keeps the lines from the first one that failed, so
// that a later import adds each line once.
void ImportAccessLog(const CManagerContext& context, QWidget* parent, CCsvInteract& csv, CDaoInteract& dao,
                     const std::string& device) {
  const CTreePath path = csv.ComputerFilePath(csv_folder::kAccessLogs, device);
  std::vector<std::string> lines;
  {
    CTextFileReader file;
    if (!file.Open(path)) return;
    for (std::string line; file.ReadString(line);)
      lines.push_back(IsValidUtf8(line) ? line : Windows1252ToUtf8(line));  // a Windows agent's line
  }
  for (auto line = lines.begin(); line != lines.end(); ++line) {
    CAccessLog entry;
    const bool parsed = ParseLine(*line, entry);
    entry.MachineID = device;  // the file names the device, as for its other files
    if (!parsed || !dao.AddAccessLog(entry)) {
      context.Message(parent, parsed ? kCannotWriteAccessLog : kCannotReadAccessLog, MessageIcon::Warning,
                      MessageButtons::Ok, Device(device));
      CTextFileWriter rest;
      if (rest.Open(path)) {
        for (; line != lines.end(); ++line) rest.WriteString(*line + "\n");
        rest.Commit();
      }
      return;
    }
  }
  RemoveFile(path);  // a file that cannot be removed is imported again later
}

}  // namespace

void ImportCsvResults(const CManagerContext& context, IDatabase& database, const std::string& folder,
                      QWidget* mainWindow) {
  CWaitDlg wait(context.module, mainWindow);
  wait.Show(kImportingResults);
  try {
    const std::vector<std::string> devices = CsvDevicesIn(folder);
    if (devices.empty()) return;
    CNullDebugLog log;
    CManagerReporter reporter(context, mainWindow);
    CCsvInteract csv(log, reporter);
    csv.Open(folder);
    CDaoInteract dao(log, reporter);
    dao.Attach(database);
    for (const std::string& device : devices) {
      wait.SetText(kImportingDevice, Device(device));
      CComputer computer;
      computer.MachineID = device;
      if (!csv.ReadComputer(computer)) {
        context.Message(mainWindow, kCannotReadDevice, MessageIcon::Warning, MessageButtons::Ok, Device(device));
        continue;
      }
      if (!dao.UpdateComputer(computer)) {
        context.Message(mainWindow, kCannotWriteDevice, MessageIcon::Warning, MessageButtons::Ok, Device(device));
        continue;
      }
      // The list and BIOS files go only once the database holds what they held.
      csv.DeleteComputerFiles(device);
      ImportAccessLog(context, mainWindow, csv, dao, device);
    }
  } catch (...) {
    wait.Close();
    ReportCurrentException(context, mainWindow);
  }
}

}  // namespace trevlo
