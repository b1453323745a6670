// The dialog templates of the modules (the dialogs, the dialog bar and the
// working window): each loads in every language with the same numbered
// controls, holds the controls the manager looks up, with the settings the
// manager relies on, shows the pictures of its own module, and ends through
// its buttons as the manager's dialogs expect.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>
#include <QXmlStreamReader>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "manager/catalog/AppMachinesDlgIds.h"
#include "manager/catalog/ApplicationDlgIds.h"
#include "manager/catalog/LicenceDlgIds.h"
#include "manager/catalog/VendorDlgIds.h"
#include "manager/document/ExportConfigDlgIds.h"
#include "manager/shell/CommandIds.h"
#include "manager/transfer/ImportDatabaseDlgIds.h"
#include "manager/transfer/ImportResultsDlgIds.h"
#include "manager/transfer/VendorFileDlgIds.h"
#include "manager/ui/AboutDlgIds.h"
#include "manager/ui/LanguageDlgIds.h"
#include "manager/ui/TemplateDialog.h"
#include "manager/ui/WaitDlgIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

namespace about = about_dlg_ids;
namespace app_machines = app_machines_dlg_ids;
namespace application = application_dlg_ids;
namespace export_config = export_config_dlg_ids;
namespace import_database = import_database_dlg_ids;
namespace import_results = import_results_dlg_ids;
namespace language = language_dlg_ids;
namespace licence = licence_dlg_ids;
namespace vendor = vendor_dlg_ids;
namespace vendor_file = vendor_file_dlg_ids;
namespace wait = wait_dlg_ids;

