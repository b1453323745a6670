// The device sheet's page templates: every module has every page, with the
// controls the pages look up by number, of the classes they expect, laid out
// so that nothing is cut at the pages' common size.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "manager/sheet/PropPage.h"
#include "manager/sheet/PropPageCollectedIds.h"
#include "manager/sheet/PropPageEnteredIds.h"
#include "manager/sheet/PropPageGeneralIds.h"
#include "manager/sheet/PropPageIds.h"
#include "manager/sheet/PropPageListsIds.h"
#include "manager/sheet/PropPageToolsIds.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

namespace collected = prop_page_collected_ids;
namespace entered = prop_page_entered_ids;
namespace every_page = prop_page_ids;
namespace general = prop_page_general_ids;
namespace lists = prop_page_lists_ids;
namespace tools = prop_page_tools_ids;

// Checks each language module's page templates against one table, kPages: the tests loop over
// modules and pages, load a new widget for each pair and compare it with its row, with the same
// page of the default module, or with its own template. They visit only the ids in kPages, so a
// new page is tested once it has a row there. SCOPED_TRACE or the streamed text names the module
// or page, since one assertion line serves many pairs.
const char* const kModules[] = {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"};

// The order of the members matters. Short rows fill them by position, as in {kManufacturer,
// "QLineEdit", 255}, while rows that skip maxLength name their members, and C++ accepts named
// members only in declaration order.
struct CControl {
  int id;
  const char* className;
  // With 255 the limit must be exactly 255. With 0 the control must have the limit a new QLineEdit
  // has, so 0 cannot express a real limit of zero. Classes other than QLineEdit ignore this value.
  int maxLength = 0;  // a QLineEdit's limit; 0 for the default one
  bool readOnly = false;
  // The state in the template itself, before page code runs. The three buttons of the tools page
  // start disabled.
  bool enabled = true;
};

struct CPage {
  int id;
  // Compared with the window title as UTF-8. The titles of the other modules have no fixed text
  // here and are tested only for being present and distinct.
  const char* frenchTab;  // the tab caption of the French module
  // Looked up by id within one page, so several pages can share lists::kList. A control left out
  // of this list is not reported by EveryPageHoldsItsControls; ModulesAgreeOnControlsAndSize still
  // compares it between modules.
  std::vector<CControl> controls;
};

// Every page also holds its group box, every_page::kGroup.
const std::vector<CPage> kPages = {
    {kDlgPageHardware,
     "Processeurs et Mémoire...",
     {{collected::kProcessorType, "QLineEdit"},
      {collected::kProcessorSpeed, "QLineEdit"},
      {collected::kProcessorCount, "QLineEdit"},
      {collected::kPhysicalMemory, "QLineEdit"},
      {collected::kPageFileSize, "QLineEdit"}}},
    {kDlgPageNetwork, "Cartes Réseaux...", {{lists::kList, "QTreeWidget"}}},
    {kDlgPageOs,
     "Système d'Exploitation...",
     {{collected::kOsName, "QLineEdit"}, {collected::kOsVersion, "QLineEdit"}, {collected::kOsComment, "QLineEdit"}}},
    {kDlgPageGeneral,
     "Général...",
     {{every_page::kKindIcon, "QLabel"},
      {general::kIdentifier, "QLineEdit"},
      {general::kKind, "QComboBox"},
      {general::kLink, "QComboBox"},
      {general::kDescription, "QLineEdit"},
      {general::kAddress, "QLineEdit"},
      {.id = general::kLastCheck, .className = "QLineEdit", .readOnly = true},
      {.id = general::kDuration, .className = "QLineEdit", .readOnly = true},
      {.id = general::kUser, .className = "QLineEdit", .readOnly = true}}},
    {kDlgPageDrives,
     "Lecteurs Logiques...",
     {{lists::kList, "QTreeWidget"}, {lists::kTotalSize, "QLabel"}, {lists::kFreeSpace, "QLabel"}}},
    {kDlgPageSoftware, "Logiciels...", {{lists::kList, "QTreeWidget"}}},
    {kDlgPageAccessLog, "Journal des Accès...", {{lists::kList, "QTreeWidget"}}},
    {kDlgPageGraphics, "Cartes Graphiques...", {{lists::kList, "QTreeWidget"}}},
    {kDlgPagePrinters, "Imprimantes...", {{lists::kList, "QTreeWidget"}}},
    {kDlgPageManufacturer,
     "Constructeur...",
     {{every_page::kKindIcon, "QLabel"},
      {entered::kManufacturer, "QLineEdit", 255},
      {entered::kModel, "QLineEdit", 255},
      {entered::kSerialNumber, "QLineEdit", 255}}},
    {kDlgPageBios,
     "BIOS/Firmware...",
     {{collected::kSystemManufacturer, "QLineEdit"},
      {collected::kSystemModel, "QLineEdit"},
      {collected::kBiosSerialNumber, "QLineEdit"},
      {collected::kMachineType, "QLineEdit"},
      {collected::kBiosManufacturer, "QLineEdit"},
      {collected::kBiosVersion, "QLineEdit"},
      {collected::kBiosDate, "QLineEdit"}}},
    {kDlgPageWarranty,
     "Garantie...",
     {{every_page::kKindIcon, "QLabel"},
      {entered::kBuyDate, "QDateEdit"},
      {entered::kWarantyProvider, "QLineEdit", 255},
      {entered::kWarantyLength, "QLineEdit", 255},
      {entered::kWarantyComments, "QLineEdit", 255}}},
    {kDlgPageComments,
     "Commentaires...",
     {{every_page::kKindIcon, "QLabel"},
      {entered::kOwner, "QLineEdit", 255},
      {entered::kLocation, "QLineEdit", 255},
      {entered::kComments, "QPlainTextEdit"}}},
    {kDlgPageTools,
     "Outils...",
     {{every_page::kKindIcon, "QLabel"},
      {.id = tools::kRemoteControl, .className = "QPushButton", .enabled = false},
      {.id = tools::kDelete, .className = "QPushButton", .enabled = false},
      {.id = tools::kForceInventory, .className = "QPushButton", .enabled = false}}},
};

// Takes ownership of the widget, so each page and its children are destroyed at the end of the
// loop pass that loaded it. A template that cannot be loaded gives null, and callers assert on
// that before they use the page.
std::unique_ptr<QWidget> LoadPage(const CLanguageModule& module, int id) {
  return std::unique_ptr<QWidget>(module.LoadDialog(id));
}

// Only the success flag of toInt counts; its value is dropped. An empty name or one such as
// "qt_spinbox_lineedit" gives false, which keeps unnamed widgets and Qt's inner ones out of the
// comparisons.
bool IsNumber(const QString& name) {
  bool number = false;
  name.toInt(&number);
  return number;
}

// The page's controls named by number, with their classes.
std::map<std::string, std::string> NumberedControls(const QWidget& page) {
  // Keyed by the number as text, so two pages compare equal whatever the order of their widgets in
  // the tree. If a number occurs twice on a page, the later widget replaces the earlier one in the
  // map.
  std::map<std::string, std::string> controls;
  for (const QWidget* child : page.findChildren<QWidget*>())
    if (IsNumber(child->objectName()))
      controls[child->objectName().toStdString()] = child->metaObject()->className();
  return controls;
}

// Sizes are compared as text such as "450x300" so that a failure prints both sizes readably.
std::string Text(const QSize& size) {
  return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

TEST(PageTemplates, EveryPageHoldsItsControls) {
  // Read from a real QLineEdit instead of being written as a number, so the expectation follows
  // the Qt library in use.
  const int defaultLimit = QLineEdit().maxLength();
  for (const char* file : kModules) {
    const CLanguageModule& module = test::Module(file);
    for (const CPage& expected : kPages) {
      SCOPED_TRACE(std::string(file) + " page " + std::to_string(expected.id));
      const auto page = LoadPage(module, expected.id);
      // ASSERT leaves the whole test function, not just this pass of the loop: the first page that
      // fails to load ends the test, because everything below dereferences it.
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->objectName(), QString::number(expected.id));
      // An exact class comparison, unlike inherits below: a page whose root is a QDialog or
      // another subclass of QWidget fails here.
      EXPECT_STREQ(page->metaObject()->className(), "QWidget");
      // The search is by type and name together, so a widget with the right number but another
      // class also gives null.
      EXPECT_NE(page->findChild<QGroupBox*>(QString::number(every_page::kGroup)), nullptr);
      for (const CControl& control : expected.controls) {
        SCOPED_TRACE("control " + std::to_string(control.id));
        const QWidget* widget = page->findChild<QWidget*>(QString::number(control.id));
        ASSERT_NE(widget, nullptr);
        // Accepts the named class or one derived from it, and prints the real class on failure.
        EXPECT_TRUE(widget->inherits(control.className)) << widget->metaObject()->className();
        // Asks for the state relative to the page, so the page's own state plays no part, but a
        // control inside a disabled group box counts as disabled.
        EXPECT_EQ(widget->isEnabledTo(page.get()), control.enabled);
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
          EXPECT_EQ(edit->maxLength(), control.maxLength ? control.maxLength : defaultLimit);
          // Checked for editable fields too: a row that leaves readOnly at false fails if the
          // template makes the field read-only.
          EXPECT_EQ(edit->isReadOnly(), control.readOnly);
        }
        if (const auto* date = qobject_cast<const QDateEdit*>(widget)) {
          EXPECT_TRUE(date->calendarPopup());
        }
      }
    }
  }
}

