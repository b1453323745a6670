/*
 * Fills, checks and saves the form of one catalog application in three modes: add, edit, and add
 * from a found file. Both constructors end in Initialise(), which loads the vendors, fills the
 * fields for the mode and only then connects the change signals, so that filling does not count as
 * a change. m_modified decides what OK does: without a change it ends as cancelled, otherwise
 * Save() collects the fields and calls the catalog. Vendors are held in the combo box with their
 * id as item data, which is where Save() reads the id from.
 */
#include "manager/catalog/ApplicationDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "manager/catalog/ApplicationDlgIds.h"
#include "manager/shell/CommandIds.h"
#include "manager/ui/LanguageModule.h"
#include "manager/ui/ManagerSettings.h"
#include "manager/ui/ReportException.h"
#include "manager/catalog/VendorDlg.h"
#include "manager/ui/ReadOnlyLook.h"
#include "platform/FileVersionInfo.h"
#include "store/Computer.h"
#include "store/InstalledPackages.h"
#include "store/RecordText.h"

namespace trevlo {
namespace {

using namespace application_dlg_ids;
constexpr int kFieldLength = 50;
constexpr const char* kUnknown = "Unknown";
constexpr const char* kProgramFilter = "Executable files (*.exe *.EXE);;All files (*)";

// The parts of a found file's version text, "company;product;description;
// version". Without any ";" it describes nothing; otherwise company, product
// and description are each cut at the next ";" (empty when none is left) and
// the version is the rest, so "a;b;c" leaves the description empty.
struct CFileDescriptor {
  // Stays false for text without a semicolon, which tells such text apart from one whose parts are
  // merely empty.
  bool described = false;
  QString company, product, description, version;
};

CFileDescriptor ParseFileDescriptor(const std::string& text) {
  CFileDescriptor parts;
  QString rest = QString::fromStdString(text);
  if (!rest.contains(u';')) return parts;
  // Cuts the text before the next semicolon off rest and drops the semicolon. With none left it
  // returns an empty part and leaves rest alone, so the remainder still reaches the version. Since
  // only three parts are taken, "a;b;c;1;2" gives the version "1;2".
  const auto take = [&rest] {
    const qsizetype end = rest.indexOf(u';');
    if (end < 0) return QString();
    QString part = rest.left(end);
    rest.remove(0, end + 1);
    return part;
  };
  parts.described = true;
  parts.company = take();
  parts.product = take();
  parts.description = take();
  parts.version = rest;
  return parts;
}

QString ChooseWithQtDialog(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

}  // namespace

// The settings are kept by reference and must outlive the dialog. A non-zero appId alone selects
// edit mode; the empty file passed on is not looked at in either mode.
CApplicationDlg::CApplicationDlg(const CManagerContext& context, const CCatalogData& catalog,
                                 CManagerSettings& settings, long vendorId, long appId, QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent),
      m_catalog(catalog),
      m_settings(settings),
      m_vendorId(vendorId),
      m_appId(appId),
      m_mode(appId ? kEdit : kAdd) {
  Initialise({});
}

// Both ids stay 0 here; ShowDetectedFile() picks the vendor by name instead.
CApplicationDlg::CApplicationDlg(const CManagerContext& context, const CCatalogData& catalog,
                                 CManagerSettings& settings, const CDetectedFile& file, QWidget* parent)
    : CTemplateDialog(context, kTemplate, parent), m_catalog(catalog), m_settings(settings), m_mode(kAddDetected) {
  Initialise(file);
}

void CApplicationDlg::Initialise(const CDetectedFile& file) {
  m_chooseFile = ChooseWithQtDialog;
  // The limit must be set before the fields are filled: QLineEdit also cuts text set by code to
  // it, and at this point the cut is not yet seen as a change.
  for (int id : {kName, kFileName, kVersion})
    if (auto* edit = Control<QLineEdit>(id)) edit->setMaxLength(kFieldLength);
  // Sizes are whole numbers of bytes; 18 digits always fit the column.
  if (auto* size = Control<QLineEdit>(kFileSize))
    size->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,18}"), size));
  // Company and product are shown only and Save() does not store them. The company also serves as
  // the suggested name in AddVendor().
  for (int id : {kCompany, kProduct})
    SetReadOnlyLook(Control<QLineEdit>(id), true);
  if (auto* button = Control<QPushButton>(kBrowse)) connect(button, &QPushButton::clicked, this, [this] { Browse(); });
  if (auto* button = Control<QPushButton>(kAddVendor))
    connect(button, &QPushButton::clicked, this, [this] { AddVendor(); });

  // Without the vendors the dialog stays open, the other fields unset.
  if (FillVendors()) {
    if (auto* group = Control<QGroupBox>(kGroup))
      group->setTitle(m_context.module.String(m_mode == kEdit ? kStringEditCaption : kStringAddCaption));
    if (m_mode == kEdit) {
      try {
        ReadApplication();
      } catch (...) {
        ReportCurrentException(m_context, parentWidget());
        SetNotReady();
        // Leaves before the change signals are connected, with m_modified still false.
        return;
      }
    } else if (m_mode == kAdd) {
      SetText(kVersion, kUnknown);
      SetText(kFileSize, "0");
      if (auto* check = Control<QCheckBox>(kCheck)) check->setChecked(true);
    } else {
      ShowDetectedFile(file);
    }
  }

