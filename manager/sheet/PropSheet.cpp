/*
 * Shows one device record as a tabbed sheet or, for a new device, as an embedded wizard, with the
 * same page widgets serving both. The caller runs one of the two Init functions and then Run,
 * which returns the code given to done(). Pages read the record when first activated and write to
 * it in SaveToRecord: on OK in the tabbed sheet, on Next, Back and Finish in the wizard. Saving
 * General in the wizard also decides which pages follow, because they depend on the kind just
 * stored.
 */
#include "manager/sheet/PropSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>
#include <ctime>

#include "manager/document/AccessLevel.h"
#include "manager/shell/CommandIds.h"
#include "manager/document/DeviceKinds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/sheet/PropPageCollected.h"
#include "manager/sheet/PropPageEntered.h"
#include "manager/sheet/PropPageGeneral.h"
#include "manager/sheet/PropPageHistory.h"
#include "manager/sheet/PropPageLists.h"
#include "manager/sheet/PropPageTools.h"
#include "manager/ui/WaitCursor.h"
#include "platform/DateTime.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

enum : int { kStringCannotSave = 1004 };

}  // namespace

// One page of the wizard: the sheet's page inside Qt's wizard page, which
// saves it on Next, Back and Finish.
class CWizardFrame final : public QWizardPage {
 public:
  CWizardFrame(CComputerPropSheet& sheet, CComputerPropPage& page) : m_sheet(sheet), m_page(page) {
    // Adding the page to the layout makes the frame its parent, so the page moves in and out of
    // the wizard together with its frame.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&page);
  }

  void initializePage() override {
    // A page that cannot be initialised cancels the whole sheet, as it does in Run and
    // OnTabChanged.
    if (!m_sheet.Activate(&m_page)) m_sheet.done(kSheetCancel);
  }
  bool validatePage() override { return m_sheet.OnWizardNext(&m_page); }
  // General always leads on: the pages that follow it are laid out by its Next.
  int nextId() const override {
    if (&m_page != m_sheet.m_pages[CComputerPropSheet::kGeneral]) return QWizardPage::nextId();
    const QList<int> ids = wizard()->pageIds();
    // Page ids come sorted, so ids[1] is the page after General. While General is alone, Qt's own
    // answer would be -1, which marks a final page; naming Comments keeps Next available until
    // validatePage has added the real pages.
    return ids.size() > 1 ? ids[1] : CComputerPropSheet::kComments;
  }
  // Back: what was typed stays in the record. A page leaving the wizard does not write.
  void cleanupPage() override {
    if (!m_sheet.m_removing) m_page.SaveToRecord();
  }

 private:
  CComputerPropSheet& m_sheet;
  CComputerPropPage& m_page;
};

CComputerPropSheet::CComputerPropSheet(const CManagerContext& context, IProgramLauncher& launcher, QWidget* parent)
    : QDialog(parent), m_context(context) {
  setWindowTitle(context.module.String(kStringAppTitle));
  // The position in this list is the page's PageIndex, which also serves as its wizard page id. A
  // page added here needs its enumerator at the same place.
  m_pages = {new CComputerGeneralPropPage(context),   new CComputerBIOSPropPage(context),
             new CComputerHardwarePropPage(context),  new CComputerGraphicPropPage(context),
             new CComputerDrivesPropPage(context),    new CComputerNetworkPropPage(context),
             new CComputerPrintersPropPage(context),  new CComputerOSPropPage(context),
             new CComputerSoftwaresPropPage(context), new CComputerAccessLogsPropPage(context),
             new CComputerManufacturerPropPage(context), new CComputerWarantyPropPage(context),
             new CComputerCommentsPropPage(context),  new CComputerToolsPropPage(context, launcher),
             new CComputerHistoryPropPage(context)};
  for (CComputerPropPage* page : m_pages) {
    // The sheet owns the pages until a tab widget or frame takes them over, so those a kind does
    // not use are still deleted with it. Hiding them keeps them from appearing as loose children
    // of the sheet.
    page->setParent(this);
    page->hide();
    connect(page, &CComputerPropPage::EndSheet, this, [this](int result) { done(result); });
  }
}

CComputerPropSheet::~CComputerPropSheet() = default;

void CComputerPropSheet::GiveInputs(IDatabase& database, CComputer& device, int level, bool wizard) {
  // Only a pointer is kept, so the caller's record must outlive the sheet's use. Pages write
  // straight into it: a wizard cancelled after a Next leaves the entries saved so far in the
  // record.
  m_device = &device;
  for (CComputerPropPage* page : m_pages) page->SetDevice(database, device, level, wizard);
}

