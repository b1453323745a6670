// Dates as the module's language writes them. The program makes the
// module's locale Qt's default at start-up, so lists, pages, pickers and
// printing all follow the language chosen, not the system's.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <string>

namespace trevlo {

// The locale's short date format with the year in four digits.
QString ShortDateFormat(const QLocale& locale = QLocale());
// A stored date ("%Y-%m-%d") or date and time ("%Y-%m-%d %H:%M:%S") in the
// locale's short format; any other text is shown as stored.
QString ShownDate(const std::string& stored, const QLocale& locale = QLocale());
// A date in the locale's short format.
QString ShownDate(const QDate& date, const QLocale& locale = QLocale());

}  // namespace trevlo
