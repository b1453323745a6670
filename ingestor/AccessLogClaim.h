// The access-log files the import tool takes out of the agents' way.
//
// Before its lines go to the database, AccessLogs/<device>.csv is renamed to
// AccessLogs/<device>.csv.<token>.ingest (a claim), so that agents start a new
// file for later logons. The transaction that stores the lines also stores
// the claim's token (table IngestedClaims); the claim file is removed after
// the commit, then its token. A claim file found later is either committed
// (its token is stored: it is only removed) or not (it is imported): a run
// killed at any point neither loses nor doubles a line. A run holds the
// store's write lock on each claim file it works on until it is done with
// it, so that a run at the same time never takes it for a leftover.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ingestor/FileStamp.h"
#include "store/Database.h"

namespace trevlo {

struct CAccessLogClaim {
  std::string device;
  CTreePath path;     // the claim file
  std::string token;  // unique to this claim
  std::vector<std::string> lines;  // as read, without their line ends, decoded
  std::shared_ptr<CFileLock> lock;  // held on the claim file while this run has it
};

enum class ClaimResult { Claimed, Missing, Busy, Failed };

// Renames the device's access-log file aside and reads it, under the store's
// write lock on the file, so that no agent appends to it in between. Busy:
// an agent is writing it now; Failed: it is not a regular file or cannot be
// read or renamed. file: the device's access-log file in the folder
// accessLogs as the tree spells it (default <device>.csv); the claim is named
// after the device either way.
ClaimResult ClaimAccessLog(const CTreePath& accessLogs, const std::string& device, CAccessLogClaim& claim,
                           const CTreePath& file = {});

// The claim files an earlier run left in the folder (none that a live run
// holds), read and locked.
std::vector<CAccessLogClaim> LeftoverClaims(const CTreePath& accessLogs);

// Replaces a claim file's lines (after bad lines were set aside) in one
// step, the lock going to the new file.
bool RewriteClaim(CAccessLogClaim& claim);

// The table of committed claims, made when the database has none yet.
void PrepareClaimTable(IDatabase& database);
bool IsClaimCommitted(IDatabase& database, const std::string& token);
void RecordClaim(IDatabase& database, const std::string& token);
// As RecordClaim, for a token that another run may have stored already.
void RecordClaimOnce(IDatabase& database, const std::string& token);
void ForgetClaim(IDatabase& database, const std::string& token);

}  // namespace trevlo
