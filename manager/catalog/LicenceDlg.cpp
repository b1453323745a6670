#include "manager/catalog/LicenceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "manager/ui/LanguageModule.h"
#include "manager/catalog/LicenceDlgIds.h"
#include "manager/ui/ReportException.h"
#include "platform/DateTime.h"
#include "store/Computer.h"
#include "store/Database.h"

namespace trevlo {
namespace {

using namespace licence_dlg_ids;

QVariant Id(long id) { return QVariant::fromValue<qlonglong>(id); }

}  // namespace

CLicenceDlg::CLicenceDlg(const CManagerContext& context, IDatabase& database, long vendorId, long appId,
                         long licenceId, QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent),
      m_database(database),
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
  if (auto* list = Control<QComboBox>(kApplications)) connect(list, &QComboBox::activated, this, modified);
  if (auto* date = Control<QDateEdit>(kBuyDate)) connect(date, &QDateEdit::dateChanged, this, modified);
  if (auto* copies = Control<QLineEdit>(kCopies)) connect(copies, &QLineEdit::textChanged, this, modified);
  if (auto* required = Control<QCheckBox>(kRequired)) connect(required, &QCheckBox::toggled, this, modified);
  if (auto* comments = Control<QPlainTextEdit>(kComments))
    connect(comments, &QPlainTextEdit::textChanged, this, modified);
}

bool CLicenceDlg::Fill() {
  // The vendor: the application's when one is given.
  auto rows = m_appId ? m_database.OpenRecordset(
                            "SELECT Vendors.VendorID, Vendors.Name FROM Apps INNER JOIN Vendors "
                            "ON Apps.VendorID = Vendors.VendorID WHERE Apps.AppID = ?;",
                            {CDbValue::Int(m_appId)})
                      : m_database.OpenRecordset(
                            "SELECT Vendors.VendorID, Vendors.Name FROM Vendors WHERE Vendors.VendorID = ?;",
                            {CDbValue::Int(m_vendorId)});
  if (rows->IsEOF()) throw std::runtime_error("The vendor of the licence cannot be found.");
  m_vendorId = FieldToInt(rows->GetField(size_t{0}));
  m_vendorName = FieldToText(rows->GetField(size_t{1}));
  rows->Close();

  auto* list = Control<QComboBox>(kApplications);
  rows = m_database.OpenRecordset(
      "SELECT Apps.AppID, Apps.Name, Apps.Version FROM Apps WHERE Apps.VendorID = ? ORDER BY Apps.Name, Apps.Version;",
      {CDbValue::Int(m_vendorId)});
  const bool none = rows->IsEOF();
  for (; !rows->IsEOF(); rows->MoveNext())
    if (list)
      list->addItem(QString::fromStdString(FieldToText(rows->GetField(size_t{1})) + " version " +
                                           FieldToText(rows->GetField(size_t{2}))),
                    Id(FieldToInt(rows->GetField(size_t{0}))));
  rows->Close();
  const QString vendor = QString::fromStdString(m_vendorName);
  if (none) {
    m_context.Message(parentWidget(), kStringNoApplication, MessageIcon::Warning, MessageButtons::Ok, {vendor});
    return false;
  }
  if (list) list->setCurrentIndex(std::max(list->findData(Id(m_appId)), 0));

  if (auto* group = Control<QGroupBox>(kGroup))
    group->setTitle(m_context.module.Format(m_licenceId ? kStringEditCaption : kStringAddCaption, {vendor}));
  if (m_licenceId) {
    ReadLicence();
  } else if (auto* required = Control<QCheckBox>(kRequired)) {
    required->setChecked(true);
  }
  return true;
}

void CLicenceDlg::ReadLicence() {
  auto rows = m_database.OpenRecordset(
      "SELECT Licences.BuyDate, Licences.Copies, Licences.Required, Licences.Comments FROM Licences "
      "WHERE Licences.LicenceID = ?;",
      {CDbValue::Int(m_licenceId)});
  for (; !rows->IsEOF(); rows->MoveNext()) {
    const CDbValue bought = rows->GetField(size_t{0});  // "YYYY-MM-DD", or null
    if (auto* date = Control<QDateEdit>(kBuyDate)) {
      const std::optional<Date> day = ParseDate(bought.text);
      date->setDate(day ? QDate(static_cast<int>(day->year()), static_cast<int>(static_cast<unsigned>(day->month())),
                                static_cast<int>(static_cast<unsigned>(day->day())))
                        : date->minimumDate());
    }
    if (auto* copies = Control<QLineEdit>(kCopies))
      copies->setText(QString::fromStdString(FieldToText(rows->GetField(size_t{1}))));
    if (auto* required = Control<QCheckBox>(kRequired))
      required->setChecked(FieldToText(rows->GetField(size_t{2})) == "TRUE");
    if (auto* comments = Control<QPlainTextEdit>(kComments))
      comments->setPlainText(QString::fromStdString(FieldToText(rows->GetField(size_t{3}))));
  }
  rows->Close();
}

void CLicenceDlg::OnOK() {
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
  const QDate bought = date && date->date() != date->minimumDate() ? date->date() : QDate();
  CDbParams values = {
      CDbValue::Int(list->currentData().toLongLong()),
      bought.isValid() ? CDbValue::Date(bought.toString("yyyy-MM-dd").toStdString()) : CDbValue::Null(),
      CDbValue::Int(copies ? static_cast<int64_t>(copies->text().toULongLong()) : 0),
      CDbValue::Bool(required && required->isChecked()),
      CDbValue::Text(ReplaceQuotes(comments ? comments->toPlainText().toStdString() : std::string()))};
  if (!m_licenceId) {
    m_database.Execute("INSERT INTO Licences (AppID, BuyDate, Copies, Required, Comments) VALUES (?, ?, ?, ?, ?);",
                       values);
    return;
  }
  values.push_back(CDbValue::Int(m_licenceId));
  m_database.Execute(
      "UPDATE Licences SET AppID = ?, BuyDate = ?, Copies = ?, Required = ?, Comments = ? WHERE LicenceID = ?;",
      values);
}

void CLicenceDlg::OnCancel() { CancelAsking(m_modified, kStringCancelChanges); }

}  // namespace trevlo
