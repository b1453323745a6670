/*
 * Carries one import session from the command line to the exit code. Run turns the arguments into
 * a request, settles the root folder, sweeps stale temporary files, opens the database, exports if
 * asked, and then imports. The import talks back through two small adapters, one putting progress
 * on the output stream and one putting failures on the error stream. The export comes first, so
 * one that cannot write its files ends the run before the import starts. Exceptions from the
 * database, the export or the import end in Run's handlers, which turn them into exit code 1.
 */
#include "Ingestor.h"

#include <ctime>

#include "ingestor/CsvImport.h"
#include "ingestor/IngestorStrings.h"
#include "platform/DateTime.h"
#include "platform/FileName.h"
#include "platform/MessageFormat.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/CsvExport.h"

namespace trevlo {

namespace {

// Only the argument is lowered, so word must be given in lower case to match.
bool Contains(const std::string& argument, const char* word) {
  return ToLowerAscii(argument).find(word) != std::string::npos;
}

// The import tool's reports go to its error output.
class CConsoleReporter final : public IErrorReporter {
 public:
  explicit CConsoleReporter(std::FILE* err) : m_err(err) {}
  void ReportFileException(const CFileException& error) override {
    // A refused file gets a one-line warning that ends in its own newline; the longer report below
    // has none, so it is added there.
    if (IsRefusal(error)) {
      std::fputs(IngestorText(IDS_FILE_REFUSED, error.m_strFileName, RefusalReason(error)).c_str(), m_err);
      return;
    }
    std::fprintf(m_err, "%s\n", FormatFileErrorReport(IngestorText(IDS_FILE_ERROR_REPORT), error).c_str());
  }
  void ReportException(const std::string& description) override {
    std::fprintf(m_err, "%s\n",
                 IngestorText(IDS_GENERAL_ERROR_REPORT, description.empty() ? "Unknown error" : description).c_str());
  }

 private:
  std::FILE* m_err;
};

// The import's progress, printed with the tool's texts.
class CConsoleProgress final : public IImportProgress {
 public:
  explicit CConsoleProgress(std::FILE* out) : m_out(out) {}
  void NoDevice(const std::string& root) override { Print(IDS_NO_DEVICE, root); }
  void ImportingDevice(const std::string& device) override { Print(IDS_IMPORTING_DEVICE, device); }
  void CannotReadDevice(const std::string& device) override { Print(IDS_CANNOT_READ_DEVICE, device); }
  void CannotWriteDevice(const std::string& device) override { Print(IDS_CANNOT_WRITE_DEVICE, device); }
  // The ClaimResult is dropped: the text is the same for each reason.
  void CannotReadAccessLog(const std::string& device, ClaimResult) override {
    Print(IDS_CANNOT_READ_ACCESS_LOGS, device);
  }
  void AccessLogLinesSetAside(const std::string& device, const std::string& aside, size_t lines) override {
    // One warning per line set aside: 3 lines print the same text three times, 0 print nothing.
    for (size_t i = 0; i < lines; ++i) Print(IDS_ACCESS_LOG_LINE_SET_ASIDE, device, aside);
  }
  void CannotWriteAccessLog(const std::string& device) override { Print(IDS_CANNOT_WRITE_ACCESS_LOGS, device); }
  void CannotDeleteAccessLog(const std::string& device) override { Print(IDS_CANNOT_DELETE_ACCESS_LOGS, device); }
  void CannotWriteFile(const std::string& path) override { Print(IDS_CANNOT_WRITE_CSV, path); }