  // Changes made from here on are the operator's.
  m_modified = m_mode == kAddDetected;
  const auto modified = [this] { m_modified = true; };
  for (int id : {kName, kFileName, kVersion, kFileSize})
    if (auto* edit = Control<QLineEdit>(id)) connect(edit, &QLineEdit::textChanged, this, modified);
  if (auto* check = Control<QCheckBox>(kCheck)) connect(check, &QCheckBox::toggled, this, modified);
  if (auto* vendors = Control<QComboBox>(kVendors)) connect(vendors, &QComboBox::activated, this, modified);
}

// Runs from the constructor and again after a vendor was added. The rows are read completely
// before the list is touched, so a failed read leaves the old entries in place.
bool CApplicationDlg::FillVendors() {
  auto* list = Control<QComboBox>(kVendors);
  std::vector<std::pair<QString, long>> vendors;
  try {
    for (const VendorRow& vendor : m_catalog.Vendors())
      vendors.emplace_back(QString::fromStdString(vendor.name), vendor.vendorId);
  } catch (...) {
    // While the constructor runs the dialog is not visible, so the parent carries the message;
    // later the dialog does.
    ReportCurrentException(m_context, isVisible() ? this : parentWidget());
    return false;
  }
  // The list is sorted by name, ignoring case.
  std::stable_sort(vendors.begin(), vendors.end(), [](const auto& a, const auto& b) {
    return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
  });
  if (!list) return true;
  list->clear();
  for (const auto& [name, id] : vendors) list->addItem(name, QVariant::fromValue<qlonglong>(id));
  // The id is searched with the same type it was stored with. An id that is not in the list gives
  // -1, which leaves no vendor selected, and Save() refuses that.
  list->setCurrentIndex(list->findData(QVariant::fromValue<qlonglong>(m_vendorId)));
  return true;
}

void CApplicationDlg::ReadApplication() {
  const std::optional<CCatalogApplication> application = m_catalog.Application(m_appId);
  if (!application) return;
  SetText(kName, QString::fromStdString(application->name));
  SetText(kFileName, QString::fromStdString(application->fileName));
  SetText(kVersion, QString::fromStdString(application->version));
  SetText(kFileSize, QString::number(application->fileSize));
  if (auto* check = Control<QCheckBox>(kCheck)) check->setChecked(application->search);
}

void CApplicationDlg::ShowDetectedFile(const CDetectedFile& file) {
  const CFileDescriptor parts = ParseFileDescriptor(file.descriptor);
  // Packages come first because their descriptor is a bare version, not the four-part text. A
  // version that is not available leaves the field empty rather than "Unknown".
  if (IsPackagePath(file.filePath)) {
    // A package: its name and version, any size (each update changes it).
    SetText(kName, QString::fromStdString(file.fileName));
    SetText(kCompany, {});
    SetText(kProduct, {});
    SetText(kVersion, file.descriptor == kNotAvailable ? QString() : QString::fromStdString(file.descriptor));
    SelectVendorByName(kUnknown);
    SetText(kFileName, QString::fromStdString(file.fileName));
    SetText(kFileSize, "0");
    if (auto* check = Control<QCheckBox>(kCheck)) check->setChecked(true);
    // The name and size describe the file that was found; browsing would replace them with those
    // of another file.
    if (auto* button = Control(kBrowse)) button->setEnabled(false);
    return;
  }
  if (parts.described) {
    SetText(kCompany, parts.company);
    // An empty company names no vendor; every entry would begin with it.
    SelectVendorByName(parts.company.isEmpty() ? QString(kUnknown) : parts.company);
    SetText(kProduct, parts.product);
    // The description becomes the application's name; the file name stands in only when the
    // descriptor has no parts.
    SetText(kName, parts.description);
    SetText(kVersion, parts.version);
  } else {
    SetText(kName, QString::fromStdString(file.fileName));
    SetText(kCompany, {});
    SetText(kProduct, {});
    SetText(kVersion, kUnknown);
    SelectVendorByName(kUnknown);
  }
  SetText(kFileName, QString::fromStdString(file.fileName));
  SetText(kFileSize, QString::number(file.fileSize));
  if (auto* check = Control<QCheckBox>(kCheck)) check->setChecked(true);
  if (auto* button = Control(kBrowse)) button->setEnabled(false);
}

// Because the list is sorted, a name comes before longer names that begin with it: "Abc" is found
// ahead of "Abc Tools". If "Unknown" is missing as well, the index is -1 and nothing is selected.
void CApplicationDlg::SelectVendorByName(const QString& prefix) {
  auto* list = Control<QComboBox>(kVendors);
  if (!list) return;
  int index = list->findText(prefix, Qt::MatchStartsWith);
  if (index < 0) index = list->findText(kUnknown, Qt::MatchStartsWith);
  list->setCurrentIndex(index);
}

void CApplicationDlg::Browse() {
  // Where the last browse ended, else the desktop, else the home folder.
  QString folder = m_settings.LastFolder();
  // IsFolder() is false for an empty path too, so a first run without a remembered folder moves on
  // to the desktop in the same way as a deleted folder.
  if (!IsFolder(folder)) folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  if (!IsFolder(folder)) folder = QDir::homePath();
  if (!IsFolder(folder)) {
    m_context.Message(this, kStringNoDesktop, MessageIcon::Error);
    return;
  }
  // Goes through m_chooseFile, so a chooser set with SetFileChooser() replaces Qt's dialog. An
  // empty answer leaves all fields and the remembered folder as they were.
  const QString path = m_chooseFile(this, m_context.module.String(kStringBrowseCaption), folder, kProgramFilter);
  if (path.isEmpty()) return;
  const QFileInfo file(path);
  SetText(kFileName, file.fileName());
  SetText(kFileSize, QString::number(file.isFile() ? file.size() : 0));
  CFileVersionInfo version;
  // With version information the fields come from the file's own strings. Otherwise the name is
  // the file name up to its last dot, so "tool.v2.exe" gives "tool.v2", and the version is
  // "Unknown".
  if (version.LoadFile(QFile::encodeName(path).toStdString())) {
    const auto value = [&version](const char* name) { return QString::fromStdString(version.StringValue(name)); };
    SetText(kName, value("FileDescription"));
    SetText(kVersion, value("FileVersion"));
    SetText(kCompany, value("CompanyName"));
    SetText(kProduct, value("ProductName"));
  } else {
    SetText(kName, file.completeBaseName());
    SetText(kVersion, kUnknown);
    SetText(kCompany, {});
    SetText(kProduct, {});
  }
  QString chosenFolder = file.absolutePath();
  // The folder is stored with a closing slash; a root such as "/" already has one and must not get
  // a second.
  if (!chosenFolder.endsWith(u'/')) chosenFolder += u'/';
  m_settings.SetLastFolder(chosenFolder);
  // Set by hand because textChanged stays silent when a field receives the text it already holds;
  // choosing a file is to count as a change even then.
  m_modified = true;
}

void CApplicationDlg::AddVendor() {
  const auto* company = Control<QLineEdit>(kCompany);
  CVendorDlg dialog(m_context, m_catalog, 0, company ? company->text().toStdString() : std::string(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The refill selects m_vendorId again, so the new vendor has to be selected afterwards. If the
  // refill fails, the error is already reported and the dialog closes as cancelled.
  if (!FillVendors()) {
    EndCancel();
    return;
  }
  SelectVendorByName(QString::fromStdString(dialog.Name()));
}

void CApplicationDlg::OnOK() {
  if (!m_modified) {
    EndCancel();
    return;
  }
  SaveAndEndOK([this] { Save(); });
}

// Runs inside SaveAndEndOK() and signals failure by throwing. The vendor is checked before
// anything is written, so a missing selection leaves the catalog unchanged.
void CApplicationDlg::Save() {
  const auto* vendors = Control<QComboBox>(kVendors);
  if (!vendors || vendors->currentIndex() < 0) throw std::runtime_error("No vendor is selected.");
  const auto* size = Control<QLineEdit>(kFileSize);
  const auto* check = Control<QCheckBox>(kCheck);
  // The initialisers follow the member order of CCatalogApplication: name, file name, version,
  // size, search. An empty size field converts to 0.
  const CCatalogApplication application{Typed(kName), Typed(kFileName), Typed(kVersion),
                                        size ? static_cast<long>(size->text().toULongLong()) : 0,
                                        check && check->isChecked()};
  const long vendorId = static_cast<long>(vendors->currentData().toLongLong());
  if (m_mode != kEdit) {
    // Here the version comes before the file name, the reverse of the structure above; swapping
    // two strings would still compile.
    m_catalog.AddApplication(vendorId, application.name, application.version, application.fileName,
                             application.fileSize, application.search);
    return;
  }
  // The vendor is passed along with the application's id, so an edit can also move the application
  // to another vendor.
  m_catalog.UpdateApplication(m_appId, vendorId, application);
}

void CApplicationDlg::OnCancel() { CancelAsking(m_modified, kStringCancelChanges); }

void CApplicationDlg::SetText(int id, const QString& text) {
  if (auto* edit = Control<QLineEdit>(id)) edit->setText(text);
}

// Text fields are to reach the catalog through this method, so that the quote replacement is
// applied to each of them. A missing control counts as empty text.
std::string CApplicationDlg::Typed(int id) const {
  const auto* edit = Control<QLineEdit>(id);
  return ReplaceQuotes(edit ? edit->text().toStdString() : std::string());
}

}  // namespace trevlo
