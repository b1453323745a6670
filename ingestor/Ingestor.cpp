#include "Ingestor.h"


#include <algorithm>
#include <ctime>

#include "ingestor/IngestorStrings.h"
#include "platform/DateTime.h"
#include "platform/FileName.h"
#include "platform/MessageFormat.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/CsvExport.h"
#include "store/CsvLines.h"

namespace trevlo {

namespace {

bool Contains(const std::string& argument, const char* word) {
  return ToLowerAscii(argument).find(word) != std::string::npos;
}

// The import tool's reports go to its error output.
class CConsoleReporter final : public IErrorReporter {
 public:
  explicit CConsoleReporter(std::FILE* err) : m_err(err) {}
  void ReportFileException(const CFileException& error) override {
    std::fprintf(m_err, "%s\n", FormatFileErrorReport(IngestorText(IDS_FILE_ERROR_REPORT), error).c_str());
  }
  void ReportException(const std::string& description) override {
    std::fprintf(m_err, "%s\n",
                 IngestorText(IDS_GENERAL_ERROR_REPORT, description.empty() ? "Unknown error" : description).c_str());
  }

 private:
  std::FILE* m_err;
};

void ReportDaoException(std::FILE* err, const CDaoException& error) {
  std::fprintf(err, "%s\n",
               FormatInserts(IngestorText(IDS_DAO_ERROR_REPORT), {error.m_description, Format("%ld", error.m_code)})
                   .c_str());
}

}  // namespace

CIngestorRequest ParseIngestorArguments(const std::vector<std::string>& args) {
  CIngestorRequest request;
  switch (args.size()) {
    case 0: break;
    case 1:
      if (Contains(args[0], "help")) request.action = CIngestorRequest::Action::Usage;
      else if (Contains(args[0], "export_config")) request.exportConfig = true;
      else request.root = args[0];
      break;
    case 2:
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

struct CIngestor::Done {
  std::string device;
  bool inventoryStored = false;
  // The access-log file: removed whole, or cut to the lines not imported.
  enum class AccessLog { Keep, Remove, KeepFrom } accessLog = AccessLog::Keep;
  std::vector<std::string> remainingLines;
};

CIngestor::CIngestor(ISystem& system, IDebugLog& log, IDatabaseEngine& engine, std::FILE* out, std::FILE* err)
    : m_system(system), m_log(log), m_engine(engine), m_out(out), m_err(err) {}

void CIngestor::Print(int id, const std::string& insert1) {
  if (m_pending) {
    *m_pending += IngestorText(id, insert1);
    return;
  }
  std::fputs(IngestorText(id, insert1).c_str(), m_out);
  std::fflush(m_out);
}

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

void CIngestor::ImportDevice(CDaoInteract& dao, CCsvInteract& csv, const std::string& device,
                             std::vector<Done>& done) {
  Print(IDS_IMPORTING_DEVICE, device);
  CComputer computer;
  computer.MachineID = device;
  if (!csv.ReadComputer(computer)) {
    Print(IDS_CANNOT_READ_DEVICE, device);
    return;
  }
  if (!dao.UpdateComputer(computer)) {
    Print(IDS_CANNOT_WRITE_DEVICE, device);
    return;
  }
  Done result;
  result.device = device;
  result.inventoryStored = true;

  CTextFileReader file;
  if (!file.Open(csv.ComputerFilePath(csv_folder::kAccessLogs, device))) {
    Print(IDS_CANNOT_READ_ACCESS_LOGS, device);
    done.push_back(std::move(result));
    return;
  }
  std::vector<std::string> lines;
  for (std::string line; file.ReadString(line);) lines.push_back(IsValidUtf8(line) ? line : Windows1252ToUtf8(line));
  file.Close();
  result.accessLog = Done::AccessLog::Remove;
  for (size_t i = 0; i < lines.size(); ++i) {
    CAccessLog entry;
    const bool parsed = ParseLine(lines[i], entry);
    entry.MachineID = device;  // the file names the device, as for its other files
    if (!parsed || !dao.AddAccessLog(entry)) {
      Print(parsed ? IDS_CANNOT_WRITE_ACCESS_LOGS : IDS_CANNOT_READ_ACCESS_LOGS, device);
      // What was not imported stays in the file for the next import.
      result.accessLog = Done::AccessLog::KeepFrom;
      result.remainingLines.assign(lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end());
      break;
    }
  }
  done.push_back(std::move(result));
}

// After a commit: the CSV files whose contents are now in the database go.
void CIngestor::Finish(const std::vector<Done>& done, CCsvInteract& csv) {
  for (const Done& d : done) {
    if (d.inventoryStored) csv.DeleteComputerFiles(d.device);
    const std::string accessLog = csv.ComputerFilePath(csv_folder::kAccessLogs, d.device);
    if (d.accessLog == Done::AccessLog::Remove) {
      if (!RemoveFile(accessLog)) Print(IDS_CANNOT_DELETE_ACCESS_LOGS, d.device);
    } else if (d.accessLog == Done::AccessLog::KeepFrom) {
      CTextFileWriter writer;
      if (writer.Open(accessLog)) {
        for (const std::string& line : d.remainingLines) writer.WriteString(line + "\n");
        writer.Commit();
      }
    }
  }
}

// One batch of devices. The quick way stores the whole batch in one
// transaction and shows its messages once it is committed; when one device
// fails in it, everything is rolled back and the batch is done the careful
// way: each device in a nested transaction of its own, so that its failure
// undoes only its own rows.
bool CIngestor::ImportBatch(IDatabase& database, CDaoInteract& dao, CCsvInteract& csv,
                            const std::vector<std::string>& batch, bool asOneTransaction) {
  std::vector<Done> done;
  std::string held;
  if (asOneTransaction) {
    m_pending = &held;
    dao.BeginBatch();
  }
  database.BeginTrans();
  for (const std::string& device : batch) {
    ImportDevice(dao, csv, device, done);
    if (dao.BatchBroken()) break;
  }
  m_pending = nullptr;
  dao.EndBatch();
  if (dao.BatchBroken()) {
    database.Rollback();
    return false;
  }
  database.CommitTrans();
  std::fputs(held.c_str(), m_out);
  std::fflush(m_out);
  Finish(done, csv);
  return true;
}

bool CIngestor::Import(IDatabase& database, CCsvInteract& csv, const std::string& root) {
  const std::vector<std::string> devices = CsvDevicesIn(root);
  if (devices.empty()) {
    Print(IDS_NO_DEVICE, root);
    return false;
  }
  CConsoleReporter reporter(m_err);
  CDaoInteract dao(m_log, reporter);
  dao.Attach(database);
  for (size_t start = 0; start < devices.size(); start += m_batchSize) {
    const std::vector<std::string> batch(devices.begin() + static_cast<std::ptrdiff_t>(start),
                                         devices.begin() + static_cast<std::ptrdiff_t>(
                                                               std::min(devices.size(), start + m_batchSize)));
    if (!ImportBatch(database, dao, csv, batch, true)) ImportBatch(database, dao, csv, batch, false);
  }
  return true;
}

int CIngestor::Run(const std::vector<std::string>& arguments) {
  std::fprintf(m_out, "****** %s ******\n", IngestorText(IDS_INGESTOR_TITLE).c_str());
  Print(IDS_SESSION_START, FormatLocal(m_system.Now(), "%c"));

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
  CCsvInteract csv(m_log, reporter);
  csv.Open(root);
  Print(IDS_ROOT_FOLDER, root);

  std::unique_ptr<IDatabase> database;
  try {
    database = m_engine.OpenDatabase(root + kDatabaseFileName, false, false);
    if (request.exportConfig && !Export(*database, root)) {
      database->Close();
      return 1;
    }
    const bool imported = Import(*database, csv, root);
    database->Close();
    if (imported) Print(IDS_IMPORT_DONE);
    return 0;
  } catch (const CDaoException& error) {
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
  if (database) {
    try {
      database->Close();
    } catch (...) {
    }
  }
  return 1;
}

}  // namespace trevlo
