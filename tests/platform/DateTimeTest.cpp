/*
 * Checks the date helpers on fixed inputs: text to Date, Date to text, and the fractional days
 * from a date to a moment. Parsing and formatting are plain tests, while the day count and local
 * formatting run in a fixture that holds the process at UTC.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace trevlo {
namespace {

using namespace std::chrono;

TEST(ParseDate, ReadsTheStoreFormatAndRefusesTheRest) {
  const struct {
    const char* text;
    std::optional<Date> expected;
  } cases[] = {
      {"2003-07-12", Date{year{2003}, July, day{12}}},
      {"2003-7-2", Date{year{2003}, July, day{2}}},
      {"2024-02-29", Date{year{2024}, February, day{29}}},
      {"2003-07-12 10:11:12", Date{year{2003}, July, day{12}}},
      {" 2003-07-12", Date{year{2003}, July, day{12}}},
      {"", std::nullopt},
      {"N/A", std::nullopt},
      {"2023-02-29", std::nullopt},
      {"2003-13-01", std::nullopt},
      {"12/07/2003", std::nullopt},
      {"2003-07-12x", std::nullopt},
      {"2003-07", std::nullopt},
  };
  // One-digit parts, a leading space and a time after a space are accepted; a trailing letter, a
  // missing day or 29 February outside a leap year gives nullopt.
  for (const auto& c : cases) EXPECT_EQ(ParseDate(c.text), c.expected) << c.text;
}

TEST(FormatDate, PadsMonthAndDay) {
  EXPECT_EQ(FormatDate(Date{year{2003}, July, day{2}}), "2003-07-02");
  EXPECT_EQ(FormatDate(kNeverDate), "1900-01-01");
}

class DaysSinceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    m_oldTz = tz ? tz : "";
    // An unset TZ and an empty one both store "", so this flag tells TearDown whether to restore
    // or unset it.
    m_hadTz = tz != nullptr;
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
  void TearDown() override {
    if (m_hadTz) ::setenv("TZ", m_oldTz.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  std::string m_oldTz;
  bool m_hadTz = false;
};

TEST_F(DaysSinceTest, CountsFromMidnightOfTheLastDate) {
  // 2026-12-20 20:00:00 UTC
  const std::time_t now = static_cast<std::time_t>(sys_days{Date{year{2026}, December, day{20}}}
                                                       .time_since_epoch()
                                                       .count()) * 86400 + 20 * 3600;
  EXPECT_DOUBLE_EQ(DaysSince(Date{year{2026}, December, day{20}}, now), 20.0 / 24);
  EXPECT_DOUBLE_EQ(DaysSince(Date{year{2026}, December, day{14}}, now), 6 + 20.0 / 24);
  // A date still to come is not clamped to zero: -1 + 20/24 is about -0.17.
  EXPECT_DOUBLE_EQ(DaysSince(Date{year{2026}, December, day{21}}, now), -1 + 20.0 / 24);
  EXPECT_EQ(FormatLocal(now, "%Y-%m-%d %H:%M:%S"), "2026-12-20 20:00:00");
}

}  // namespace
}  // namespace trevlo
