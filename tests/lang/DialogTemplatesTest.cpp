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

#include "manager/ui/TemplateDialog.h"
#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

const char* const kModules[] = {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"};

struct Control {
  int id;
  const char* className;
};

struct Template {
  int id;
  const char* className;
  std::vector<Control> controls;  // those the manager looks up
  std::set<std::string> pictures;  // the module's files the template shows
};

const char* const kIcon = "icons/600.svg";
const char* const kMark = "bitmaps/102.svg";

const std::vector<Template>& Templates() {
  static const std::vector<Template> templates = {
      {500, "QDialog",
       {{201, "QLabel"}, {226, "QLabel"}, {206, "QLabel"}, {211, "QLabel"}, {205, "QLabel"}, {209, "QLabel"},
        {210, "QLabel"}, {1, "QPushButton"}},
       {kIcon}},
      {502, "QDialog",
       {{222, "QGroupBox"}, {202, "QLineEdit"}, {205, "QPlainTextEdit"}, {1, "QPushButton"}, {2, "QPushButton"}},
       {kIcon, kMark}},
      {503, "QDialog",
       {{222, "QGroupBox"}, {258, "QComboBox"}, {267, "QPushButton"}, {202, "QLineEdit"}, {225, "QLineEdit"},
        {226, "QLineEdit"}, {227, "QLineEdit"}, {228, "QCheckBox"}, {243, "QPushButton"}, {268, "QLineEdit"},
        {269, "QLineEdit"}, {1, "QPushButton"}, {2, "QPushButton"}},
       {kIcon, kMark}},
      {506, "QDialog",
       {{222, "QGroupBox"}, {202, "QComboBox"}, {236, "QDateEdit"}, {237, "QLineEdit"}, {238, "QCheckBox"},
        {205, "QPlainTextEdit"}, {1, "QPushButton"}, {2, "QPushButton"}},
       {kIcon, kMark}},
      {508, "QDialog",
       {{241, "QCheckBox"}, {244, "QCheckBox"}, {235, "QCheckBox"}, {248, "QCheckBox"}, {202, "QLineEdit"},
        {243, "QPushButton"}, {1, "QPushButton"}, {2, "QPushButton"}},
       {kIcon, kMark}},
      {516, "QDialog",
       {{259, "QLineEdit"}, {248, "QListWidget"}, {243, "QPushButton"}, {1, "QPushButton"}, {2, "QPushButton"}},
       {kIcon, kMark}},
      {523, "QDialog", {{259, "QLineEdit"}, {243, "QPushButton"}, {1, "QPushButton"}, {2, "QPushButton"}},
       {kIcon, kMark}},
      {524, "QDialog", {{259, "QLineEdit"}, {243, "QPushButton"}, {1, "QPushButton"}, {2, "QPushButton"}},
       {kIcon, kMark}},
      {525, "QDialog", {{248, "QTreeWidget"}, {2, "QPushButton"}}, {kIcon}},
      {527, "QDialog", {{259, "QLineEdit"}, {243, "QPushButton"}, {1, "QPushButton"}, {2, "QPushButton"}},
       {kIcon, kMark}},
      {528, "QDialog", {{278, "QListWidget"}, {1, "QPushButton"}, {2, "QPushButton"}}, {kIcon}},
      {600, "QWidget", {}, {}},
      {10000, "QDialog", {{10001, "QLabel"}}, {kIcon}},
  };
  return templates;
}

std::unique_ptr<QWidget> Load(const char* module, int id) {
  return std::unique_ptr<QWidget>(test::Module(module).LoadDialog(id));
}

// Every name of a number among the controls, with the class of each control
// of that name.
std::map<std::string, std::vector<std::string>> NumberedControls(const QWidget& top) {
  static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
  std::map<std::string, std::vector<std::string>> controls;
  for (const QWidget* child : top.findChildren<QWidget*>())
    if (number.match(child->objectName()).hasMatch())
      controls[child->objectName().toStdString()].push_back(child->metaObject()->className());
  return controls;
}

TEST(DialogTemplates, EachHoldsTheControlsTheManagerLooksUp) {
  for (const char* module : kModules)
    for (const Template& expected : Templates()) {
      SCOPED_TRACE(std::string(module) + " dialog " + std::to_string(expected.id));
      const std::unique_ptr<QWidget> dialog = Load(module, expected.id);
      ASSERT_TRUE(dialog);
      EXPECT_EQ(dialog->objectName(), QString::number(expected.id));
      EXPECT_STREQ(dialog->metaObject()->className(), expected.className);
      for (const Control& control : expected.controls) {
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
    const auto reference = NumberedControls(*english);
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
  const char* property;
  QVariant value;
};

TEST(DialogTemplates, ControlsCarryTheirLimitsAndModes) {
  const Setting settings[] = {
      {502, 202, "maxLength", 50},
      {503, 202, "maxLength", 50},
      {503, 225, "maxLength", 50},
      {503, 226, "maxLength", 50},
      {503, 268, "readOnly", true},
      {503, 269, "readOnly", true},
      {506, 236, "calendarPopup", true},
      {508, 202, "readOnly", true},
      {508, 241, "checked", true},
      {508, 244, "checked", true},
      {508, 235, "checked", true},
      {508, 248, "checked", true},
      {523, 259, "readOnly", true},
      {524, 259, "readOnly", true},
      {525, 248, "rootIsDecorated", false},
      {527, 259, "readOnly", true},
      {10000, 10001, "wordWrap", true},
  };
  for (const char* module : kModules)
    for (const Setting& setting : settings) {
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
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '&') {
      if (text[i + 1] != '&') return text[i + 1].toLower();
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
      std::map<QChar, QString> used;
      for (const QWidget* child : dialog->findChildren<QWidget*>()) {
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
          text = label->text();
          if (!Mnemonic(text).isNull()) {
            EXPECT_NE(label->buddy(), nullptr) << "label " << text.toStdString() << " has no control";
          }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
          text = button->text();
        } else if (const auto* group = qobject_cast<const QGroupBox*>(child)) {
          text = group->title();
        }
        const QChar letter = Mnemonic(text);
        if (letter.isNull()) continue;
        const auto [at, added] = used.emplace(letter, text);
        EXPECT_TRUE(added) << text.toStdString() << " and " << at->second.toStdString() << " share '"
                           << QString(letter).toStdString() << "'";
      }
    }
}

// The files of the module that a template's pictures name, relative to the
// module's root; a path outside that root is kept whole.
std::set<std::string> Pictures(const CLanguageModule& module, int id) {
  QFile file(module.ResourcePath(QStringLiteral("dialogs/%1.ui").arg(id)));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
  const QString root = module.ResourcePath(QString());
  std::set<std::string> pictures;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("pixmap")) continue;
    const QString path = xml.readElementText();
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
      for (const std::string& picture : pictures)
        EXPECT_TRUE(QFile::exists(test::Module(module).ResourcePath(QString::fromStdString(picture))))
            << module << " lacks " << picture;
    }
}

