/*
 * Converts dates to and from text and measures elapsed days. FormatLocal, LocalDate and DaysSince
 * all go through LocalTime and so follow the local time zone, while FormatDate and ParseDate work
 * on the calendar date alone.
 */
#include "DateTime.h"

#include <cstdio>

namespace trevlo {

using namespace std::chrono;

std::string FormatDate(const Date& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

namespace {

// Reads 1..maxDigits decimal digits at pos.
bool ReadNumber(std::string_view text, size_t& pos, int maxDigits, int& value) {
  int digits = 0;
  value = 0;
  // Stops after maxDigits and leaves further digits unread, so "20240-1-1" fails in ParseDate,
  // which finds "0" where it needs a dash.
  while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits > 0;
}

}  // namespace

std::optional<Date> ParseDate(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  int y = 0, m = 0, d = 0;
  if (!ReadNumber(text, pos, 4, y) || pos >= text.size() || text[pos] != '-') return std::nullopt;
  ++pos;
  if (!ReadNumber(text, pos, 2, m) || pos >= text.size() || text[pos] != '-') return std::nullopt;
  ++pos;
  if (!ReadNumber(text, pos, 2, d)) return std::nullopt;
  // Refuses a day with leftover characters: "2024-01-123" reads 12 and stops at "3".
  if (pos < text.size() && text[pos] != ' ' && text[pos] != 'T' && text[pos] != '\t') return std::nullopt;
  const Date date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // Catches what the digit counts let through, such as month 13 or 2023-02-29.
  if (!date.ok()) return std::nullopt;
  return date;
}

std::tm LocalTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

std::string FormatLocal(std::time_t when, const char* format) {
  const std::tm local = LocalTime(when);
  char text[256];
  // strftime returns 0 when the result does not fit, leaving the buffer unspecified; building the
  // string from n then gives an empty text.
  const size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

Date LocalDate(std::time_t when) {
  const std::tm local = LocalTime(when);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
  return Date{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
              day{static_cast<unsigned>(local.tm_mday)}};
}

double DaysSince(const Date& last, std::time_t now) {
  const std::tm local = LocalTime(now);
  const Date today = LocalDate(now);
  // Counts calendar days, so a 23- or 25-hour day at a clock change still counts as one. From
  // 2024-03-01 to 2024-03-03 18:00 the result is 2 + 64800 / 86400 = 2.75; a last date after today
  // gives a negative count.
  const double wholeDays = static_cast<double>((sys_days{today} - sys_days{last}).count());
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return wholeDays + seconds / 86400.0;
}

}  // namespace trevlo
