#include "Ingestor.h"


#include <algorithm>
#include <ctime>
#include <unordered_set>

#include "ingestor/FileStamp.h"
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

void ReportDaoException(std::FILE* err, const CDaoException& error) {
  std::fprintf(err, "%s\n",
               FormatInserts(IngestorText(IDS_DAO_ERROR_REPORT), {error.m_description, Format("%ld", error.m_code)})
                   .c_str());
}

}  // namespace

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

// What was read of one device before its batch's transaction, and what of
// it the transaction stored.
struct CIngestor::Device {
  std::string name;
  bool inventoryListed = true;  // in LogicalDrives/, else it has logons only
  bool hasInventory = false;    // read whole, to be stored
  CComputer computer;
  // The version of its LogicalDrives file read: the inventory files are
  // removed once stored only while that is still the file there.
  CFileStamp listing;
  // Names that version in the table of committed claims: stored with the
  // inventory, so that a run stopped while removing the files does not store
  // the rest of them again as a device without lists.
  std::string listingToken;
  std::vector<CAccessLogClaim> claims;
  bool inventoryStored = false;
  bool logonsStored = false;
};

CIngestor::CIngestor(ISystem& system, IDebugLog& log, IDatabaseEngine& engine, std::FILE* out, std::FILE* err)
    : m_system(system), m_log(log), m_engine(engine), m_out(out), m_err(err) {}

