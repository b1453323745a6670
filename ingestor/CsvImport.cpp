#include "CsvImport.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "ingestor/FileStamp.h"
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
};

// Lines that are no access-log entry go to <device>.csv.bad beside, so that
// they stop no later line; the claim keeps the others. False (the claim is
// left for a later run) when they cannot be set aside.
bool CCsvImport::SetAsideBadLines(const std::string& accessLogs, CAccessLogClaim& claim) {
  std::vector<std::string> good, bad;
  for (std::string& line : claim.lines) {
    CAccessLog entry;
    (ParseLine(line, entry) ? good : bad).push_back(std::move(line));
  }
  claim.lines = std::move(good);
  if (bad.empty()) return true;
  const std::string aside = accessLogs + claim.device + ".csv.bad";
  try {
    CTextFileAppender file;
    if (!file.Open(aside)) {
      m_progress.CannotWriteFile(aside);
      return false;
    }
    for (const std::string& line : bad) file.WriteString(line + "\n");
    file.Close();
  } catch (const CFileException&) {
    m_progress.CannotWriteFile(aside);
    return false;
  }
  m_progress.AccessLogLinesSetAside(claim.device, aside, bad.size());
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
  const std::string listingPath = csv.ComputerFilePath(csv_folder::kLogicalDrives, device);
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
void CCsvImport::ReadDevice(IDatabase& database, CCsvInteract& csv, const std::string& accessLogs, Device& device) {
  m_progress.ImportingDevice(device.name);
  if (!device.inventoryListed) {
    // Logons only, written since the device's last inventory.
    ClaimLog(csv, accessLogs, device);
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
    m_progress.CannotReadDevice(device.name);
    return;
  }
  device.listing = listing.Stamp();
  listing.Release();
  device.listingToken = ListingToken(device.name, device.listing);
  if (IsClaimCommitted(database, device.listingToken))
    device.inventoryStored = true;  // an earlier run stored it and was stopped before its clean-up
  else
    device.hasInventory = true;
  ClaimLog(csv, accessLogs, device);
}

// The device's access log claimed, its bad lines set aside.
void CCsvImport::ClaimLog(CCsvInteract& csv, const std::string& accessLogs, Device& device) {
  CAccessLogClaim claim;
  ClaimResult result = ClaimResult::Failed;
  if (IsPlainFileName(device.name))
    result = ClaimAccessLog(accessLogs, device.name, claim, csv.ComputerFilePath(csv_folder::kAccessLogs, device.name));
  if (result == ClaimResult::Claimed && SetAsideBadLines(accessLogs, claim))
    device.claims.push_back(std::move(claim));
  else
    m_progress.CannotReadAccessLog(device.name, result == ClaimResult::Claimed ? ClaimResult::Failed : result);
}

namespace {

struct DeviceName {
  std::string name;
  bool inventoryListed;
};

// The devices with an inventory (LogicalDrives/), then those that have only
// logons (AccessLogs/<device>.csv), in name order with letter case ignored.
std::vector<DeviceName> DevicesIn(const std::string& root, const std::string& accessLogs) {
  std::vector<DeviceName> devices;
  std::unordered_set<std::string> listed;
  // One device, one identity: names that differ only in letter case are one.
  for (std::string& name : CsvDevicesIn(root)) {
    listed.insert(ToLowerAscii(name));
    devices.push_back({std::move(name), true});
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(accessLogs, error)) {
    const std::string name = CsvDeviceOfFileName(entry.path().filename().string());
    if (name.empty() || !entry.is_regular_file(error) || entry.is_symlink(error)) continue;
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
void CCsvImport::StoreBatch(IDatabase& database, CDaoInteract& dao, std::vector<Device>& batch) {
  database.BeginTrans();
  for (Device& device : batch) {
    if (device.hasInventory) {
      device.inventoryStored = StoreNested(database, dao, [&] {
        if (!dao.UpdateComputer(device.computer)) return false;
        RecordClaimOnce(database, device.listingToken);
        return true;
      });
      if (!device.inventoryStored) {
        m_progress.CannotWriteDevice(device.name);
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
    if (!device.logonsStored) m_progress.CannotWriteAccessLog(device.name);
  }
  database.CommitTrans();
}

// After the commit: the inventory files that were stored go, unless an
// agent has written them since; then the claims, then their tokens.
void CCsvImport::RemoveStored(IDatabase& database, CCsvInteract& csv, const std::vector<Device>& batch) {
  std::vector<std::string> removed;
  for (const Device& device : batch) {
    if (device.inventoryStored && RemoveInventory(csv, device.name, device.listing))
      removed.push_back(device.listingToken);
    if (!device.logonsStored) continue;
    for (const CAccessLogClaim& claim : device.claims) {
      if (RemoveFile(claim.path)) removed.push_back(claim.token);
      else m_progress.CannotDeleteAccessLog(device.name);
    }
  }
  if (removed.empty()) return;
  database.BeginTrans();
  for (const std::string& token : removed) ForgetClaim(database, token);
  database.CommitTrans();
}

bool CCsvImport::Import(IDatabase& database, CCsvInteract& csv, const std::string& root) {
  const std::string accessLogs = root + csv_folder::kAccessLogs;
  const std::vector<DeviceName> names = DevicesIn(root, accessLogs);
  std::vector<CAccessLogClaim> claims = LeftoverClaims(accessLogs);
  if (names.empty() && claims.empty()) {
    m_progress.NoDevice(root);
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
    m_progress.ImportingDevice(device.name);
    if (SetAsideBadLines(accessLogs, claim)) device.claims.push_back(std::move(claim));
    else m_progress.CannotReadAccessLog(device.name, ClaimResult::Failed);
    leftovers.push_back(std::move(device));
  }
  if (!forget.empty()) {
    database.BeginTrans();
    for (const std::string& token : forget) ForgetClaim(database, token);
    database.CommitTrans();
  }
  CDaoInteract dao(m_log, m_reporter);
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

}  // namespace trevlo