 private:
  void Print(int id, const std::string& insert1, const std::string& insert2 = std::string()) {
    std::fputs(IngestorText(id, insert1, insert2).c_str(), m_out);
    // Flushed each time so that progress shows at once even when the output is a pipe or a file,
    // which stdio buffers.
    std::fflush(m_out);
  }
  std::FILE* m_out;
};

void ReportDaoException(std::FILE* err, const CDaoException& error) {
  // IngestorText hands this text back with its inserts open, so they are filled here: %1 the
  // description, %2 the code in decimal.
  std::fprintf(err, "%s\n",
               FormatInserts(IngestorText(IDS_DAO_ERROR_REPORT), {error.m_description, Format("%ld", error.m_code)})
                   .c_str());
}

}  // namespace

// Decides by the number of arguments left once the debug switches are out. "-debug /data" leaves
// one, so the root becomes "/data/"; "/data /EXPORT_CONFIG" leaves two and gives the same root
// with the export on.
CIngestorRequest ParseIngestorArguments(const std::vector<std::string>& arguments) {
  CIngestorRequest request;
  std::vector<std::string> args;
  for (const std::string& argument : arguments) {
    const std::string lower = ToLowerAscii(argument);
    if (lower != "-debug" && lower != "/debug") args.push_back(argument);
  }
  switch (args.size()) {
    case 0: break;
    case 1:
      // Help is looked for only when it is the sole argument; beside a second one it counts as a
      // folder or as wrong arguments.
      if (Contains(args[0], "help")) request.action = CIngestorRequest::Action::Usage;
      else if (Contains(args[0], "export_config")) request.exportConfig = true;
      else request.root = args[0];
      break;
    case 2:
      // Set before the pair is checked, which does no harm: Run looks at the action first and
      // leaves on BadArguments.
      request.exportConfig = true;
      if (Contains(args[0], "export_config")) request.root = args[1];
      else if (Contains(args[1], "export_config")) request.root = args[0];
      else request.action = CIngestorRequest::Action::BadArguments;
      break;
    default: request.action = CIngestorRequest::Action::BadArguments; break;
  }
  // A folder typed without its closing separator still names that folder.
  if (!request.root.empty() && request.root.back() != kPathSeparator) request.root += kPathSeparator;
  return request;
}

CIngestor::CIngestor(ISystem& system, IDebugLog& log, IDatabaseEngine& engine, std::FILE* out, std::FILE* err)
    : m_system(system), m_log(log), m_engine(engine), m_out(out), m_err(err) {}

void CIngestor::Print(int id, const std::string& insert1, const std::string& insert2) {
  std::fputs(IngestorText(id, insert1, insert2).c_str(), m_out);
  std::fflush(m_out);
}

// Writes the settings, then the catalog, and stops at the first file that fails, so a written
// settings file stays when the catalog fails. Exceptions pass through to Run.
bool CIngestor::Export(IDatabase& database, const std::string& root) {
  CFileException error;
  const std::string config = root + kConfigCsv;
  Print(IDS_EXPORTING_SETTINGS, config);
  if (!WriteConfigCsv(config, ConfigRowsOf(database), &error)) {
    Print(IDS_CANNOT_WRITE_CSV, config);
    return false;
  }
  const std::string apps = root + kAppsCsv;
  Print(IDS_EXPORTING_APPLICATIONS, apps);
  if (!WriteAppsCsv(apps, AppsRowsOf(database), &error)) {
    Print(IDS_CANNOT_WRITE_CSV, apps);
    return false;
  }
  return true;
}


int CIngestor::Run(const std::vector<std::string>& arguments) {
  std::fprintf(m_out, "****** %s ******\n", IngestorText(IDS_INGESTOR_TITLE).c_str());
  Print(IDS_SESSION_START, FormatLocal(m_system.Now(), "%c"));

  // Asked for before the arguments are looked at, so without a program path even a request for the
  // usage ends with 1.
  const auto programPath = m_system.ProgramPath();
  if (!programPath) {
    Print(IDS_INIT_FAILED);
    return 1;
  }
  const CIngestorRequest request = ParseIngestorArguments(arguments);
  if (request.action == CIngestorRequest::Action::Usage) {
    Print(IDS_USAGE);
    return 0;
  }
  if (request.action == CIngestorRequest::Action::BadArguments) {
    Print(IDS_USAGE);
    return 1;
  }
  const std::string root = request.root.empty() ? FolderOf(*programPath) : request.root;

  CConsoleReporter reporter(m_err);
  Print(IDS_ROOT_FOLDER, root);
  // What writers killed part way left; a day is far beyond any write.
  for (const char* folder : csv_folder::kAll)
    for (const std::string& swept : SweepTemporaryFiles(CTreePath(root, folder), 24 * 60 * 60))
      Print(IDS_TEMPORARY_SWEPT, swept);

  // Declared outside the try so that the cleanup after the handlers can still reach it; it is null
  // there if opening threw.
  std::unique_ptr<IDatabase> database;
  try {
    database = m_engine.OpenDatabase(StoreLocationOf(root), false, false);
    if (request.exportConfig && !Export(*database, root)) {
      database->Close();
      return 1;
    }
    CConsoleProgress progress(m_out);
    CCsvImport import(progress, m_log, reporter);
    import.SetBatchSize(m_batchSize);
    // A false result only leaves out the closing text; the exit code is 0 either way.
    const bool imported = import.Import(*database, root);
    // Closed inside the try and before the success text, so a failing close is reported as an
    // error and does not follow a message of success.
    database->Close();
    if (imported) Print(IDS_IMPORT_DONE);
    return 0;
  } catch (const CDaoException& error) {
    // In each typed handler the details go to the error stream and the closing line to the output.
    // The general std::exception handler has to stay behind the specific ones, as the first match
    // wins.
    ReportDaoException(m_err, error);
    Print(IDS_FATAL_DAO);
  } catch (const CFileException& error) {
    reporter.ReportFileException(error);
    Print(IDS_FATAL_CSV);
  } catch (const std::exception& error) {
    reporter.ReportException(error.what());
    Print(IDS_FATAL_UNKNOWN);
  } catch (...) {
    Print(IDS_FATAL_UNKNOWN);
  }
  // A second failure while closing is swallowed: the first error is already reported, and nothing
  // may keep Run from returning 1.
  if (database) {
    try {
      database->Close();
    } catch (...) {
    }
  }
  return 1;
}

}  // namespace trevlo