// Built as the manager builds its dialogs, then ended by a key or a button:
// the dialog's result, or one of these.
enum class Ending { Return, Escape, Ok, Cancel };
constexpr int kNoButton = -1, kStillOpen = -2;

int EndDialog(const char* module, int id, Ending ending) {
  test::ScriptedPrompter prompter;
  const CManagerContext context{test::Module(module), prompter};
  CTemplateDialog dialog(context, id, nullptr);
  EXPECT_TRUE(dialog.HasTemplate());
  dialog.open();
  if (ending == Ending::Ok || ending == Ending::Cancel) {
    auto* button = dialog.Control<QPushButton>(ending == Ending::Ok ? 1 : 2);
    if (!button) return kNoButton;
    button->click();
  } else {
    QKeyEvent key(QEvent::KeyPress, ending == Ending::Return ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &key);
  }
  return dialog.isVisible() ? kStillOpen : dialog.result();
}

TEST(DialogTemplates, DialogsEndThroughTheirButtonsAndKeys) {
  constexpr int kAccepted = QDialog::Accepted, kRejected = QDialog::Rejected;
  struct Case {
    int id;
    int onReturn, onEscape, onOk, onCancel;
  };
  // The machines list has one button, the cancel one: it always ends as cancelled.
  const Case cases[] = {
      {500, kAccepted, kRejected, kAccepted, kNoButton}, {502, kAccepted, kRejected, kAccepted, kRejected},
      {503, kAccepted, kRejected, kAccepted, kRejected}, {506, kAccepted, kRejected, kAccepted, kRejected},
      {508, kAccepted, kRejected, kAccepted, kRejected}, {516, kAccepted, kRejected, kAccepted, kRejected},
      {523, kAccepted, kRejected, kAccepted, kRejected}, {524, kAccepted, kRejected, kAccepted, kRejected},
      {525, kRejected, kRejected, kNoButton, kRejected}, {527, kAccepted, kRejected, kAccepted, kRejected},
      {528, kAccepted, kRejected, kAccepted, kRejected},
  };
  for (const char* module : kModules)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(module) + " dialog " + std::to_string(c.id));
      EXPECT_EQ(EndDialog(module, c.id, Ending::Return), c.onReturn) << "Return";
      EXPECT_EQ(EndDialog(module, c.id, Ending::Escape), c.onEscape) << "Escape";
      EXPECT_EQ(EndDialog(module, c.id, Ending::Ok), c.onOk) << "OK";
      EXPECT_EQ(EndDialog(module, c.id, Ending::Cancel), c.onCancel) << "Cancel";
    }
}

}  // namespace
}  // namespace trevlo