// The pages look their controls up by number only: every module must give
// the same numbers, of the same classes, and the same page size.
TEST(PageTemplates, ModulesAgreeOnControlsAndSize) {
  // One page of the default module sets the size for all pages of all modules, so the size
  // comparison also covers the pages of one module against each other.
  const auto reference = LoadPage(test::Module(), kDlgPageGeneral);
  ASSERT_NE(reference, nullptr);
  for (const CPage& expected : kPages) {
    // Controls differ from page to page, so they are compared with the same page of the default
    // module, not with the single reference used for the size.
    const auto english = LoadPage(test::Module(), expected.id);
    ASSERT_NE(english, nullptr) << expected.id;
    for (const char* file : kModules) {
      SCOPED_TRACE(std::string(file) + " page " + std::to_string(expected.id));
      const auto page = LoadPage(test::Module(file), expected.id);
      ASSERT_NE(page, nullptr);
      // Map equality works in both directions: a numbered control that only one module has fails,
      // whether or not kPages lists it. The class names must match exactly here.
      EXPECT_EQ(NumberedControls(*page), NumberedControls(*english));
      EXPECT_EQ(Text(page->size()), Text(reference->size()));
    }
  }
}

// The sheet takes each tab's text from its page's title.
TEST(PageTemplates, EveryPageNamesItsTab) {
  for (const char* file : kModules) {
    // Starts empty for each module, so two languages may use the same caption but two pages of one
    // module may not.
    std::set<QString> captions;
    for (const CPage& expected : kPages) {
      const auto page = LoadPage(test::Module(file), expected.id);
      ASSERT_NE(page, nullptr);
      EXPECT_FALSE(page->windowTitle().isEmpty()) << file << " page " << expected.id;
      captions.insert(page->windowTitle());
      // Wrapped in std::string to compare the characters; comparing the two pointers would compare
      // addresses.
      if (std::string(file) == "TrevloLangFRA.dll") {
        EXPECT_EQ(page->windowTitle().toStdString(), expected.frenchTab) << expected.id;
      }
    }
    // The set drops duplicates. With the fourteen pages of kPages, one repeated caption leaves
    // thirteen entries and the sizes differ.
    EXPECT_EQ(captions.size(), kPages.size()) << file << ": two pages share a tab caption";
  }
}

