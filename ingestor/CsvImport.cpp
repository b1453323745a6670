#include "CsvImport.h"

#include <sys/resource.h>

#include <algorithm>
#include <future>
#include <thread>

#include "ingestor/FileStamp.h"
#include "ingestor/Prefetch.h"
#include "ingestor/ToldLater.h"
#include "platform/FileName.h"
#include "platform/MessageFormat.h"
#include "platform/TextFile.h"
#include "platform/TextUtil.h"
#include "store/CsvLines.h"

namespace trevlo {

// What was read of one device before its batch's transaction, and what of
// it the transaction stored.
struct CCsvImport::Device {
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
  Told told;  // what its reading would have reported, told before it is stored
};

// Lines that are no access-log entry go to <device>.csv.bad beside, so that
// they stop no later line; the claim keeps the others. False (the claim is
// left for a later run) when they cannot be set aside.
bool CCsvImport::SetAsideBadLines(const CTreePath& accessLogs, CAccessLogClaim& claim,
                                  IImportProgress& progress) {
  std::vector<std::string> good, bad;
  for (std::string& line : claim.lines) {
    CAccessLog entry;
    (ParseLine(line, entry) ? good : bad).push_back(std::move(line));
  }
  claim.lines = std::move(good);
  if (bad.empty()) return true;
  const CTreePath aside = accessLogs.Child(CsvAsideFileName(claim.device));
  try {
    CTextFileAppender file;
    if (!file.Open(aside)) {
      progress.CannotWriteFile(aside.Full());
      return false;
    }
    // One append for all of them: a full disk leaves all or none.
    std::string lines;
    for (const std::string& line : bad) lines += line + "\n";
    file.WriteString(lines);
    file.Close();
  } catch (const CFileException&) {
    progress.CannotWriteFile(aside.Full());
    return false;
  }
  progress.AccessLogLinesSetAside(claim.device, aside.Full(), bad.size());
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
  const CTreePath listingPath = csv.ComputerFilePath(csv_folder::kListing, device);
  CFileLock listing;
  if (!listing.Lock(listingPath, true)) return !StampOf(listingPath) || !(*StampOf(listingPath) == read);
  if (!(listing.Stamp() == read)) return true;
  // The listing file goes last: while it is there, the device is still to
  // be imported.
  for (const char* folder : csv_folder::kImported)
    if (folder != csv_folder::kListing) RemoveFile(csv.ComputerFilePath(folder, device));
  RemoveFile(listingPath);
  return true;
}

std::string ListingToken(const std::string& device, const CFileStamp& stamp) {
  return Format("%s:%llu:%llu:%lld:%lld:%lld", CsvDeviceFileName(device).c_str(), static_cast<unsigned long long>(stamp.device),
                static_cast<unsigned long long>(stamp.inode), static_cast<long long>(stamp.size),
                static_cast<long long>(stamp.modifiedNs), static_cast<long long>(stamp.changedNs));
}

}  // namespace

// Everything of a device is read, and its access log claimed, before any
// write transaction begins. It runs beside the database work, and reports
// to progress only.
void CCsvImport::ReadDevice(CCsvInteract& csv, const CTreePath& accessLogs, Device& device,
                            IImportProgress& progress) {
  progress.ImportingDevice(device.name);
  if (!device.inventoryListed) {
    // Logons only, written since the device's last inventory.
    ClaimLog(csv, accessLogs, device, progress);
    return;
  }
  // The CSV store holds a device's LogicalDrives file under its write lock
  // from its turn (after the Hardware file) to the end of an update: with the
  // shared lock held, no update of the lists is half done and none begins
  // while the files are read.
  CFileLock listing;
  device.computer.MachineID = device.name;
  if (!IsPlainFileName(device.name) ||
      !listing.Lock(csv.ComputerFilePath(csv_folder::kListing, device.name), false) ||
      !csv.ReadComputer(device.computer)) {
    progress.CannotReadDevice(device.name);
    return;
  }
  device.listing = listing.Stamp();
  listing.Release();
  device.listingToken = ListingToken(device.name, device.listing);
  device.hasInventory = true;  // unless the database has it already (SkipStored)
  ClaimLog(csv, accessLogs, device, progress);
}

// The device's access log claimed, its bad lines set aside.
void CCsvImport::ClaimLog(CCsvInteract& csv, const CTreePath& accessLogs, Device& device,
                          IImportProgress& progress) {
  CAccessLogClaim claim;
  ClaimResult result = ClaimResult::Failed;
  if (IsPlainFileName(device.name))
    result = ClaimAccessLog(accessLogs, device.name, claim, csv.ComputerFilePath(csv_folder::kAccessLogs, device.name));
  if (result == ClaimResult::Claimed && SetAsideBadLines(accessLogs, claim, progress))
    device.claims.push_back(std::move(claim));
  else
    progress.CannotReadAccessLog(device.name, result == ClaimResult::Claimed ? ClaimResult::Failed : result);
}