// The order counts: the first module is the reference that EveryLanguageHasTheSameNumberedControls
// compares the second and third with. That test picks them by index, so a module added here must
// also be named there.
const char* const kModules[] = {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"};

// The id, written in decimal, is the object name of the control in the template. The class name is
// compared as exact text with what Qt reports, so a subclass of the listed class does not match.
struct Control {
  int id;
  const char* className;
};

// The controls may be a part of what the template holds, but the pictures must be the complete
// set, since they are compared for equality.
struct Template {
  int id;
  const char* className;
  std::vector<Control> controls;  // those the manager looks up
  std::set<std::string> pictures;  // the module's files the template shows
};

// Spelled relative to the module's root, with forward slashes, exactly as Pictures() returns them.
const char* const kIcon = "icons/600.svg";
const char* const kMark = "bitmaps/102.svg";

// The table is built at the first call and shared by the tests that loop over it. An empty picture
// set is also a claim: the template must name no picture. With an empty control list, only
// loading, number, class, pictures and the comparisons between languages are checked.
const std::vector<Template>& Templates() {
  static const std::vector<Template> templates = {
      {about::kTemplate,
       "QDialog",
       {{about::kTitle, "QLabel"},
        {about::kBuild, "QLabel"},
        {about::kSystem, "QLabel"},
        {about::kProcessors, "QLabel"},
        {about::kTotalMemory, "QLabel"},
        {about::kAvailableMemory, "QLabel"},
        {about::kAvailableVirtual, "QLabel"},
        {kOkButton, "QPushButton"}},
       {kIcon}},
      {vendor::kTemplate,
       "QDialog",
       {{vendor::kGroup, "QGroupBox"},
        {vendor::kName, "QLineEdit"},
        {vendor::kComments, "QPlainTextEdit"},
        {kOkButton, "QPushButton"},
        {kCancelButton, "QPushButton"}},
       {kIcon, kMark}},
      {application::kTemplate,
       "QDialog",
       {{application::kGroup, "QGroupBox"},
        {application::kVendors, "QComboBox"},
        {application::kAddVendor, "QPushButton"},
        {application::kName, "QLineEdit"},
        {application::kFileName, "QLineEdit"},
        {application::kVersion, "QLineEdit"},
        {application::kFileSize, "QLineEdit"},
        {application::kCheck, "QCheckBox"},
        {application::kBrowse, "QPushButton"},
        {application::kCompany, "QLineEdit"},
        {application::kProduct, "QLineEdit"},
        {kOkButton, "QPushButton"},
        {kCancelButton, "QPushButton"}},
       {kIcon, kMark}},
      {licence::kTemplate,
       "QDialog",
       {{licence::kGroup, "QGroupBox"},
        {licence::kApplications, "QComboBox"},
        {licence::kBuyDate, "QDateEdit"},
        {licence::kCopies, "QLineEdit"},
        {licence::kRequired, "QCheckBox"},
        {licence::kComments, "QPlainTextEdit"},
        {kOkButton, "QPushButton"},
        {kCancelButton, "QPushButton"}},
       {kIcon, kMark}},
      {import_database::kTemplate,
       "QDialog",
       {{import_database::kCatalogBox, "QCheckBox"},
        {import_database::kSettingsBox, "QCheckBox"},
        {import_database::kOperatorsBox, "QCheckBox"},
        {import_database::kDevicesBox, "QCheckBox"},
        {import_database::kDatabaseEdit, "QLineEdit"},
        {import_database::kBrowseButton, "QPushButton"},
        {kOkButton, "QPushButton"},
        {kCancelButton, "QPushButton"}},
       {kIcon, kMark}},
      {import_results::kTemplate,
       "QDialog",
       {{import_results::kFolderEdit, "QLineEdit"},
        {import_results::kDeviceList, "QListWidget"},
        {import_results::kBrowseButton, "QPushButton"},
        {kOkButton, "QPushButton"},
        {kCancelButton, "QPushButton"}},
       {kIcon, kMark}},
      {vendor_file::kImportTemplate,
       "QDialog",
       {{vendor_file::kFileEdit, "QLineEdit"},
        {vendor_file::kBrowseButton, "QPushButton"},
        {kOkButton, "QPushButton"},
        {kCancelButton, "QPushButton"}},
       {kIcon, kMark}},
      {vendor_file::kExportTemplate,
       "QDialog",
       {{vendor_file::kFileEdit, "QLineEdit"},
        {vendor_file::kBrowseButton, "QPushButton"},
        {kOkButton, "QPushButton"},
        {kCancelButton, "QPushButton"}},
       {kIcon, kMark}},
      {app_machines::kTemplate,
       "QDialog",
       {{app_machines::kList, "QTreeWidget"}, {kCancelButton, "QPushButton"}},
       {kIcon}},
      {export_config::kTemplate,
       "QDialog",
       {{export_config::kFolderEdit, "QLineEdit"},
        {export_config::kBrowseButton, "QPushButton"},
        {kOkButton, "QPushButton"},
        {kCancelButton, "QPushButton"}},
       {kIcon, kMark}},
      {language::kTemplate,
       "QDialog",
       {{language::kLanguageList, "QListWidget"}, {kOkButton, "QPushButton"}, {kCancelButton, "QPushButton"}},
       {kIcon}},
      {kResMainFrame, "QWidget", {}, {}},
      {wait::kTemplate, "QDialog", {{wait::kText, "QLabel"}}, {kIcon}},
  };
  return templates;
}

// The caller owns the widget, and its children go with it, so pointers to controls must not
// outlive the result. Callers assert that it is not null before they use it.
std::unique_ptr<QWidget> Load(const char* module, int id) {
  return std::unique_ptr<QWidget>(test::Module(module).LoadDialog(id));
}

// Every name of a number among the controls, with the class of each control
// of that name.
std::map<std::string, std::vector<std::string>> NumberedControls(const QWidget& top) {
  // Anchored at both ends, so "1001" counts, while an unnamed widget or one that Qt names itself
  // inside a compound control, such as "qt_spinbox_lineedit" in a date edit, does not.
  static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
  std::map<std::string, std::vector<std::string>> controls;
  // The search goes down through group boxes and other containers but leaves out the top widget
  // itself, whose own name is a number too. A name used twice gets two entries in its list, which
  // is how callers see duplicates.
  for (const QWidget* child : top.findChildren<QWidget*>())
    if (number.match(child->objectName()).hasMatch())
      controls[child->objectName().toStdString()].push_back(child->metaObject()->className());
  return controls;
}

// A failed ASSERT leaves the whole test, so the modules and templates after it are not checked in
// that run; a failed EXPECT lets the loop go on.
TEST(DialogTemplates, EachHoldsTheControlsTheManagerLooksUp) {
  for (const char* module : kModules)
    for (const Template& expected : Templates()) {
      SCOPED_TRACE(std::string(module) + " dialog " + std::to_string(expected.id));
      const std::unique_ptr<QWidget> dialog = Load(module, expected.id);
      ASSERT_TRUE(dialog);
      // The top widget carries the template's own number as its object name.
      EXPECT_EQ(dialog->objectName(), QString::number(expected.id));
      EXPECT_STREQ(dialog->metaObject()->className(), expected.className);
      for (const Control& control : expected.controls) {
        // Searches all levels, so a control may sit inside a group box. Exactly one match is
        // asserted before front() is called, which is undefined on an empty list; two matches
        // would leave it open which one a lookup by number gets.
        const auto found = dialog->findChildren<QWidget*>(QString::number(control.id));
        ASSERT_EQ(found.size(), 1) << "control " << control.id;
        EXPECT_STREQ(found.front()->metaObject()->className(), control.className) << "control " << control.id;
      }
    }
}

TEST(DialogTemplates, EveryLanguageHasTheSameNumberedControls) {
  for (const Template& expected : Templates()) {
    const std::unique_ptr<QWidget> english = Load(kModules[0], expected.id);
    ASSERT_TRUE(english) << expected.id;
    // The map holds names and classes, so comparing it catches a control that a translation lacks,
    // adds or gives another class, also among those not listed in Templates().
    const auto reference = NumberedControls(*english);
    // Duplicates are looked for in the English template only; the equality below carries the
    // result over. If English has one QLabel under a number and a translation has two, the lists
    // have one and two entries and the maps differ.
    for (const auto& [name, classes] : reference)
      EXPECT_EQ(classes.size(), 1u) << expected.id << ": control " << name << " is there "
                                    << classes.size() << " times";
    for (const char* module : {kModules[1], kModules[2]}) {
      const std::unique_ptr<QWidget> translated = Load(module, expected.id);
      ASSERT_TRUE(translated) << module << " " << expected.id;
      EXPECT_EQ(NumberedControls(*translated), reference) << module << " dialog " << expected.id;
    }
  }
}

// What the manager's code takes for granted about a control.
struct Setting {
  int dialog;
  int control;
  // The name in Qt's property system. For a name the control does not have, property() gives an
  // invalid QVariant, which equals none of the values here, so a misspelled name fails the test.
  const char* property;
  QVariant value;
};

TEST(DialogTemplates, ControlsCarryTheirLimitsAndModes) {
  // Each value differs from Qt's own default (a line edit takes 32767 characters and is editable,
  // a check box is unchecked, a tree shows root decoration, a label does not wrap). A row
  // therefore fails when the template loses the setting; a row that states a default would prove
  // little.
  const Setting settings[] = {
      {vendor::kTemplate, vendor::kName, "maxLength", 50},
      {application::kTemplate, application::kName, "maxLength", 50},
      {application::kTemplate, application::kFileName, "maxLength", 50},
      {application::kTemplate, application::kVersion, "maxLength", 50},
      {application::kTemplate, application::kCompany, "readOnly", true},
      {application::kTemplate, application::kProduct, "readOnly", true},
      {licence::kTemplate, licence::kBuyDate, "calendarPopup", true},
      {import_database::kTemplate, import_database::kDatabaseEdit, "readOnly", true},
      {import_database::kTemplate, import_database::kCatalogBox, "checked", true},
      {import_database::kTemplate, import_database::kSettingsBox, "checked", true},
      {import_database::kTemplate, import_database::kOperatorsBox, "checked", true},
      {import_database::kTemplate, import_database::kDevicesBox, "checked", true},
      {vendor_file::kImportTemplate, vendor_file::kFileEdit, "readOnly", true},
      {vendor_file::kExportTemplate, vendor_file::kFileEdit, "readOnly", true},
      {app_machines::kTemplate, app_machines::kList, "rootIsDecorated", false},
      {export_config::kTemplate, export_config::kFolderEdit, "readOnly", true},
      {wait::kTemplate, wait::kText, "wordWrap", true},
  };
  for (const char* module : kModules)
    for (const Setting& setting : settings) {
      // Loaded anew for each row, so no row depends on what another did to the dialog.
      const std::unique_ptr<QWidget> dialog = Load(module, setting.dialog);
      ASSERT_TRUE(dialog) << module << " " << setting.dialog;
      const QWidget* control = dialog->findChild<QWidget*>(QString::number(setting.control));
      ASSERT_TRUE(control) << module << " " << setting.dialog << "/" << setting.control;
      EXPECT_EQ(control->property(setting.property), setting.value)
          << module << " " << setting.dialog << "/" << setting.control << " " << setting.property;
    }
}

// The mnemonic letter of a control's text ("&Name" gives 'n'); 0 when none.
QChar Mnemonic(const QString& text) {
  // Stops one short of the end because the letter after the "&" is read too: an "&" in last place
  // marks nothing. The size is signed, so an empty text ends the loop at once.
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '&') {
      // Lower case, because "&Name" and "&next" answer to the same key and must count as a clash.
      if (text[i + 1] != '&') return text[i + 1].toLower();
      // "&&" shows a plain ampersand, so its second half is skipped as well. In "A && &B" the pair
      // at 2 and 3 is passed over and the "&" at 5 gives 'b'; without the skip, the "&" at 3 would
      // give the blank after it.
      ++i;
    }
  return QChar();
}