// A label's mnemonic leads to a control of its page, and no two mnemonics
// of a page are the same key.
TEST(PageTemplates, MnemonicsLeadToDistinctControls) {
  for (const char* file : kModules) {
    for (const CPage& expected : kPages) {
      SCOPED_TRACE(std::string(file) + " page " + std::to_string(expected.id));
      const auto page = LoadPage(test::Module(file), expected.id);
      ASSERT_NE(page, nullptr);
      // A new set for each page, since the same key may be used again on another page.
      std::set<QKeySequence> keys;
      for (const QWidget* child : page->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(child);
        const auto* button = qobject_cast<const QAbstractButton*>(child);
        // Widgets that are neither labels nor buttons get an empty text, which has no mnemonic and
        // is skipped below.
        const QString text = label ? label->text() : button ? button->text() : QString();
        // Turns the marked letter into its shortcut, for example "&Name" into Alt+N, so "&Name"
        // and "&number" collide although their texts differ.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) continue;
        // insert reports false in second when the key is already in the set, which is how a
        // repeated mnemonic is found.
        EXPECT_TRUE(keys.insert(key).second) << text.toStdString();
        // A button's mnemonic presses the button itself. A label's only moves the focus to its
        // buddy, so a label with a mnemonic but no buddy would lead nowhere.
        if (label) {
          ASSERT_NE(label->buddy(), nullptr) << text.toStdString();
          EXPECT_TRUE(IsNumber(label->buddy()->objectName())) << text.toStdString();
        }
      }
    }
  }
}

