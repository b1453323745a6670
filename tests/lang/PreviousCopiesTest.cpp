// Until the per-language copies of the dialogs and menus go: each module made
// from the shared layouts holds, byte for byte, what it held when it was built
// from its own copies.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <set>
#include <string>

#include "tests/manager/support/ManagerFixture.h"

namespace trevlo {
namespace {

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("cannot read " + path.toUtf8());
}

TEST(PreviousCopies, EveryModuleHoldsWhatItsCopiesHeld) {
  const QString sources = QStringLiteral(TREVLO_LANG_SOURCE_DIR);
  for (const QString code : {"ENG", "FRA", "ESP"}) {
    const CLanguageModule& module = test::Module(("TrevloLang" + code + ".dll").toUtf8().constData());
    const QString root = module.ResourcePath(QString());
    std::set<QString> expected;
    for (const QString& folder : {sources + code, sources + "images"}) {
      QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString file = it.next().mid(folder.size() + 1);
        if (file != "texts.tsv") expected.insert(file);
      }
    }
    std::set<QString> held;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next().mid(root.size());
      held.insert(file);
      const bool image = file.startsWith("icons/") || file.startsWith("bitmaps/") || file == "README.md";
      const QString copy = sources + (image ? QStringLiteral("images") : code) + "/" + file;
      EXPECT_EQ(Read(root + file), Read(copy)) << code.toStdString() << " " << file.toStdString();
    }
    EXPECT_EQ(held, expected) << code.toStdString();
  }
}

}  // namespace
}  // namespace trevlo