bool CComputerPropSheet::InitForDevice(IDatabase& database, CComputer& device, int level) {
  const CWaitCursor wait;
  GiveInputs(database, device, level, false);
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  // Only OK and Cancel; a view-only operator gets a single Close.
  m_buttons = new QDialogButtonBox(!HasLevel(level, kLevelManager) ? QDialogButtonBox::Close
                                              : QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(m_tabs);
  layout->addWidget(m_buttons);
  connect(m_buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
    // Only Ok goes through accept() and saves pages. Close also ends with kSheetOk, but writes
    // nothing to the record.
    switch (m_buttons->standardButton(button)) {
      case QDialogButtonBox::Ok: accept(); break;
      case QDialogButtonBox::Close: done(kSheetOk); break;
      default: reject(); break;
    }
  });

  // Kinds compare as unsigned values: the new-device kind lies beyond every bound.
  const uint32_t kind = device.Type;
  const bool agent = IsAgentKind(kind);
  // Row order is tab order and differs from PageIndex: History stands before Manufacturer here. A
  // kind above 11 that has no agent and is not a workgroup gets seven tabs: General, BIOS,
  // Hardware, Manufacturer, Warranty, Comments and Tools.
  const struct {
    PageIndex page;
    bool shown;
  } layoutByKind[] = {
      {kGeneral, true},          {kBios, kind != kKindUserWorkgroup}, {kHardware, kind != kKindUserWorkgroup},
      {kGraphics, agent},        {kDrives, agent},                    {kNetwork, agent},
      {kPrinters, agent},        {kOs, kind <= 11 || agent},          {kSoftware, agent},
      {kAccessLog, agent},       {kHistory, agent},                   {kManufacturer, kind != kKindUserWorkgroup},
      {kWarranty, kind != kKindUserWorkgroup},                        {kComments, true},
      {kTools, true},
  };
  // Taken before addTab, after which the tab widget controls the page's size.
  const QSize templateSize = m_pages[kGeneral]->size();
  const QSignalBlocker quiet(m_tabs);  // pages are read when first shown, from Run on
  for (const auto& entry : layoutByKind)
    if (entry.shown) m_tabs->addTab(m_pages[entry.page], m_pages[entry.page]->Caption());
  resize(sizeHint().expandedTo(templateSize));
  connect(m_tabs, &QTabWidget::currentChanged, this, &CComputerPropSheet::OnTabChanged);
  return true;
}