namespace {

// The devices to import, the file errors of their folders reported.
std::vector<CCsvDevice> DevicesIn(const std::string& root, IErrorReporter& reporter) {
  std::vector<CFileException> refused;
  std::vector<CCsvDevice> devices = CsvImportDevicesIn(root, &refused);
  for (const CFileException& error : refused) reporter.ReportFileException(error);
  return devices;
}

// One device's step, nested: in a transaction of its own, whose failure
// undoes its own rows only; else straight in the batch's, whose failure the
// caller undoes whole.
template <typename Body>
bool StoreStep(IDatabase& database, CDaoInteract& dao, bool nested, Body body) {
  if (nested) database.BeginTrans();
  dao.BeginBatch();
  bool ok = false;
  try {
    ok = body() && !dao.BatchBroken();
  } catch (const CDaoException&) {
    ok = false;
  }
  dao.EndBatch();
  if (nested && ok) database.CommitTrans();
  if (nested && !ok) database.Rollback();
  return ok;
}

}  // namespace

// An inventory whose version an earlier run stored, and was stopped before
// its clean-up, is only removed.
void CCsvImport::SkipStored(IDatabase& database, std::vector<Device>& batch) {
  for (Device& device : batch) {
    if (device.hasInventory && IsClaimCommitted(database, device.listingToken)) {
      device.hasInventory = false;
      device.inventoryStored = true;
    }
  }
}

// One write transaction for the batch, holding nothing but database work.
// A device the database refuses is reported and skipped; the others are
// stored. The tokens of files removed since the last commit are forgotten
// with it. The batch is first stored straight, without a nested transaction
// for each device (which costs a copy of every page a device shares with the
// one before); only when a device fails is it undone and stored again,
// device by device.
void CCsvImport::StoreBatch(IDatabase& database, CDaoInteract& dao, std::vector<Device>& batch,
                            std::vector<std::string>& forget) {
  database.BeginTrans();
  for (const std::string& token : forget) ForgetClaim(database, token);
  if (!StoreDevices(database, dao, batch, false)) {
    database.Rollback();
    database.BeginTrans();
    for (const std::string& token : forget) ForgetClaim(database, token);
    StoreDevices(database, dao, batch, true);
  }
  database.CommitTrans();
  forget.clear();
}

