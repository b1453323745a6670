// What the modules hold, file by file, and every control of every dialog with
// its class and the control it sits in, against the lists taken from the
// modules before their dialogs and menus were made from shared layouts; and a
// language's own layout taking the place of the shared one.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

const char* const kModules[] = {"TrevloLangENG.dll", "TrevloLangFRA.dll", "TrevloLangESP.dll"};

std::vector<std::string> FixtureLines(const std::string& name) {
  std::ifstream file(std::string(TREVLO_LANG_FIXTURES_DIR) + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// The module's files below its root, sorted.
std::vector<std::string> ResourceFiles(const CLanguageModule& module) {
  const QString root = module.ResourcePath(QString());
  std::vector<std::string> files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files.push_back(it.next().mid(root.size()).toStdString());
  std::sort(files.begin(), files.end());
  return files;
}

// "DIALOG CLASS" for the template, then "DIALOG NAME CLASS PARENT" for each
// named widget in tree order; PARENT is the nearest named widget it sits in.
// Qt's own inner widgets (qt_...) are left out.
std::vector<std::string> Controls(const CLanguageModule& module, int id) {
  const std::unique_ptr<QWidget> top(module.LoadDialog(id));
  if (!top) return {"cannot load " + std::to_string(id)};
  const auto named = [](const QWidget* widget) {
    return !widget->objectName().isEmpty() && !widget->objectName().startsWith(QStringLiteral("qt_"));
  };
  const std::string dialog = std::to_string(id);
  std::vector<std::string> lines = {dialog + " " + top->metaObject()->className()};
  for (const QWidget* child : top->findChildren<QWidget*>()) {
    if (!named(child)) continue;
    const QWidget* parent = child->parentWidget();
    while (parent != top.get() && !named(parent)) parent = parent->parentWidget();
    lines.push_back(dialog + " " + child->objectName().toStdString() + " " + child->metaObject()->className() +
                    " " + parent->objectName().toStdString());
  }
  return lines;
}

TEST(ModuleResources, EveryModuleHoldsTheFilesItHeld) {
  const std::vector<std::string> expected = FixtureLines("module-resources.txt");
  ASSERT_FALSE(expected.empty());
  for (const char* file : kModules) EXPECT_EQ(ResourceFiles(test::Module(file)), expected) << file;
}

TEST(ModuleResources, EveryDialogHasTheControlsItHad) {
  const std::vector<std::string> expected = FixtureLines("dialog-controls.txt");
  ASSERT_FALSE(expected.empty());
  for (const char* file : kModules) {
    std::vector<std::string> actual;
    for (const std::string& resource : ResourceFiles(test::Module(file)))
      if (resource.rfind("dialogs/", 0) == 0) {
        const std::vector<std::string> controls = Controls(test::Module(file), std::stoi(resource.substr(8)));
        actual.insert(actual.end(), controls.begin(), controls.end());
      }
    // Numbered as the fixture is: by dialog number, not by file name.
    std::stable_sort(actual.begin(), actual.end(), [](const std::string& a, const std::string& b) {
      return std::stoi(a) < std::stoi(b);
    });
    EXPECT_EQ(actual, expected) << file;
  }
}

TEST(ModuleResources, ALanguagesOwnLayoutTakesThePlaceOfTheSharedOne) {
  CLanguageModule own;
  QString error;
  ASSERT_TRUE(own.Load(QStringLiteral(TREVLO_TEST_MODULES_DIR "TrevloLangOWN.dll"), &error)) << error.toStdString();
  const CLanguageModule& english = test::Module("TrevloLangENG.dll");

  const std::unique_ptr<QWidget> window(own.LoadDialog(10000));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->width(), 520);  // the shared layout's is 450
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Trevlo Inventory Manager"));  // the English 500.201.text
  const auto icons = window->findChildren<QLabel*>(QStringLiteral("icon1"));
  ASSERT_EQ(icons.size(), 1);
  EXPECT_FALSE(icons.front()->pixmap().isNull()) << "drawn from the module's own root";

  // Every other dialog is the shared layout.
  QFile ownBytes(own.ResourcePath(QStringLiteral("dialogs/500.ui")));
  QFile englishBytes(english.ResourcePath(QStringLiteral("dialogs/500.ui")));
  ASSERT_TRUE(ownBytes.open(QIODevice::ReadOnly) && englishBytes.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(ownBytes.readAll()).replace(QStringLiteral("TrevloLangOWN"), QStringLiteral("TrevloLangENG")),
            QString::fromUtf8(englishBytes.readAll()));
}

}  // namespace
}  // namespace trevlo