TEST(DialogTemplates, MnemonicsAreUniqueAndLabelsReachTheirControls) {
  for (const char* module : kModules)
    for (const Template& expected : Templates()) {
      SCOPED_TRACE(std::string(module) + " dialog " + std::to_string(expected.id));
      const std::unique_ptr<QWidget> dialog = Load(module, expected.id);
      ASSERT_TRUE(dialog);
      // One map for each dialog: the same letter may serve in two dialogs, but not twice in one.
      std::map<QChar, QString> used;
      for (const QWidget* child : dialog->findChildren<QWidget*>()) {
        // Stays empty for widgets of other kinds, such as line edits, which then drop out below as
        // having no mnemonic.
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
          text = label->text();
          // Pressing a label's mnemonic moves the focus to its buddy, so a label with a letter but
          // no buddy would have a key that does nothing. Labels without a letter need none.
          if (!Mnemonic(text).isNull()) {
            EXPECT_NE(label->buddy(), nullptr) << "label " << text.toStdString() << " has no control";
          }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
          // Covers push buttons and check boxes alike, since both derive from QAbstractButton.
          text = button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(child)) {
          text = group->title();
        }
        const QChar letter = Mnemonic(text);
        if (letter.isNull()) continue;
        // emplace() keeps the entry that is there: if "&Name" came first, "&New" is not added and
        // the iterator points to "&Name", so the message can name both texts.
        const auto [at, added] = used.emplace(letter, text);
        EXPECT_TRUE(added) << text.toStdString() << " and " << at->second.toStdString() << " share '"
                           << QString(letter).toStdString() << "'";
      }
    }
}