void CIngestor::Print(int id, const std::string& insert1, const std::string& insert2) {
  std::fputs(IngestorText(id, insert1, insert2).c_str(), m_out);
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

// Lines that are no access-log entry go to <device>.csv.bad beside, so that
// they stop no later line; the claim keeps the others. False (the claim is
// left for a later run) when they cannot be set aside.
bool CIngestor::SetAsideBadLines(const CTreePath& accessLogs, CAccessLogClaim& claim) {
  std::vector<std::string> good, bad;
  for (std::string& line : claim.lines) {
    CAccessLog entry;
    (ParseLine(line, entry) ? good : bad).push_back(std::move(line));
  }
  claim.lines = std::move(good);
  if (bad.empty()) return true;
  const CTreePath aside = accessLogs.Child(claim.device + ".csv.bad");
  try {
    CTextFileAppender file;
    if (!file.Open(aside)) {
      Print(IDS_CANNOT_WRITE_CSV, aside.Full());
      return false;
    }
    // One append for all of them: a full disk leaves all or none.
    std::string lines;
    for (const std::string& line : bad) lines += line + "\n";
    file.WriteString(lines);
    file.Close();
  } catch (const CFileException&) {
    Print(IDS_CANNOT_WRITE_CSV, aside.Full());
    return false;
  }
  for (size_t i = 0; i < bad.size(); ++i) Print(IDS_ACCESS_LOG_LINE_SET_ASIDE, claim.device, aside.Full());
  // A run stopped before its commit would set them aside again.
  RewriteClaim(claim);
  return true;
}

namespace {

// Removes the inventory files of a stored device, all of them or none: only
// while no update of the device is under way (its LogicalDrives file held
// exclusively) and none was made since they were read (every update replaces
// that file, last). False when they stay because an update is under way and
// they may still be the version read.
bool RemoveInventory(CCsvInteract& csv, const std::string& device, const CFileStamp& read) {
  const CTreePath listingPath = csv.ComputerFilePath(csv_folder::kLogicalDrives, device);
  CFileLock listing;
  if (!listing.Lock(listingPath, true)) return !StampOf(listingPath) || !(*StampOf(listingPath) == read);
  if (!(listing.Stamp() == read)) return true;
  // The Hardware file stays: it carries the last check date for agents.
  for (const char* folder : {csv_folder::kGraphics, csv_folder::kPrinters, csv_folder::kNetwork,
                             csv_folder::kResults, csv_folder::kBios})
    RemoveFile(csv.ComputerFilePath(folder, device));
  RemoveFile(listingPath);
  return true;
}

std::string ListingToken(const std::string& device, const CFileStamp& stamp) {
  return Format("%s.csv:%llu:%llu:%lld:%lld:%lld", device.c_str(), static_cast<unsigned long long>(stamp.device),
                static_cast<unsigned long long>(stamp.inode), static_cast<long long>(stamp.size),
                static_cast<long long>(stamp.modifiedNs), static_cast<long long>(stamp.changedNs));
}

}  // namespace

// Everything of a device is read, and its access log claimed, before any
// write transaction begins.
void CIngestor::ReadDevice(IDatabase& database, CCsvInteract& csv, const CTreePath& accessLogs, Device& device) {
  Print(IDS_IMPORTING_DEVICE, device.name);
  if (!device.inventoryListed) {
    // Logons only, written since the device's last inventory.
    CAccessLogClaim claim;
    if (IsPlainFileName(device.name) &&
        ClaimAccessLog(accessLogs, device.name, claim, csv.ComputerFilePath(csv_folder::kAccessLogs, device.name)) ==
            ClaimResult::Claimed &&
        SetAsideBadLines(accessLogs, claim))
      device.claims.push_back(std::move(claim));
    else
      Print(IDS_CANNOT_READ_ACCESS_LOGS, device.name);
    return;
  }
  // The CSV store holds a device's LogicalDrives file under its write lock
  // from its turn (after the Hardware file) to the end of an update: with the
  // shared lock held, no update of the lists is half done and none begins
  // while the files are read.
  CFileLock listing;
  device.computer.MachineID = device.name;
  if (!IsPlainFileName(device.name) ||
      !listing.Lock(csv.ComputerFilePath(csv_folder::kLogicalDrives, device.name), false) ||
      !csv.ReadComputer(device.computer)) {
    Print(IDS_CANNOT_READ_DEVICE, device.name);
    return;
  }
  device.listing = listing.Stamp();
  listing.Release();
  device.listingToken = ListingToken(device.name, device.listing);
  if (IsClaimCommitted(database, device.listingToken))
    device.inventoryStored = true;  // an earlier run stored it and was stopped before its clean-up
  else
    device.hasInventory = true;
  CAccessLogClaim claim;
  if (ClaimAccessLog(accessLogs, device.name, claim, csv.ComputerFilePath(csv_folder::kAccessLogs, device.name)) ==
          ClaimResult::Claimed &&
      SetAsideBadLines(accessLogs, claim))
    device.claims.push_back(std::move(claim));
  else
    Print(IDS_CANNOT_READ_ACCESS_LOGS, device.name);
}

namespace {

struct DeviceName {
  std::string name;
  bool inventoryListed;
};

// The devices with an inventory (LogicalDrives/), then those that have only
// logons (AccessLogs/<device>.csv), in name order with letter case ignored.
std::vector<DeviceName> DevicesIn(const std::string& root, const CTreePath& accessLogs, IErrorReporter& reporter) {
  std::vector<DeviceName> devices;
  std::unordered_set<std::string> listed;
  // One device, one identity: names that differ only in letter case are one.
  std::vector<CFileException> refused;
  for (std::string& name : CsvDevicesIn(root, &refused)) {
    listed.insert(ToLowerAscii(name));
    devices.push_back({std::move(name), true});
  }
  const std::vector<std::string> logs = CsvFilesIn(accessLogs, &refused);
  for (const CFileException& error : refused) reporter.ReportFileException(error);
  for (const std::string& file : logs) {
    const std::string name = CsvDeviceOfFileName(file);
    if (name.empty()) continue;
    if (listed.insert(ToLowerAscii(name)).second) devices.push_back({name, false});
  }
  std::sort(devices.begin(), devices.end(),
            [](const DeviceName& a, const DeviceName& b) { return CompareNoCase(a.name, b.name) < 0; });
  return devices;
}

// One device's step in its own nested transaction: its failure undoes its
// own rows only.
template <typename Body>
bool StoreNested(IDatabase& database, CDaoInteract& dao, Body body) {
  database.BeginTrans();
  dao.BeginBatch();
  bool ok = false;
  try {
    ok = body() && !dao.BatchBroken();
  } catch (const CDaoException&) {
    ok = false;
  }
  dao.EndBatch();
  if (ok) database.CommitTrans();
  else database.Rollback();
  return ok;
}

}  // namespace

// One write transaction for the batch, holding nothing but database work.
// A device the database refuses is reported and skipped; the others are
// stored.
void CIngestor::StoreBatch(IDatabase& database, CDaoInteract& dao, std::vector<Device>& batch) {
  database.BeginTrans();
  for (Device& device : batch) {
    if (device.hasInventory) {
      device.inventoryStored = StoreNested(database, dao, [&] {
        if (!dao.UpdateComputer(device.computer)) return false;
        RecordClaimOnce(database, device.listingToken);
        return true;
      });
      if (!device.inventoryStored) {
        Print(IDS_CANNOT_WRITE_DEVICE, device.name);
        continue;
      }
    }
    if (device.claims.empty()) continue;
    device.logonsStored = StoreNested(database, dao, [&] {
      for (const CAccessLogClaim& claim : device.claims) {
        for (const std::string& line : claim.lines) {
          CAccessLog entry;
          if (!ParseLine(line, entry)) return false;
          entry.MachineID = device.name;  // the file names the device, as for its other files
          if (!dao.AddAccessLog(entry)) return false;
        }
        // Committed with its lines: a later run knows they are in.
        RecordClaim(database, claim.token);
      }
      return true;
    });
    if (!device.logonsStored) Print(IDS_CANNOT_WRITE_ACCESS_LOGS, device.name);
  }
  database.CommitTrans();
}

// After the commit: the inventory files that were stored go, unless an
// agent has written them since; then the claims, then their tokens.
void CIngestor::RemoveStored(IDatabase& database, CCsvInteract& csv, const std::vector<Device>& batch) {
  std::vector<std::string> removed;
  for (const Device& device : batch) {
    if (device.inventoryStored && RemoveInventory(csv, device.name, device.listing))
      removed.push_back(device.listingToken);
    if (!device.logonsStored) continue;
    for (const CAccessLogClaim& claim : device.claims) {
      if (RemoveFile(claim.path)) removed.push_back(claim.token);
      else Print(IDS_CANNOT_DELETE_ACCESS_LOGS, device.name);
    }
  }
  if (removed.empty()) return;
  database.BeginTrans();
  for (const std::string& token : removed) ForgetClaim(database, token);
  database.CommitTrans();
}

bool CIngestor::Import(IDatabase& database, CCsvInteract& csv, const std::string& root) {
  const CTreePath accessLogs(root, csv_folder::kAccessLogs);
  CConsoleReporter refusals(m_err);
  const std::vector<DeviceName> names = DevicesIn(root, accessLogs, refusals);
  std::vector<CAccessLogClaim> claims = LeftoverClaims(accessLogs);
  if (names.empty() && claims.empty()) {
    Print(IDS_NO_DEVICE, root);
    return false;
  }
  PrepareClaimTable(database);
  // What an earlier run claimed and did not commit is imported first; what
  // it committed is only removed.
  std::vector<Device> leftovers;
  std::vector<std::string> forget;
  for (CAccessLogClaim& claim : claims) {
    if (IsClaimCommitted(database, claim.token)) {
      if (RemoveFile(claim.path)) forget.push_back(claim.token);
      continue;
    }
    Device device;
    device.name = claim.device;
    Print(IDS_IMPORTING_DEVICE, device.name);
    if (SetAsideBadLines(accessLogs, claim)) device.claims.push_back(std::move(claim));
    else Print(IDS_CANNOT_READ_ACCESS_LOGS, device.name);
    leftovers.push_back(std::move(device));
  }
  if (!forget.empty()) {
    database.BeginTrans();
    for (const std::string& token : forget) ForgetClaim(database, token);
    database.CommitTrans();
  }
  CConsoleReporter reporter(m_err);
  CDaoInteract dao(m_log, reporter);
  dao.Attach(database);
  if (!leftovers.empty()) {
    StoreBatch(database, dao, leftovers);
    RemoveStored(database, csv, leftovers);
  }
  for (size_t start = 0; start < names.size(); start += m_batchSize) {
    std::vector<Device> batch(std::min(names.size(), start + m_batchSize) - start);
    for (size_t i = 0; i < batch.size(); ++i) {
      batch[i].name = names[start + i].name;
      batch[i].inventoryListed = names[start + i].inventoryListed;
      ReadDevice(database, csv, accessLogs, batch[i]);
    }
    StoreBatch(database, dao, batch);
    RemoveStored(database, csv, batch);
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
  // What writers killed part way left; a day is far beyond any write.
  for (const char* folder : csv_folder::kAll)
    for (const std::string& swept : SweepTemporaryFiles(CTreePath(root, folder), 24 * 60 * 60))
      Print(IDS_TEMPORARY_SWEPT, swept);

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
