// The device property sheet: up to fourteen pages on one device's record,
// or the wizard that adds a device entered by hand. It edits the record
// only; the caller saves through the document.
#pragma once

#include <QDialog>

#include "manager/Prompter.h"

namespace trevlo {

class IDatabase;
class IProgramLauncher;
struct CComputer;

// How the sheet ended.
enum SheetResult : int {
  kSheetOk = 1,
  kSheetCancel = 2,
  kSheetDelete = 245,     // the Tools page's delete, confirmed
  kSheetForce = 252,      // the Tools page's force inventory, confirmed
  kSheetFinish = 12325,   // the wizard's Finish
};

// Pages whose values changed, as GetModifiedPages gives them.
enum ModifiedPage : unsigned {
  kPageGeneral = 1,
  kPageBios = 2,
  kPageHardware = 4,
  kPageOs = 8,
  kPageManufacturer = 16,
  kPageWarranty = 32,
  kPageComments = 64,
};

class CComputerPropSheet : public QDialog {
  Q_OBJECT

 public:
  CComputerPropSheet(const CManagerContext& context, IProgramLauncher& launcher, QWidget* parent = nullptr);
  ~CComputerPropSheet() override;

  // An existing device, for viewing and editing by an operator of level.
  bool InitForDevice(IDatabase& database, CComputer& device, int level);
  // The add-device wizard over a reset record.
  bool InitForNewDevice(IDatabase& database, CComputer& device, int level);

  // Runs the sheet modally; a SheetResult.
  int Run();
  unsigned GetModifiedPages() const;
};

}  // namespace trevlo
