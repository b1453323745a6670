/*
 * Edits one licence and writes it back through the catalog. The constructor has Fill find the
 * vendor, list its applications and load the stored values, and connects the change signals only
 * afterwards, so that filling does not count as an edit. OK ends as a cancel when nothing was
 * changed; otherwise Save inserts or updates, depending on whether m_licenceId is 0. The picker's
 * lowest date stands for "no purchase date" both when reading and when saving.
 */
#include "manager/catalog/LicenceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "manager/ui/LanguageModule.h"
#include "manager/ui/Mnemonics.h"
#include "manager/catalog/LicenceDlgIds.h"
#include "manager/ui/ReportException.h"
#include "platform/DateTime.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace licence_dlg_ids;

// Fill stores and looks up the AppID as the same variant type, so that findData matches what
// addItem stored.
QVariant Id(long id) { return QVariant::fromValue<qlonglong>(id); }

}  // namespace

CLicenceDlg::CLicenceDlg(const CManagerContext& context, const CCatalogData& catalog, long vendorId, long appId,
                         long licenceId, QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent),
      m_catalog(catalog),
      m_vendorId(vendorId),
      m_appId(appId),
      m_licenceId(licenceId) {
  // Copies are a whole number below a billion.
  if (auto* copies = Control<QLineEdit>(kCopies))
    copies->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), copies));
  // A licence without a purchase date shows a blank picker, its lowest date,
  // and stays without one unless the operator picks a date.
  if (auto* date = Control<QDateEdit>(kBuyDate)) {
    date->setSpecialValueText(" ");
    // Today is the start value of a new licence; ReadLicence replaces it for a stored one.
    date->setDate(QDate::currentDate());
  }
  try {
    if (!Fill()) {
      SetNotReady();
      return;
    }
  } catch (...) {
    ReportCurrentException(m_context, parentWidget());
    SetNotReady();
    return;
  }
  const auto modified = [this] { m_modified = true; };
  // activated comes only from a choice by the operator, not from setCurrentIndex, and also when
  // the current application is chosen again.
  if (auto* list = Control<QComboBox>(kApplications)) connect(list, &QComboBox::activated, this, modified);
  if (auto* date = Control<QDateEdit>(kBuyDate)) connect(date, &QDateEdit::dateChanged, this, modified);
  if (auto* copies = Control<QLineEdit>(kCopies)) connect(copies, &QLineEdit::textChanged, this, modified);
  if (auto* required = Control<QCheckBox>(kRequired)) connect(required, &QCheckBox::toggled, this, modified);
  if (auto* comments = Control<QPlainTextEdit>(kComments))
    connect(comments, &QPlainTextEdit::textChanged, this, modified);
}

bool CLicenceDlg::Fill() {
  // The vendor: the application's when one is given.
  const std::optional<VendorRow> owner =
      m_appId ? m_catalog.VendorOfApplication(m_appId) : m_catalog.Vendor(m_vendorId);
  if (!owner) throw std::runtime_error("The vendor of the licence cannot be found.");
  // When an application is given, its owner replaces the caller's vendor number, so the list below
  // is that of the vendor the application belongs to.
  m_vendorId = owner->vendorId;
  m_vendorName = owner->name;

  auto* list = Control<QComboBox>(kApplications);
  const std::vector<ApplicationRow> applications = m_catalog.VendorApplications(m_vendorId);
  const bool none = applications.empty();
  for (const ApplicationRow& application : applications)
    if (list)
      list->addItem(QString::fromStdString(application.name + " version " + application.version),
                    Id(application.appId));
  const QString vendor = QString::fromStdString(m_vendorName);
  if (none) {
    m_context.Message(parentWidget(), kStringNoApplication, MessageIcon::Warning, MessageButtons::Ok, {vendor});
    return false;
  }
  // findData gives -1 for an application not in the list, as for m_appId 0, and max turns that
  // into index 0, the first in name and version order. An application found at index 3 stays at 3.
  if (list) list->setCurrentIndex(std::max(list->findData(Id(m_appId)), 0));

  if (auto* group = Control<QGroupBox>(kGroup))
    group->setTitle(
        m_context.module.Format(m_licenceId ? kStringEditCaption : kStringAddCaption, {WithoutMnemonic(vendor)}));
  if (m_licenceId) {
    ReadLicence();
  } else if (auto* required = Control<QCheckBox>(kRequired)) {
    required->setChecked(true);
  }
  return true;
}

void CLicenceDlg::ReadLicence() {
  const std::optional<LicenceRow> licence = m_catalog.Licence(m_licenceId);
  if (!licence) return;
  if (auto* date = Control<QDateEdit>(kBuyDate)) {
    const std::optional<Date> day = ParseDate(licence->buyDate);
    // When ParseDate gives no day, the minimum date is set, which the picker shows as blank and
    // Save turns back into no date.
    date->setDate(day ? QDate(static_cast<int>(day->year()), static_cast<int>(static_cast<unsigned>(day->month())),
                              static_cast<int>(static_cast<unsigned>(day->day())))
                      : date->minimumDate());
  }
  if (auto* copies = Control<QLineEdit>(kCopies)) copies->setText(QString::fromStdString(licence->copiesText));
  if (auto* required = Control<QCheckBox>(kRequired)) required->setChecked(licence->required);
  if (auto* comments = Control<QPlainTextEdit>(kComments))
    comments->setPlainText(QString::fromStdString(licence->comments));
}

void CLicenceDlg::OnOK() {
  // A new licence left at its default values counts as unchanged too and is not added.
  if (!m_modified) {
    EndCancel();
    return;
  }
  SaveAndEndOK([this] { Save(); });
}

void CLicenceDlg::Save() {
  const auto* list = Control<QComboBox>(kApplications);
  if (!list || list->currentIndex() < 0) throw std::runtime_error("No application is selected.");
  const auto* date = Control<QDateEdit>(kBuyDate);
  const auto* copies = Control<QLineEdit>(kCopies);
  const auto* required = Control<QCheckBox>(kRequired);
  const auto* comments = Control<QPlainTextEdit>(kComments);
  // The minimum date becomes an invalid QDate and so nullopt below, while a picked 5 March 2020
  // becomes year 2020, month 3, day 5.
  const QDate bought = date && date->date() != date->minimumDate() ? date->date() : QDate();
  const long appId = static_cast<long>(list->currentData().toLongLong());
  const std::optional<Date> buyDate =
      bought.isValid() ? std::optional<Date>(Date{std::chrono::year{bought.year()},
                                                  std::chrono::month{static_cast<unsigned>(bought.month())},
                                                  std::chrono::day{static_cast<unsigned>(bought.day())}})
                       : std::nullopt;
  // The validator lets at most nine digits be typed, so the largest count, 999999999, fits a
  // 32-bit long; an empty field converts to 0.
  const long copyCount = copies ? static_cast<long>(copies->text().toULongLong()) : 0;
  const bool isRequired = required && required->isChecked();
  const std::string typedComments = ReplaceQuotes(comments ? comments->toPlainText().toStdString() : std::string());
  if (!m_licenceId) {
    m_catalog.AddLicence(appId, buyDate, copyCount, isRequired, typedComments);
    return;
  }
  // The selected application is written as well, so an edit can move the licence to another
  // application of the same vendor.
  m_catalog.UpdateLicence(m_licenceId, appId, buyDate, copyCount, isRequired, typedComments);
}

void CLicenceDlg::OnCancel() { CancelAsking(m_modified, kStringCancelChanges); }

}  // namespace trevlo
