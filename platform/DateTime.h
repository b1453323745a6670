// Calendar dates and the date and time texts shared by every program:
// check date "%Y-%m-%d", logon date "%Y-%m-%d %H:%M:%S".
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace trevlo {

using Date = std::chrono::year_month_day;

// 1900-01-01 stands for "never inventoried".
inline constexpr Date kNeverDate{std::chrono::year{1900}, std::chrono::January, std::chrono::day{1}};

std::string FormatDate(const Date& date);  // "%Y-%m-%d"

// Reads the date part of a date text. The stores always write "%Y-%m-%d",
// which parses whatever the locale; one- or two-digit month and day and a
// time after the date (ignored) are accepted as well. Anything else, an
// impossible date included, gives nothing.
std::optional<Date> ParseDate(std::string_view text);

// Local calendar time of a moment.
std::tm LocalTime(std::time_t when);
std::string FormatLocal(std::time_t when, const char* format);  // strftime
Date LocalDate(std::time_t when);

// The time between the start of last (midnight) and the local time of now, in
// days as a real number.
double DaysSince(const Date& last, std::time_t now);

}  // namespace trevlo