// The batch's devices, each in a nested transaction (a failed one reported
// and skipped), or straight (false at the first failure, reporting nothing).
bool CCsvImport::StoreDevices(IDatabase& database, CDaoInteract& dao, std::vector<Device>& batch, bool nested) {
  for (Device& device : batch) {
    if (device.hasInventory) {
      device.inventoryStored = StoreStep(database, dao, nested, [&] {
        if (!dao.UpdateComputer(device.computer)) return false;
        RecordClaimOnce(database, device.listingToken);
        return true;
      });
      if (!device.inventoryStored && !nested) return false;
      if (!device.inventoryStored) {
        m_progress.CannotWriteDevice(device.name);
        continue;
      }
    }
    if (device.claims.empty()) continue;
    device.logonsStored = StoreStep(database, dao, nested, [&] {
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
    if (!device.logonsStored && !nested) return false;
    if (!device.logonsStored) m_progress.CannotWriteAccessLog(device.name);
  }
  return true;
}

namespace {

// Threads that remove a batch's files: each removal waits for the disk to
// free the file's blocks, and removals in one folder wait for each other.
constexpr size_t kRemovers = 4;

}  // namespace

// After the commit, beside the next batch's work: the inventory files that
// were stored go, unless an agent has written them since; then the claims.
// The tokens of what went are forgotten with the next commit: a run stopped
// before it only leaves tokens that name no file.
CCsvImport::Removal CCsvImport::RemoveStored(const std::string& root, const std::vector<Device>& batch) {
  struct Outcome {
    bool inventoryRemoved = false;
    std::vector<bool> claimRemoved;
  };
  std::vector<Outcome> outcomes(batch.size());
  auto remove = [&](size_t first) {
    CNullDebugLog log;
    CSilentReporter reporter;
    CCsvInteract csv(log, reporter);
    csv.Open(root);
    for (size_t i = first; i < batch.size(); i += kRemovers) {
      const Device& device = batch[i];
      outcomes[i].inventoryRemoved = device.inventoryStored && RemoveInventory(csv, device.name, device.listing);
      if (!device.logonsStored) continue;
      for (const CAccessLogClaim& claim : device.claims) outcomes[i].claimRemoved.push_back(RemoveFile(claim.path));
    }
  };
  {
    std::vector<std::jthread> removers;
    for (size_t first = 1; first < std::min(kRemovers, batch.size()); ++first) removers.emplace_back(remove, first);
    remove(0);
  }
  Removal removal;
  for (size_t i = 0; i < batch.size(); ++i) {
    if (outcomes[i].inventoryRemoved) removal.removed.push_back(batch[i].listingToken);
    for (size_t c = 0; c < outcomes[i].claimRemoved.size(); ++c) {
      if (outcomes[i].claimRemoved[c]) removal.removed.push_back(batch[i].claims[c].token);
      else removal.undeleted.push_back(batch[i].name);
    }
  }
  return removal;
}

namespace {

// A batch holds the lock of every claim file it has, and three batches are
// at work at once (read, stored, removed): the soft limit of open files is
// raised as far as the hard one allows.
void AllowOpenFiles() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= 8192 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 8192);
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

bool CCsvImport::Import(IDatabase& database, const std::string& root) {
  const CTreePath accessLogs(root, csv_folder::kAccessLogs);
  const std::vector<CCsvDevice> names = DevicesIn(root, m_reporter);
  std::vector<CAccessLogClaim> claims = LeftoverClaims(accessLogs);
  if (names.empty() && claims.empty()) {
    m_progress.NoDevice(root);
    return false;
  }
  AllowOpenFiles();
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
    m_progress.ImportingDevice(device.name);
    if (SetAsideBadLines(accessLogs, claim, m_progress)) device.claims.push_back(std::move(claim));
    else m_progress.CannotReadAccessLog(device.name, ClaimResult::Failed);
    leftovers.push_back(std::move(device));
  }
  CDaoInteract dao(m_log, m_reporter);
  dao.Attach(database);

  // Three batches at work at once: the next one read, one stored, the one
  // stored before removed. Only the database work is on this thread, and
  // everything is reported from here, in the order of the devices.
  auto read = [&](size_t start) {
    std::vector<Device> batch(std::min(names.size(), start + std::max<size_t>(m_batchSize, 1)) - start);
    for (size_t i = 0; i < batch.size(); ++i) {
      batch[i].name = names[start + i].name;
      batch[i].inventoryListed = names[start + i].listed;
    }
    return std::async(std::launch::async, [this, &root, &accessLogs](std::vector<Device> batch) {
      CToldLater told(m_progress, m_log, m_reporter);
      CCsvInteract reader(told, told);
      reader.Open(root);
      // Read from the disk at once, not one file after the other.
      std::vector<CTreePath> files;
      for (const Device& device : batch)
        if (IsPlainFileName(device.name))
          for (const char* folder : csv_folder::kAll) files.push_back(reader.ComputerFilePath(folder, device.name));
      Prefetch(files);
      for (Device& device : batch) {
        told.Into(&device.told);
        ReadDevice(reader, accessLogs, device, told);
      }
      return batch;
    }, std::move(batch));
  };
  std::future<Removal> removing;
  auto removeLater = [&](std::vector<Device> batch) {
    removing = std::async(std::launch::async, [this, &root](std::vector<Device> batch) {
      return RemoveStored(root, batch);
    }, std::move(batch));
  };
  auto takeRemoval = [&] {
    if (!removing.valid()) return;
    Removal removal = removing.get();
    for (const std::string& device : removal.undeleted) m_progress.CannotDeleteAccessLog(device);
    forget.insert(forget.end(), removal.removed.begin(), removal.removed.end());
  };

  if (!leftovers.empty()) {
    StoreBatch(database, dao, leftovers, forget);
    removeLater(std::move(leftovers));
  }
  std::future<std::vector<Device>> reading;
  if (!names.empty()) reading = read(0);
  for (size_t start = 0; reading.valid();) {
    std::vector<Device> batch = reading.get();
    start += batch.size();
    if (start < names.size()) reading = read(start);
    for (Device& device : batch) Tell(device.told);
    SkipStored(database, batch);
    StoreBatch(database, dao, batch, forget);
    takeRemoval();
    removeLater(std::move(batch));
  }
  takeRemoval();
  if (!forget.empty()) {
    database.BeginTrans();
    for (const std::string& token : forget) ForgetClaim(database, token);
    database.CommitTrans();
  }
  return true;
}

}  // namespace trevlo
