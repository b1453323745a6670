// Stored dates as the locale writes them: the kept texts of days and times
// follow a change of locale, and a text in the stored layout that is not a
// real moment shows as stored.
#include <gtest/gtest.h>

#include "manager/ui/DateText.h"

namespace trevlo {
namespace {

TEST(ShownDate, StoredMomentsFollowTheLocaleAndBadOnesShowAsStored) {
  const QLocale english(QLocale::English, QLocale::UnitedStates), french(QLocale::French, QLocale::France);
  struct Case {
    const char* stored;
    const QLocale& locale;
    QString shown;
  };
  const Case cases[] = {
      {"2024-03-05 14:07:09", english, ShownDate(QDate(2024, 3, 5), english) + " " +
                                           english.toString(QTime(14, 7, 9), english.timeFormat(QLocale::ShortFormat))},
      {"2024-03-05 14:07:09", french, ShownDate(QDate(2024, 3, 5), french) + " " +
                                          french.toString(QTime(14, 7, 9), french.timeFormat(QLocale::ShortFormat))},
      {"2024-03-05 14:07:09", english, ShownDate(QDate(2024, 3, 5), english) + " " +
                                           english.toString(QTime(14, 7, 9), english.timeFormat(QLocale::ShortFormat))},
      {"2024-13-05 14:07:09", english, "2024-13-05 14:07:09"},
      {"2024-02-30 10:00:00", french, "2024-02-30 10:00:00"},
      {"2024-03-05 24:00:00", english, "2024-03-05 24:00:00"},
      {"2024-03-05", english, ShownDate(QDate(2024, 3, 5), english)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(ShownDate(c.stored, c.locale), c.shown);
  }
  EXPECT_NE(ShownDate("2024-03-05 14:07:09", english), ShownDate("2024-03-05 14:07:09", french));
}

}  // namespace
}  // namespace trevlo