// The files of the module that a template's pictures name, relative to the
// module's root; a path outside that root is kept whole.
std::set<std::string> Pictures(const CLanguageModule& module, int id) {
  // Reads the template as XML instead of loading it, because a loaded pixmap no longer knows which
  // file it came from.
  QFile file(module.ResourcePath(QStringLiteral("dialogs/%1.ui").arg(id)));
  // EXPECT and not ASSERT, since an ASSERT needs a function that returns void. After a failure the
  // reader reports an error and the set comes back empty.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  const QString root = module.ResourcePath(QString());
  std::set<std::string> pictures;
  QXmlStreamReader xml(&file);
  // atEnd() is also true after a parse error, so broken XML ends the loop early with a partial
  // set; the check after the loop tells the two endings apart.
  while (!xml.atEnd()) {
    // readElementText() may only be called on a start element, and it reads on to the matching end
    // element.
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("pixmap")) continue;
    const QString path = xml.readElementText();
    // With the root "/m/", "/m/icons/600.svg" becomes "icons/600.svg". A path into another module
    // keeps its full length and so equals none of the expected names. A picture used several times
    // counts once.
    pictures.insert((path.startsWith(root) ? path.mid(root.size()) : path).toStdString());
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return pictures;
}

TEST(DialogTemplates, PicturesAreTheIconAndMarkOfTheirOwnModule) {
  for (const char* module : kModules)
    for (const Template& expected : Templates()) {
      const std::set<std::string> pictures = Pictures(test::Module(module), expected.id);
      EXPECT_EQ(pictures, expected.pictures) << module << " dialog " << expected.id;
      // The set above only shows what the template names; this shows that the files are there in
      // the same module.
      for (const std::string& picture : pictures)
        EXPECT_TRUE(QFile::exists(test::Module(module).ResourcePath(QString::fromStdString(picture))))
            << module << " lacks " << picture;
    }
}

