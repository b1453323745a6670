// How a store shows the reports that its record readers owe the user. The host
// program supplies them with its own texts and user interface.
#pragma once

#include <string>

#include "platform/FileException.h"

namespace trevlo {

class IErrorReporter {
 public:
  virtual ~IErrorReporter() = default;
  // The file error report (the agent's message 306).
  virtual void ReportFileException(const CFileException& error) = 0;
  // The host's general report for any other error (the agent's message 309).
  virtual void ReportException(const std::string& description) = 0;
};

class CSilentReporter final : public IErrorReporter {
 public:
  void ReportFileException(const CFileException&) override {}
  void ReportException(const std::string&) override {}
};

// The cause text of the file error report.
const char* FileErrorCauseText(CFileException::Cause cause);

// Fills a file error report text: %1 the file name, %2 the cause text, %3 the
// operating system's error number.
std::string FormatFileErrorReport(const std::string& text, const CFileException& error);

}  // namespace trevlo
