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

// Records the packages the system reports installed (CheckPackages).
class IPackageScanner {
 public:
  virtual ~IPackageScanner() = default;
  virtual void ScanPackages(CScanContext& context) = 0;
};

// True when a running process has loaded a module whose path contains name.
class IProcessChecker {
 public:
  virtual ~IProcessChecker() = default;
  virtual bool IsProcessRunning(const std::string& name) = 0;
};

// The firmware's SMBIOS tables and the registry's BIOS values: the sources of
// the BIOS block, the processors and the portable kind.
class IBiosProbe {
 public:
  virtual ~IBiosProbe() = default;
  virtual bool LoadTables() = 0;
  virtual void UnloadTables() = 0;
  virtual bool BiosFromTables(CBiosData& bios) = 0;
  // Fills ProcessorType and ProcessorSpeed; the number of processors counted.
  virtual uint32_t ProcessorsFromTables(CComputer& computer) = 0;
  virtual bool IsPortableFromTables() = 0;
  virtual bool BiosFromRegistry(CBiosData& bios) = 0;
};

// One of the list probes: display adapters, printers or network adapters.
class IAdapterProbe {
 public:
  virtual ~IAdapterProbe() = default;
  virtual void Retrieve(CComputer& computer) = 0;
};

// The computer's description and primary IP address; each logs its own
// outcome and gives "N/A" when it cannot be read.
class IHostIdentity {
 public:
  virtual ~IHostIdentity() = default;
  virtual std::string Description() = 0;
  virtual std::string PrimaryIPAddress() = 0;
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

class CNoBiosProbe final : public IBiosProbe {
 public:
  bool LoadTables() override { return false; }
  void UnloadTables() override {}
  bool BiosFromTables(CBiosData&) override { return false; }
  uint32_t ProcessorsFromTables(CComputer&) override { return 0; }
  bool IsPortableFromTables() override { return false; }
  bool BiosFromRegistry(CBiosData&) override { return false; }
};

class CNoAdapterProbe final : public IAdapterProbe {
 public:
  void Retrieve(CComputer&) override {}
};

}  // namespace trevlo