// Built as the manager builds its dialogs, then ended by a key or a button:
// the dialog's result, or one of these.
enum class Ending { Return, Escape, Ok, Cancel };
// Both are negative to stay apart from the real results, QDialog::Rejected (0) and
// QDialog::Accepted (1).
constexpr int kNoButton = -1, kStillOpen = -2;

// Each call builds its own dialog, applies one ending and reads the outcome at once. The prompter
// and context are declared before the dialog, so they are destroyed after it.
int EndDialog(const char* module, int id, Ending ending) {
  test::ScriptedPrompter prompter;
  const CManagerContext context{test::Module(module), prompter};
  CTemplateDialog dialog(context, id, nullptr);
  EXPECT_TRUE(dialog.HasTemplate());
  // open() shows the dialog and returns, whereas exec() would block here in its own event loop
  // before a key or click could be sent.
  dialog.open();
  if (ending == Ending::Ok || ending == Ending::Cancel) {
    // Null here is an expected outcome for the templates without that button, so it is reported as
    // a result the case table can ask for, not as a failure.
    auto* button = dialog.Control<QPushButton>(ending == Ending::Ok ? kOkButton : kCancelButton);
    if (!button) return kNoButton;
    button->click();
  } else {
    // Sent to the dialog itself, so the control that has the focus plays no part: QDialog clicks
    // its default button on Return and rejects on Escape. It takes Return this way only without
    // modifiers.
    QKeyEvent key(QEvent::KeyPress, ending == Ending::Return ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the event may live on the stack and the dialog
    // has already reacted when its state is read.
    QCoreApplication::sendEvent(&dialog, &key);
  }
  // Visibility comes first because the result of a dialog still open is 0, the same as Rejected;
  // result() alone would take a dialog that ignored the key for a cancelled one.
  return dialog.isVisible() ? kStillOpen : dialog.result();
}

TEST(DialogTemplates, DialogsEndThroughTheirButtonsAndKeys) {
  constexpr int kAccepted = QDialog::Accepted, kRejected = QDialog::Rejected;
  // The expected outcome of each ending. kNoButton states that the button must be absent, so
  // adding an OK button to the machines list or a Cancel button to the about dialog fails here.
  // Escape rejects even where there is no Cancel button, as in the about dialog.
  struct Case {
    int id;
    int onReturn, onEscape, onOk, onCancel;
  };
  // The machines list has one button, the cancel one: it always ends as cancelled.
  const Case cases[] = {
      {about::kTemplate, kAccepted, kRejected, kAccepted, kNoButton},
      {vendor::kTemplate, kAccepted, kRejected, kAccepted, kRejected},
      {application::kTemplate, kAccepted, kRejected, kAccepted, kRejected},
      {licence::kTemplate, kAccepted, kRejected, kAccepted, kRejected},
      {import_database::kTemplate, kAccepted, kRejected, kAccepted, kRejected},
      {import_results::kTemplate, kAccepted, kRejected, kAccepted, kRejected},
      {vendor_file::kImportTemplate, kAccepted, kRejected, kAccepted, kRejected},
      {vendor_file::kExportTemplate, kAccepted, kRejected, kAccepted, kRejected},
      {app_machines::kTemplate, kRejected, kRejected, kNoButton, kRejected},
      {export_config::kTemplate, kAccepted, kRejected, kAccepted, kRejected},
      {language::kTemplate, kAccepted, kRejected, kAccepted, kRejected},
  };
  for (const char* module : kModules)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(module) + " dialog " + std::to_string(c.id));
      // The Return column shows which button is the default one: where it gives Rejected, as for
      // the machines list, Return leads to the cancel button.
      EXPECT_EQ(EndDialog(module, c.id, Ending::Return), c.onReturn) << "Return";
      EXPECT_EQ(EndDialog(module, c.id, Ending::Escape), c.onEscape) << "Escape";
      EXPECT_EQ(EndDialog(module, c.id, Ending::Ok), c.onOk) << "OK";
      EXPECT_EQ(EndDialog(module, c.id, Ending::Cancel), c.onCancel) << "Cancel";
    }
}

}  // namespace
}  // namespace trevlo