bool CComputerPropSheet::InitForNewDevice(IDatabase& database, CComputer& device, int level) {
  const CWaitCursor wait;
  // With this kind General starts with an empty identifier and its default kind selected. The date
  // set next is the one General keeps when a change of kind resets the record.
  device.SetType(kKindNewDevice);
  device.SetLastCheckDate(FormatDate(LocalDate(std::time(nullptr))));
  GiveInputs(database, device, level, true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_wizard = new QWizard(this);
  m_wizard->setWindowFlags(Qt::Widget);  // a part of the sheet, not a window of its own
  m_wizard->setWizardStyle(QWizard::ClassicStyle);
  layout->addWidget(m_wizard);
  // Frames are made for all pages up front and stay children of the sheet while outside the
  // wizard, so they can be added and removed repeatedly.
  for (int index = 0; index < kPageIndexCount; ++index) {
    m_frames[index] = new CWizardFrame(*this, *m_pages[index]);
    m_frames[index]->setParent(this);
    m_frames[index]->hide();
  }
  AddWizardPage(kGeneral);
  m_wizard->setStartId(kGeneral);
  connect(m_wizard, &QWizard::currentIdChanged, this, &CComputerPropSheet::OnWizardPageChanged);
  // Finish gets a result of its own, distinct from the kSheetOk of the tabbed sheet.
  connect(m_wizard, &QDialog::accepted, this, [this] { done(kSheetFinish); });
  connect(m_wizard, &QDialog::rejected, this, [this] { reject(); });
  return true;
}

void CComputerPropSheet::AddWizardPage(PageIndex index) {
  // The constructor hid the page explicitly, and Qt would keep it hidden inside a visible frame.
  // QWizard ignores a page whose id is already in use, so the old one must be removed first.
  m_pages[index]->show();
  m_wizard->setPage(index, m_frames[index]);
}

void CComputerPropSheet::RemoveWizardPage(PageIndex index) {
  if (!m_wizard->page(index)) return;
  // Removing a page can make Qt call its cleanupPage. The flag stops that from saving, which would
  // put values typed for the former kind back into a record that General has just reset.
  m_removing = true;
  m_wizard->removePage(index);
  m_removing = false;
  // Put back later, it reads the record again, as a new page would.
  m_frames[index]->setParent(this);
  // removePage does not delete the frame, so the sheet takes it back for later use.
  m_frames[index]->hide();
  m_pages[index]->Uninitialize();
  m_pages[index]->SetModified(false);
}

void CComputerPropSheet::RebuildWizardPages() {
  if (!m_wizard) return;  // a sheet viewing a device keeps its pages
  const CWaitCursor wait;
  // Take out what the previous call added: Comments alone (two pages), the
  // firmware set (six) or the computer set (seven).
  const auto count = m_wizard->pageIds().size();
  // On the first Next only General is present and nothing is removed. Going back from kind 3 to
  // choose kind 12 takes out six of seven pages and adds five, leaving six. With the kind
  // unchanged the pages are rebuilt too; their entries survive because Back saved them to the
  // record.
  if (count > 1) {
    RemoveWizardPage(kComments);
    if (count > 2) {
      for (PageIndex index : {kBios, kHardware, kManufacturer, kWarranty}) RemoveWizardPage(index);
      if (count != 6) RemoveWizardPage(kOs);
    }
  }
  // Computers get their operating system, network devices only firmware and hardware, workgroups comments.
  const uint32_t kind = m_device->Type;
  if (kind <= 16) {
    // The order of these calls does not set the order of the pages, since the wizard sorts them by
    // id. Kinds 0 to 10 end up with seven pages, 11 to 16 with six and higher ones with two.
    for (PageIndex index : {kBios, kHardware}) AddWizardPage(index);
    if (kind <= 10) AddWizardPage(kOs);
    for (PageIndex index : {kManufacturer, kWarranty}) AddWizardPage(index);
  }
  AddWizardPage(kComments);
}

std::vector<int> CComputerPropSheet::PageTemplates() const {
  std::vector<int> templates;
  if (m_tabs) {
    for (int i = 0; i < m_tabs->count(); ++i)
      templates.push_back(static_cast<CComputerPropPage*>(m_tabs->widget(i))->TemplateId());
  } else if (m_wizard) {
    for (int id : m_wizard->pageIds()) templates.push_back(m_pages[id]->TemplateId());
  }
  return templates;
}

CComputerPropPage* CComputerPropSheet::Page(int templateId) const {
  // Searches all pages, including those not shown for the device's kind.
  for (CComputerPropPage* page : m_pages)
    if (page->TemplateId() == templateId) return page;
  return nullptr;
}

CComputerPropPage* CComputerPropSheet::CurrentPage() const {
  if (m_tabs) return static_cast<CComputerPropPage*>(m_tabs->currentWidget());
  // The wizard has no current page until it is shown; General stands in so that Run can activate
  // it beforehand.
  if (m_wizard && m_wizard->currentId() >= 0) return m_pages[m_wizard->currentId()];
  return m_wizard ? m_pages[kGeneral] : nullptr;
}

void CComputerPropSheet::SetCurrentPage(int templateId) {
  if (CComputerPropPage* page = Page(templateId); page && m_tabs) m_tabs->setCurrentWidget(page);
}

int CComputerPropSheet::Run() {
  // If the first page cannot be initialised, the sheet never opens and the caller sees a cancel.
  if (!Activate(CurrentPage())) return kSheetCancel;
  if (m_wizard) m_wizard->show();  // starts on General
  return exec();
}

unsigned CComputerPropSheet::GetModifiedPages() const {
  unsigned mask = 0;
  // Pages taken out of the wizard add nothing, because RemoveWizardPage clears their modified
  // flag.
  for (const CComputerPropPage* page : m_pages)
    if (page->IsModified()) mask |= page->ModifiedBit();
  return mask;
}

bool CComputerPropSheet::Activate(CComputerPropPage* page) {
  if (!page) return false;
  // Initialize comes first because OnSetActive works on filled controls; General's, for one, reads
  // the selected kind.
  if (!page->Initialize()) return false;
  page->OnSetActive();
  return true;
}

void CComputerPropSheet::OnTabChanged(int index) {
  // The index is -1 when no tab is current, and there is nothing to activate then.
  if (index >= 0 && !Activate(static_cast<CComputerPropPage*>(m_tabs->widget(index)))) done(kSheetCancel);
}

void CComputerPropSheet::accept() {
  if (m_wizard) return;  // the wizard ends with its Finish
  // Every page read and changed applies; one that refuses stays shown.
  for (int i = 0; i < m_tabs->count(); ++i) {
    auto* page = static_cast<CComputerPropPage*>(m_tabs->widget(i));
    // A page never opened has not read the record, so saving it would write unfilled controls over
    // stored values.
    if (page->IsInitialized() && page->IsModified() && !page->SaveToRecord()) {
      m_tabs->setCurrentIndex(i);
      return;
    }
  }
  done(kSheetOk);
}

void CComputerPropSheet::reject() { done(kSheetCancel); }

bool CComputerPropSheet::OnWizardNext(CComputerPropPage* page) {
  if (page != m_pages[kGeneral]) return page->SaveToRecord();
  if (!page->SaveToRecord()) {
    // General gives its own warning for an empty or existing identifier before this one; without a
    // selected kind or link, this is the only message.
    m_context.Message(this, kStringCannotSave, MessageIcon::Warning);
    return false;
  }
  // Must follow the save, since it reads the kind that SaveToRecord stored in the record.
  RebuildWizardPages();
  return true;
}

void CComputerPropSheet::OnWizardPageChanged(int id) {
  // General offers Next, the last page Finish, the others Back and Next.
  const QList<int> ids = m_wizard->pageIds();
  QList<QWizard::WizardButton> buttons = {QWizard::Stretch};
  if (id != kGeneral) buttons.append(QWizard::BackButton);
  // General is the last id while it is the only page, so it is excluded from Finish explicitly.
  // Once pages are added, Comments has the highest id and gets Finish.
  buttons.append(!ids.isEmpty() && id == ids.last() && id != kGeneral ? QWizard::FinishButton : QWizard::NextButton);
  buttons.append(QWizard::CancelButton);
  m_wizard->setButtonLayout(buttons);
}

}  // namespace trevlo
