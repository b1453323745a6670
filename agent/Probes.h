// The probes the agent run calls. Each is an interface so that the run can be
// tested with fakes and so that each platform family brings its own sources.
#pragma once

#include <string>

#include "platform/DebugLog.h"
#include "store/Application.h"
#include "store/Computer.h"
#include "store/Interact.h"

namespace trevlo {

class CAgentStatusDlg;

// Fills the scalar Hardware fields and runs the BIOS, display, printer and
// network probes; true in every case.
class IHostProbe {
 public:
  virtual ~IHostProbe() = default;
  virtual bool RetrieveHardware(CComputer& computer, bool checkIP, bool checkGraphics,
                                bool checkPrinters) = 0;
};

// What the drive scan works with.
struct CScanContext {
  CComputer& computer;
  const CInteract& settings;
  const CApplicationList& catalog;
  CAgentStatusDlg& status;
  IDebugLog& log;
};

// Lists the logical drives and searches the fixed ones for catalogued files.
class IDriveScanner {
 public:
  virtual ~IDriveScanner() = default;
  virtual void ScanLogicalDrives(CScanContext& context) = 0;
};

// True when a running process has loaded a module whose path contains name.
class IProcessChecker {
 public:
  virtual ~IProcessChecker() = default;
  virtual bool IsProcessRunning(const std::string& name) = 0;
};

// Probes that leave the record as it is.
class CNoHostProbe final : public IHostProbe {
 public:
  bool RetrieveHardware(CComputer&, bool, bool, bool) override { return true; }
};

class CNoDriveScanner final : public IDriveScanner {
 public:
  void ScanLogicalDrives(CScanContext&) override {}
};

}  // namespace trevlo