// Shown at the template's size, the layout fits and no text is cut.
TEST(PageTemplates, TextsFitAtThePageSize) {
  for (const char* file : kModules) {
    for (const CPage& expected : kPages) {
      SCOPED_TRACE(std::string(file) + " page " + std::to_string(expected.id));
      const auto page = LoadPage(test::Module(file), expected.id);
      ASSERT_NE(page, nullptr);
      // Taken before show, because showing a window can enlarge it to the minimum its layout asks
      // for. If that happens, the comparison after show fails.
      const QSize size = page->size();
      // The layout gives the children their final geometry when the page is shown, so the widths
      // read below mean nothing before this call.
      page->show();
      EXPECT_EQ(Text(page->size()), Text(size));
      const QSize needed = page->minimumSizeHint();
      EXPECT_TRUE(needed.width() <= size.width() && needed.height() <= size.height()) << Text(needed);
      for (const QWidget* child : page->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<const QLabel*>(child);
        // A label that wraps can continue on another line, so a width below its size hint cuts
        // nothing. Buttons and unwrapped labels have one line to fit in.
        const bool oneLine = qobject_cast<const QAbstractButton*>(child) || (label && !label->wordWrap());
        if (oneLine) {
          EXPECT_GE(child->width(), child->sizeHint().width()) << child->objectName().toStdString();
        }
      }
      page->hide();
    }
  }
}

// Pictures come from the module's own resources: the kind's icon beside the
// pages that show one, the required-field mark beside the identifier.
TEST(PageTemplates, PicturesComeFromTheModule) {
  // The path is taken from the raw .ui text because a loaded QPixmap no longer tells which file it
  // came from. The capture holds what stands between the tags.
  const QRegularExpression pixmap("<pixmap>([^<]*)</pixmap>");
  for (const char* file : kModules) {
    const CLanguageModule& module = test::Module(file);
    for (const CPage& expected : kPages) {
      SCOPED_TRACE(std::string(file) + " page " + std::to_string(expected.id));
      QFile ui(module.ResourcePath(QStringLiteral("dialogs/%1.ui").arg(expected.id)));
      ASSERT_TRUE(ui.open(QIODevice::ReadOnly));
      std::set<QString> paths;
      for (const auto& match : pixmap.globalMatch(QString::fromUtf8(ui.readAll())))
        paths.insert(match.captured(1));
      for (const QString& path : paths) {
        // The prefix ties the picture to this module's own root, so a French page that points into
        // the English module fails even though the picture would load. The next check catches a
        // path with the right root but no file behind it.
        EXPECT_TRUE(path.startsWith(module.ResourcePath(QString()))) << path.toStdString();
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
      }
      if (expected.id == kDlgPageGeneral) {
        EXPECT_EQ(paths.count(module.ResourcePath("bitmaps/102.svg")), 1u);
      }
      const auto page = LoadPage(module, expected.id);
      ASSERT_NE(page, nullptr);
      // Pages without the icon give null and are passed over; EveryPageHoldsItsControls decides
      // which pages must have one. A non-null pixmap shows that the picture was also decoded,
      // which an existing file alone does not prove.
      if (const auto* icon = page->findChild<QLabel*>(QString::number(every_page::kKindIcon))) {
        EXPECT_FALSE(icon->pixmap().isNull());
      }
    }
  }
}

}  // namespace
}  // namespace trevlo
