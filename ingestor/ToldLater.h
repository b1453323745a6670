// What a worker thread of the import would report, kept to be told later on
// the thread that reports: the manager's windows belong to its main thread,
// and the tool's output follows the order of the devices. What is kept
// names the sinks, not this object, and can be told after it is gone.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ingestor/CsvImport.h"

namespace trevlo {

using Told = std::vector<std::function<void()>>;

class CToldLater final : public IImportProgress, public IDebugLog, public IErrorReporter {
 public:
  CToldLater(IImportProgress& progress, IDebugLog& log, IErrorReporter& reporter)
      : m_progress(progress), m_log(log), m_reporter(reporter) {}

  // Where the reports go from now on.
  void Into(Told* told) { m_told = told; }

  void NoDevice(const std::string& root) override {
    Keep([&progress = m_progress, root] { progress.NoDevice(root); });
  }
  void ImportingDevice(const std::string& device) override {
    Keep([&progress = m_progress, device] { progress.ImportingDevice(device); });
  }
  void CannotReadDevice(const std::string& device) override {
    Keep([&progress = m_progress, device] { progress.CannotReadDevice(device); });
  }
  void CannotWriteDevice(const std::string& device) override {
    Keep([&progress = m_progress, device] { progress.CannotWriteDevice(device); });
  }
  void CannotReadAccessLog(const std::string& device, ClaimResult why) override {
    Keep([&progress = m_progress, device, why] { progress.CannotReadAccessLog(device, why); });
  }
  void AccessLogLinesSetAside(const std::string& device, const std::string& aside, size_t lines) override {
    Keep([&progress = m_progress, device, aside, lines] { progress.AccessLogLinesSetAside(device, aside, lines); });
  }
  void CannotWriteAccessLog(const std::string& device) override {
    Keep([&progress = m_progress, device] { progress.CannotWriteAccessLog(device); });
  }
  void CannotDeleteAccessLog(const std::string& device) override {
    Keep([&progress = m_progress, device] { progress.CannotDeleteAccessLog(device); });
  }
  void CannotWriteFile(const std::string& path) override {
    Keep([&progress = m_progress, path] { progress.CannotWriteFile(path); });
  }
  void Write(std::string_view text) override {
    Keep([&log = m_log, line = std::string(text)] { log.Write(line); });
  }
  void ReportFileException(const CFileException& error) override {
    Keep([&reporter = m_reporter, error] { reporter.ReportFileException(error); });
  }
  void ReportException(const std::string& description) override {
    Keep([&reporter = m_reporter, description] { reporter.ReportException(description); });
  }

 private:
  void Keep(std::function<void()> report) {
    if (m_told) m_told->push_back(std::move(report));
  }

  IImportProgress& m_progress;
  IDebugLog& m_log;
  IErrorReporter& m_reporter;
  Told* m_told = nullptr;
};

// Tells what was kept, in order, and forgets it.
inline void Tell(Told& told) {
  for (const auto& report : told) report();
  told.clear();
}

}  // namespace trevlo
