/*
 * Lets the operator choose between listing one machine's software and finding the machines with or
 * without an application, and leaves the choice in m_request. Fill loads machines and vendors
 * once; the applications are read when software mode is clicked or a vendor is activated. The
 * radio buttons decide which lists are enabled and which kind of request OnOK builds. m_request is
 * written just before EndOK, so it holds a choice only after the dialog was accepted.
 */
#include "manager/ui/SearchDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <utility>
#include <vector>

#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ReportException.h"
#include "manager/ui/SearchDlgIds.h"

namespace trevlo {
namespace {

using namespace search_dlg_ids;

}  // namespace

CSearchDlg::CSearchDlg(const CManagerContext& context, const CCatalogData& catalog, const CDeviceNames& devices,
                       QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_catalog(catalog) {
  // When the lists cannot be read, the error appears over the parent and no control is connected.
  try {
    Fill(devices);
  } catch (...) {
    ReportCurrentException(m_context, parentWidget());
    SetNotReady();
    return;
  }
  if (auto* radio = Control<QRadioButton>(kByMachine)) {
    radio->setChecked(true);
    connect(radio, &QRadioButton::clicked, this, [this] { ChooseMode(true); });
  }
  if (auto* radio = Control<QRadioButton>(kBySoftware))
    connect(radio, &QRadioButton::clicked, this, [this] { ChooseMode(false); });
  // Choosing a vendor, even the one already chosen, starts its application list afresh.
  if (auto* vendors = Control<QComboBox>(kVendors))
    connect(vendors, &QComboBox::activated, this, [this] { FillApplications(); });
  // setChecked emits no clicked signal, so ChooseMode has not run yet; the state for machine mode
  // is set by hand.
  if (auto* machines = Control<QComboBox>(kMachines)) machines->setEnabled(true);
  for (int id : {kVendors, kApplications})
    if (auto* list = Control<QComboBox>(id)) list->setEnabled(false);
}

void CSearchDlg::Fill(const CDeviceNames& devices) {
  auto* machines = Control<QComboBox>(kMachines);
  auto* vendors = Control<QComboBox>(kVendors);
  for (const std::string& id : devices.SortedIds())
    if (machines) machines->addItem(QString::fromStdString(id));
  // The vendor's number travels as item data, so the queries and the request do not depend on the
  // name shown.
  for (const VendorRow& vendor : m_catalog.VendorsByName())
    if (vendors) vendors->addItem(QString::fromStdString(vendor.name), QVariant::fromValue<qlonglong>(vendor.vendorId));
  // An empty list gets index -1, which FillApplications and OnOK take as "no vendor".
  for (QComboBox* list : {machines, vendors})
    if (list) list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

// The application list is disabled in both modes first; in software mode FillApplications enables
// it again once its query has succeeded.
void CSearchDlg::ChooseMode(bool byMachine) {
  if (auto* machines = Control<QComboBox>(kMachines)) machines->setEnabled(byMachine);
  if (auto* vendors = Control<QComboBox>(kVendors)) vendors->setEnabled(!byMachine);
  if (auto* applications = Control<QComboBox>(kApplications)) applications->setEnabled(false);
  if (!byMachine) FillApplications();
}

void CSearchDlg::FillApplications() {
  auto* vendors = Control<QComboBox>(kVendors);
  auto* applications = Control<QComboBox>(kApplications);
  if (!vendors || vendors->currentIndex() < 0 || !applications) return;
  // Read first: a failed query leaves the list as it was.
  std::vector<std::pair<QString, qlonglong>> entries = {{m_context.module.String(kStringAllApplications), 0}};
  try {
    // A name "Editor" with version "2.1" shows as "Editor version 2.1". Passing both texts in one
    // arg call matters: with chained calls a name containing "%2" would take the version's place.
    for (const ApplicationRow& application :
         m_catalog.VendorApplications(static_cast<long>(vendors->currentData().toLongLong())))
      entries.emplace_back(
          QStringLiteral("%1 version %2")
              .arg(QString::fromStdString(application.name), QString::fromStdString(application.version)),
          application.appId);
  } catch (...) {
    ReportCurrentException(m_context, this);
    return;
  }
  applications->clear();
  for (const auto& [text, appId] : entries) applications->addItem(text, QVariant::fromValue(appId));
  // Entry 0 is "all applications" with number 0, so a vendor with two applications has three
  // entries and the search starts out covering them all.
  applications->setCurrentIndex(0);
  applications->setEnabled(true);
}

void CSearchDlg::OnOK() {
  const auto* byMachine = Control<QRadioButton>(kByMachine);
  if (byMachine && byMachine->isChecked()) {
    const auto* machines = Control<QComboBox>(kMachines);
    // The machine's identifier is the entry's text itself; with no machines in the list it is
    // empty. Vendor and application stay 0 in this kind of request.
    m_request = {kSearchMachineSoftware, machines ? machines->currentText().toStdString() : std::string(), 0, 0};
    EndOK();
    return;
  }
  const auto* vendors = Control<QComboBox>(kVendors);
  const auto* applications = Control<QComboBox>(kApplications);
  // The application index is -1 as long as no query has filled the list, for example when the
  // first one failed.
  if (!vendors || vendors->currentIndex() < 0 || !applications || applications->currentIndex() < 0) {
    // Nothing to search for, as with an empty catalog.
    ReportException(m_context, this, nullptr);
    return;
  }
  const auto* without = Control<QCheckBox>(kWithout);
  // The "without" box counts in software mode only. Application number 0 passes on the choice of
  // all the vendor's applications.
  m_request = {without && without->isChecked() ? kSearchMachinesWithout : kSearchMachinesWith, std::string(),
               static_cast<long>(vendors->currentData().toLongLong()),
               static_cast<long>(applications->currentData().toLongLong())};
  EndOK();
}

}  // namespace trevlo
