// The device property sheet: up to fifteen pages on one device's record,
// or the wizard that adds a device entered by hand. It edits the record
// only; the caller saves through the document.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "manager/shell/CommandIds.h"
#include "manager/sheet/PropPageToolsIds.h"
#include "manager/ui/Prompter.h"

class QDialogButtonBox;
class QTabWidget;
class QWizard;

namespace trevlo {

class IDatabase;
class IProgramLauncher;
class CComputerPropPage;
class CWizardFrame;
struct CComputer;

// How the sheet ended, numbered as the button that ends it so.
enum SheetResult : int {
  kSheetOk = kOkButton,
  kSheetCancel = kCancelButton,
  kSheetDelete = prop_page_tools_ids::kDelete,         // the Tools page's delete, confirmed
  kSheetForce = prop_page_tools_ids::kForceInventory,  // the Tools page's force inventory, confirmed
  kSheetFinish = 12325,                                // the wizard's Finish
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

  // The wizard's pages after General, for the kind now in the record.
  void RebuildWizardPages();

  // The templates of the pages shown, in order.
  std::vector<int> PageTemplates() const;
  // The page built from templateId; null when the sheet has none.
  CComputerPropPage* Page(int templateId) const;
  // The page shown; showing another one (viewing only) activates it.
  CComputerPropPage* CurrentPage() const;
  void SetCurrentPage(int templateId);

  void accept() override;
  void reject() override;

 private:
  // The pages in the order the sheet shows them.
  enum PageIndex : int {
    kGeneral, kBios, kHardware, kGraphics, kDrives, kNetwork, kPrinters,
    kOs, kSoftware, kAccessLog, kManufacturer, kWarranty, kComments, kTools, kHistory, kPageIndexCount
  };

  void GiveInputs(IDatabase& database, CComputer& device, int level, bool wizard);
  // Reads the page the first time it is shown; false (reported) ends the sheet as cancelled.
  bool Activate(CComputerPropPage* page);
  void OnTabChanged(int index);
  // The wizard's Next from General: saves, then lays out the pages that follow.
  bool OnWizardNext(CComputerPropPage* page);
  void OnWizardPageChanged(int id);
  void AddWizardPage(PageIndex index);
  void RemoveWizardPage(PageIndex index);

  friend class CWizardFrame;

  const CManagerContext& m_context;
  CComputer* m_device = nullptr;
  std::array<CComputerPropPage*, kPageIndexCount> m_pages{};
  std::array<CWizardFrame*, kPageIndexCount> m_frames{};
  QTabWidget* m_tabs = nullptr;
  QDialogButtonBox* m_buttons = nullptr;
  QWizard* m_wizard = nullptr;
  bool m_removing = false;  // pages leaving the wizard keep their values out of the record
};

}  // namespace trevlo
