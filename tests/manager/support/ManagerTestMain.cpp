// The manager tests run under one QApplication on Qt's offscreen platform,
// with their own per-user settings folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <cstdlib>

#include "tests/support/TempFolder.h"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  trevlo::test::TempFolder home;
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  QApplication app(argc, argv);
  // The English module's language, whatever the machine's: the lists show dates as it writes them.
  QLocale::setDefault(QLocale(QStringLiteral("en_US")));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
