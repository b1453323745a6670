/*
 * Edits one vendor's name and comments, or adds a vendor after comparing its name with the stored
 * ones. The constructor fills the fields before it connects the change signals, so that only later
 * edits set m_modified; a preset name for a new vendor sets it at once. OK passes the typed texts
 * to Save and ends the dialog as OK, as a cancel, or not at all, depending on the outcome.
 */
#include "manager/catalog/VendorDlg.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "manager/ui/LanguageModule.h"
#include "manager/ui/ReportException.h"
#include "manager/catalog/VendorDlgIds.h"
#include "store/Computer.h"

namespace trevlo {
namespace {

using namespace vendor_dlg_ids;
constexpr int kNameLength = 50;

// A vendor name as the similarity test compares it.
QString Normalised(const std::string& name) {
  // Spaces stay: "Acme, Inc." becomes "ACME INC", which contains the "ACME" made from "acme". A
  // name made up only of the removed marks becomes empty, and an empty text is contained in every
  // other.
  QString text = QString::fromStdString(name).toUpper();
  for (const QChar c : {u'.', u';', u',', u':'}) text.remove(c);
  return text;
}

}  // namespace

CVendorDlg::CVendorDlg(const CManagerContext& context, const CCatalogData& catalog, long vendorId,
                       const std::string& presetName, QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_catalog(catalog), m_vendorId(vendorId) {
  // Set before Fill, because the limit also cuts a text that is set by code, such as a longer
  // preset name.
  if (auto* name = Control<QLineEdit>(kName)) name->setMaxLength(kNameLength);
  try {
    Fill(presetName);
  } catch (...) {
    ReportCurrentException(m_context, parentWidget());
    SetNotReady();
    return;
  }
  // A preset name is saved as it stands by OK.
  m_modified = m_vendorId == 0 && !presetName.empty();
  const auto modified = [this] { m_modified = true; };
  if (auto* name = Control<QLineEdit>(kName)) connect(name, &QLineEdit::textChanged, this, modified);
  if (auto* comments = Control<QPlainTextEdit>(kComments))
    connect(comments, &QPlainTextEdit::textChanged, this, modified);
}

void CVendorDlg::Fill(const std::string& presetName) {
  auto* name = Control<QLineEdit>(kName);
  auto* comments = Control<QPlainTextEdit>(kComments);
  if (auto* group = Control<QGroupBox>(kGroup))
    group->setTitle(m_context.module.String(m_vendorId ? kStringEditCaption : kStringAddCaption));
  if (!m_vendorId) {
    if (name) name->setText(QString::fromStdString(presetName));
    return;
  }
  if (const std::optional<VendorRow> vendor = m_catalog.Vendor(m_vendorId)) {
    if (name) name->setText(QString::fromStdString(vendor->name));
    if (comments) comments->setPlainText(QString::fromStdString(vendor->comments));
  }
}

std::optional<std::string> CVendorDlg::FindSimilarVendor(const CCatalogData& catalog, const std::string& name) {
  const QString wanted = Normalised(name);
  for (VendorRow& vendor : catalog.VendorsByName()) {
    const QString normalised = Normalised(vendor.name);
    // The rows are this call's own copy of the table, so the name can be moved out of them.
    if (normalised.contains(wanted) || wanted.contains(normalised)) return std::move(vendor.name);
  }
  return std::nullopt;
}

void CVendorDlg::OnOK() {
  if (!m_modified) {
    EndCancel();
    return;
  }
  const auto* name = Control<QLineEdit>(kName);
  const auto* comments = Control<QPlainTextEdit>(kComments);
  const std::string typedName = ReplaceQuotes(name ? name->text().toStdString() : std::string());
  const std::string typedComments = ReplaceQuotes(comments ? comments->toPlainText().toStdString() : std::string());
  bool saved = false;
  try {
    saved = Save(typedName, typedComments);
  } catch (...) {
    // A failed save leaves the dialog open with the typed texts, so the operator can try again or
    // cancel.
    ReportCurrentException(m_context, this);
    return;
  }
  if (!saved) {
    EndCancel();
    return;
  }
  // Set only after a successful save, to the same text that went to the database, quotes replaced.
  m_name = typedName;
  EndOK();
}

bool CVendorDlg::Save(const std::string& name, const std::string& comments) {
  if (m_vendorId) {
    m_catalog.UpdateVendor(m_vendorId, name, comments);
    return true;
  }
  // Only a new vendor is compared. An edited one returned above, as it would otherwise find its
  // own stored name.
  if (const std::optional<std::string> similar = FindSimilarVendor(m_catalog, name))
    if (m_context.Message(this, kStringSimilarVendor, MessageIcon::Question, MessageButtons::YesNo,
                          {QString::fromStdString(*similar), QString::fromStdString(name)}) == MessageAnswer::No)
      return false;
  m_catalog.AddVendor(name, comments);
  return true;
}

void CVendorDlg::OnCancel() { CancelAsking(m_modified, kStringCancelChanges); }

}  // namespace trevlo
